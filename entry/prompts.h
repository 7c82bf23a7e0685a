// Ready-made one-question forms and the checks they use.  The checks have the
// form of a field's validation routine: they take the field text and return
// non-zero when it is acceptable, showing a user message when it is not.
#pragma once
#include <cstddef>
#include <cstdint>

#include "entry/forms.h"

// Asks with the first text above and the second text before a field of the
// given width; copies the accepted value, trimmed, into result (result_size
// bytes, cut to fit).  A second text too long for the screen is cut in the
// caller's string.  Returns 0.
int get_anything(char *first, char *second, int width, char *initial, char *result,
                 size_t result_size, CustomValidation validate);
// Asks the question until it is answered Y or N.  Returns 1 for Y or y, 0
// for N or n (and 0 when the prompt could not be shown).
int Mget_yes_or_no(const char *question);
// Asks for an integer from -32768 to 32767.  Returns it (0 when the prompt
// could not be shown).
int16_t Mget_an_integer(const char *first, const char *second);
// 1 if the text is one integer from -32768 to 32767 with nothing after it
// but blanks, else 0 after a user message.
char validate_integer(const char *text);
// 1 if the text begins with Y, N, y or n, else 0; no message.
char check_yes_no(const char *text);
// 1 if the text is an acceptable DOS file name (letters, digits, backslashes
// and at most one point, with an extension of up to three characters), else
// 0 after a user message; a missing file is told but accepted.
char valid_filename(const char *text);
