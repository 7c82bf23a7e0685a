#include "\dev\zero"
#include "con"
