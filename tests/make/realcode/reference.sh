#!/bin/sh
# What gcc and GNU make decide for a fixture of real C code (qxcalc here, and
# tests/make/cjson), for comparing qxbld's decisions with theirs.
#
#   reference.sh closure DIR [INCDIR ...]
#       For every .c file directly in DIR, one line "SRC: H1 H2 ...": the
#       quoted headers that "gcc -MM" finds for it, at any depth, as upper-case
#       base names in sorted order (system headers are not listed).  gcc runs
#       in DIR; each INCDIR (relative to DIR, or absolute) is searched after
#       the includer's own directory, as -I does.
#
#   reference.sh scenarios
#       The scenario names, one a line:
#         nothing          no file changed
#         leaf             token.h touched (includes nothing)
#         everywhere       cdefs.h touched (every source includes it)
#         deep             vlimits.h touched (reached only through value.h)
#         hashinclude      digits.h touched (named only by "#  include")
#         indented         bitops.h touched (named only by "  #include")
#         onesecond        options.h 1 s newer than the objects
#         onemillisecond   options.h 1 ms newer than the objects
#         equaltime        options.h as old as the objects
#         source           report.c touched (a source of the EXE)
#         librarysource    lexer.c touched (a member of the library)
#         noobject         OBJ/REPORT.OBJ deleted
#         newobject        OBJ/REPORT.OBJ newer than the EXE
#         nolibrary        CALC.LIB deleted
#         noexe            QXCALC.EXE deleted
#       The scenario touch:PATH, for any fixture, touches the file PATH
#       (relative to DIR).
#
#   reference.sh scenario NAME DIR
#       Sets the copy of the fixture in DIR up for scenario NAME, then prints
#       the steps that "make -n" takes on a Makefile made from "gcc -MM"
#       output and DIR's QXBLDIN, one a line: "compile SRC.C" (sorted), then
#       "archive LIB.LIB", then "link EXE.EXE".  Run qxbld in DIR afterwards
#       to get its decisions for the same files.
#
# Setting up writes stand-in build products where qxbld looks for them: the
# object of each source as OBJ/NAME.OBJ beside it, each library and EXE in
# DIR, all created when missing (qxbld deletes the objects it would compile).
# Every file gets a fixed time, so no result depends on when it runs:
#
#   sources, headers, QXBLDIN   2024-03-04 09:00:00 UTC
#   objects                     10:00:00   (an even second)
#   libraries                   10:01:00
#   EXE files                   10:02:00
#   a touched file              10:10:00, unless the scenario says otherwise
#
# A library stands for the objects of its members, as in qxbld: the Makefile
# gives each member a stamp with the library's time as its target, so a
# member is compiled when a file it depends on is newer than the library.
#
# The QXBLDIN read here names its files without wildcards; each source
# belongs to one target.  Its words keep their case, and the last part of
# each is matched to DIR's files without regard to case.  A make step names
# its file as the QXBLDIN word does, without its directory.  Exit status: 0,
# or 2 for a bad call or a tool that failed.

set -eu
LC_ALL=C
export LC_ALL

T_SOURCE=2024-03-04T09:00:00Z
T_OBJECT=2024-03-04T10:00:00Z
T_OBJECT_1S=2024-03-04T10:00:01Z
T_OBJECT_1MS=2024-03-04T10:00:00.001Z
T_LIBRARY=2024-03-04T10:01:00Z
T_EXE=2024-03-04T10:02:00Z
T_TOUCHED=2024-03-04T10:10:00Z

SCENARIOS='nothing
leaf
everywhere
deep
hashinclude
indented
onesecond
onemillisecond
equaltime
source
librarysource
noobject
newobject
nolibrary
noexe'

die() {
  echo "reference.sh: $*" >&2
  exit 2
}

upper() {
  printf '%s\n' "$1" | tr 'a-z' 'A-Z'
}

# The name of the file in directory $1 that is $2 without regard to case,
# or $2 itself when there is none.
real_name() {
  want=$(upper "$2")
  for f in "$1"/*; do
    if [ -e "$f" ] && [ "$(upper "${f##*/}")" = "$want" ]; then
      printf '%s\n' "${f##*/}"
      return
    fi
  done
  printf '%s\n' "$2"
}

