# The layer check of the includes: a file of a layer may include the headers
# of its own layer and of the layers below it, never those of a layer above
# (nor of the other program's layers), whether or not what the header
# declares is linked.  Run by the build with:
#   SOURCE_DIR  the source tree
#   STACKS      each program's layers, bottom first, the layers of one
#               separated by commas, the programs by "|"
#   STAMP       the file written when every include goes downward
cmake_minimum_required(VERSION 3.20)

# may_<layer> lists the layers whose headers the layer's files may include.
set(layers "")
string(REPLACE "|" ";" STACKS "${STACKS}")
foreach(stack ${STACKS})
  string(REPLACE "," ";" stack "${stack}")
  set(below "")
  foreach(layer ${stack})
    list(APPEND below ${layer})
    list(APPEND may_${layer} ${below})
    list(APPEND layers ${layer})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES layers)

set(refused "")
foreach(layer ${layers})
  file(GLOB files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(include ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*$" "\\1" folder "${include}")
      list(FIND layers ${folder} is_layer)
      list(FIND may_${layer} ${folder} allowed)
      if(is_layer GREATER -1 AND allowed EQUAL -1)
        file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
        string(STRIP "${include}" include)
        string(APPEND refused "\n  ${name}: ${include}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(refused)
  message(FATAL_ERROR "Includes go downward, to the file's own layer or a lower one; "
                      "these go up:${refused}")
endif()
file(WRITE ${STAMP} "")
