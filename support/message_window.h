// The message window: 80 x 21 cells, made at the first message shown while
// the windows are up and kept for the rest of the run; the title line stands
// in when it cannot be made.
#pragma once

// Shows the text (trailing white space is cut off in place) in the message
// window in the given colours and waits for a key.  State 'W' only.
void Mshow_message(int foreground, int background, char *text);
