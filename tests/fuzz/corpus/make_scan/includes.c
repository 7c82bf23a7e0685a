/*
 * Names three headers the target fills with this same text, so inclusion cycles.
 */
#include "a.h"
#include "b.h"
#include "sub\c.h"
int x;
