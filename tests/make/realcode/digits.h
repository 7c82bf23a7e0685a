/* digits.h - digit characters of the output bases. */
#ifndef DIGITS_H
#define DIGITS_H

#define DIGITS_MAX_BASE 16
#define DIGIT_CHAR(d) ("0123456789ABCDEF"[(d)])

#endif