# The file that the QXBLDIN word $2 names, relative to directory $1, as it is
# spelt on disk.
word_path() {
  case "$2" in
  */*) printf '%s/%s\n' "${2%/*}" "$(real_name "$1/${2%/*}" "${2##*/}")" ;;
  *) real_name "$1" "$2" ;;
  esac
}

# Where qxbld looks for the object of the source word $1: OBJ beside it.
object_of() {
  case "$1" in
  */*) d="${1%/*}/" ;;
  *) d= ;;
  esac
  n=${1##*/}
  printf '%sOBJ/%s.OBJ\n' "$d" "${n%.*}"
}

# The targets of the QXBLDIN in directory $1, one a line: "EXE NAME",
# "LIB NAME", "SRC TARGET NAME" and "USE EXE LIBRARY"; words as written,
# backslashes turned into slashes, compile options dropped.
targets() {
  tr -d '\r' <"$1/$(real_name "$1" QXBLDIN)" | awk '
    BEGIN { RS = ";" }
    {
      target = ""; using = 0
      for (i = 1; i <= NF; i++) {
        w = $i
        sub(/\/[Cc]-.*/, "", w)
        gsub(/\\/, "/", w)
        if (w == "") continue
        if (target == "") {
          target = w
          print (toupper(w) ~ /\.EXE$/ ? "EXE" : "LIB"), target
        } else if (toupper(w) == "USING") {
          using = 1
        } else {
          print (using ? "USE" : "SRC"), target, w
        }
      }
    }'
}

# The quoted headers of source $2 that gcc -MM finds in directory $1, with
# the further include directories $3 ..., as paths relative to $1, one a line.
headers() {
  hdir=$1
  hsrc=$2
  shift 2
  for i in "$@"; do
    set -- "$@" "-I$i"
    shift
  done
  deps=$(cd "$hdir" && gcc -MM -MT x -x c "$@" "$hsrc") || die "gcc -MM failed on $hsrc"
  # "x: SRC H1 H2 ...", continued with backslashes; a blank in a name is "\ ".
  printf '%s\n' "$deps" | awk '
    { sub(/\\$/, ""); text = text " " $0 }
    END {
      gsub(/\\ /, "\001", text)
      n = split(text, word, " ")
      for (i = 3; i <= n; i++) {
        gsub(/\001/, " ", word[i])
        print word[i]
      }
    }'
}

closure() {
  dir=$1
  shift
  [ -d "$dir" ] || die "no directory $dir"
  for f in "$dir"/*.c "$dir"/*.C; do
    [ -e "$f" ] || continue
    src=${f##*/}
    found=$(headers "$dir" "$src" "$@")
    list=$(printf '%s\n' "$found" | awk 'NF' | sed 's,.*/,,' | tr 'a-z' 'A-Z' | sort -u | tr '\n' ' ')
    printf '%s:%s\n' "$(upper "$src")" "${list:+ ${list% }}"
  done
}

# Gives every file in directory $1 its base time and creates the missing
# build products.
reset_times() {
  find "$1" -type f -exec touch -d "$T_SOURCE" {} +
  targets "$1" | while read -r kind a b; do
    case "$kind" in
    SRC) stand_in "$1/$(object_of "$b")" "$T_OBJECT" ;;
    LIB) stand_in "$1/$a" "$T_LIBRARY" ;;
    EXE) stand_in "$1/$a" "$T_EXE" ;;
    esac
  done
}

# A build product $1 with the time $2, created empty when missing.
stand_in() {
  mkdir -p "${1%/*}"
  [ -e "$1" ] || : >"$1"
  touch -d "$2" "$1"
}

# Makes the change of scenario $2 in directory $1.
apply_scenario() {
  case "$2" in
  nothing) ;;
  leaf) touch -d "$T_TOUCHED" "$1/token.h" ;;
  everywhere) touch -d "$T_TOUCHED" "$1/cdefs.h" ;;
  deep) touch -d "$T_TOUCHED" "$1/vlimits.h" ;;
  hashinclude) touch -d "$T_TOUCHED" "$1/digits.h" ;;
  indented) touch -d "$T_TOUCHED" "$1/bitops.h" ;;
  onesecond) touch -d "$T_OBJECT_1S" "$1/options.h" ;;
  onemillisecond) touch -d "$T_OBJECT_1MS" "$1/options.h" ;;
  equaltime) touch -d "$T_OBJECT" "$1/options.h" ;;
  source) touch -d "$T_TOUCHED" "$1/report.c" ;;
  librarysource) touch -d "$T_TOUCHED" "$1/lexer.c" ;;
  noobject) rm -f "$1/OBJ/REPORT.OBJ" ;;
  newobject) touch -d "$T_TOUCHED" "$1/OBJ/REPORT.OBJ" ;;
  nolibrary) rm -f "$1/CALC.LIB" ;;
  noexe) rm -f "$1/QXCALC.EXE" ;;
  touch:*) touch -d "$T_TOUCHED" "$1/${2#touch:}" ;;
  esac
}

