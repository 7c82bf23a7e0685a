// Redirect cards: a header whose remainder names another file ("FILE name",
// optionally followed by "CARD card") stands for a card of that file, looked
// for in the current directory, beside the card file and in the toolkit home.
#pragma once

#include "hypertext/records.h"

// Follows the redirect card of the request (remainder "FILE name [CARD card]"):
// shows the card of the file found by Mlook_for_path_to (the request's own
// card name when no CARD is given), then redraws the request's key labels.
// The file name of a UTF-8 card file is looked for as UTF-8.  A file not
// found gets a user message.  A pick made there is discarded.
void change_file(CardRecord *request, const char *remainder, int picking);
