/* app.h - what the qxcalc program as a whole is: its name and exit statuses. */
#ifndef APP_H
#define APP_H

#include "cdefs.h"
#include "options.h"

#define APP_NAME "qxcalc"

#define APP_EXIT_OK      0   /* every line computed */
#define APP_EXIT_ERRORS  1   /* some line ended with an error */
#define APP_EXIT_USAGE   2   /* bad command line or unreadable input */

#endif