# The words of the lines "KIND TARGET WORD" of the target list $1.
members() {
  awk -v k="$2" -v t="$3" '$1 == k && $2 == t { print $3 }' "$1"
}

# Writes the Makefile for the targets of directory $1 on standard output;
# the target list and the library members' stamps go to directory $2.
write_makefile() {
  dir=$1
  list=$2/targets
  targets "$dir" >"$list"
  echo '.SUFFIXES:'
  printf 'all:%s\n' "$(awk '$1 == "EXE" || $1 == "LIB" { printf " %s", $2 }' "$list")"
  while read -r kind a b; do
    case "$kind" in
    EXE)
      printf '%s:' "$a"
      members "$list" SRC "$a" | while read -r s; do printf ' %s' "$(object_of "$s")"; done
      members "$list" USE "$a" | while read -r l; do printf ' %s' "$(word_path "$dir" "$l")"; done
      printf '\n\t@echo link %s\n' "${a##*/}"
      ;;
    LIB)
      printf '%s:' "$a"
      members "$list" SRC "$a" | while read -r s; do printf ' %s' "$(stamp_of "$2" "$s")"; done
      printf '\n\t@echo archive %s\n' "${a##*/}"
      ;;
    SRC)
      if grep -qx "LIB $a" "$list"; then
        goal=$(stamp_of "$2" "$b")
        if [ -e "$dir/$a" ]; then touch -r "$dir/$a" "$goal"; fi
      else
        goal=$(object_of "$b")
      fi
      src=$(word_path "$dir" "$b")
      found=$(headers "$dir" "$src")
      printf '%s: %s %s\n' "$goal" "$src" "$(printf '%s\n' "$found" | tr '\n' ' ')"
      printf '\t@echo compile %s\n' "${b##*/}"
      ;;
    esac
  done <"$list"
  # A library that is only used gets an empty rule: when it is missing, the
  # EXE is linked, as qxbld does.
  awk '$1 == "USE" { print $3 }' "$list" | sort -u | while read -r l; do
    grep -qx "LIB $l" "$list" || printf '%s:\n' "$(word_path "$dir" "$l")"
  done
}

# The stamp in directory $1 that stands for library member $2.
stamp_of() {
  n=${2##*/}
  printf '%s/%s.MEM\n' "$1" "${n%.*}"
}

scenario() {
  name=$1
  dir=$2
  case $name in
  touch:*) [ -e "$dir/${name#touch:}" ] || die "no file ${name#touch:} in $dir" ;;
  *) printf '%s\n' "$SCENARIOS" | grep -qx "$name" || die "unknown scenario $name" ;;
  esac
  [ -d "$dir" ] || die "no directory $dir"
  reset_times "$dir"
  apply_scenario "$dir" "$name"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  write_makefile "$dir" "$work" >"$work/Makefile"
  make -n -r -R --no-print-directory -C "$dir" -f "$work/Makefile" all >"$work/steps" ||
    die "make failed"
  for step in compile archive link; do
    grep "^echo $step " "$work/steps" | sed 's/^echo //' | sort
  done
}

[ $# -ge 1 ] || die "usage: reference.sh closure DIR [INCDIR ...] | scenarios | scenario NAME DIR"
case "$1" in
closure)
  [ $# -ge 2 ] || die "usage: reference.sh closure DIR [INCDIR ...]"
  shift
  closure "$@"
  ;;
scenarios)
  printf '%s\n' "$SCENARIOS"
  ;;
scenario)
  [ $# -eq 3 ] || die "usage: reference.sh scenario NAME DIR"
  scenario "$2" "$3"
  ;;
*)
  die "unknown command $1"
  ;;
esac
