#include <stdio.h>
#include "a.h
#include"b.h"
# include "x.h"
