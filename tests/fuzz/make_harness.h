// Running qxbld once per fuzz input in one process: each run starts from a
// fresh run record and ends by returning its exit code.
#pragma once

// Makes a whole qxbld run in the work directory, on the make input file
// "qxbldin" there, with the analysis written (/HY), the reasons (/W) and
// the shell script (/S).  Returns its exit code.
int make_run();
