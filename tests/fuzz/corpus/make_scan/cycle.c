#include "main.c"
#include "C:\nowhere\y.h"
