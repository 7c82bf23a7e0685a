  #  include "a.h"int x;	#include	"b.h"
#if 0
#include "sub\c.h"
#endif
#include "a.h"
