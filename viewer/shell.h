// The display program's shell, for the users of all of it: the start-up
// steps and their texts (viewer/start_up.h), the command line
// (viewer/command_line.h), the screen set-up (viewer/screen_setup.h), the
// main loop (viewer/main_loop.h), the signal handlers
// (viewer/signal_handlers.h), the one orderly termination ORVcleanup
// (viewer/cleanup.h), the hooks it gives the layers below and the
// application hooks (viewer/hooks.h), its C-function rows
// (viewer/c_functions.h), and its state (viewer/state.h).
#pragma once

#include "viewer/c_functions.h"
#include "viewer/cleanup.h"
#include "viewer/command_line.h"
#include "viewer/hooks.h"
#include "viewer/main_loop.h"
#include "viewer/screen_setup.h"
#include "viewer/signal_handlers.h"
#include "viewer/start_up.h"
#include "viewer/state.h"
