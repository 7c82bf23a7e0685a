// The compilation database compile_commands.json (/S), in the format that
// clangd and other editors read: for every source of the run, compiled this
// time or not, the directory the build runs in, the source, and the
// arguments of the compile that the kit's qxcomp makes of it: ${CC:-cc},
// $CFLAGS and $CPPFLAGS as qxbld's own environment has them, the source's
// options, -I for each include directory (/I), and -c -o with the object.
#pragma once

// Writes compile_commands.json beside qxbldg.sh, whole or not at all
// (make/generated_file); false when it could not be written.
bool write_compile_database();
