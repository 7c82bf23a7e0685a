/* symtab.h - the variables of a calculator session.
 *
 * A fixed table of names and values, in the order of first assignment.
 */
#ifndef SYMTAB_H
#define SYMTAB_H

#include "cdefs.h"
#include "value.h"

struct symbol {
  char name[CALC_NAME_LEN + 1];
  value_t value;
};

struct symtab {
  struct symbol syms[CALC_MAX_VARS];
  int count;
};

/* Empties the table. */
void symtab_init(struct symtab *tab);

/* The variable of that name, or NULL when it was never assigned. */
const struct symbol *symtab_find(const struct symtab *tab, const char *name);

/* Sets a variable, adding it if new; CALC_EFULL when the table is full. */
enum calc_error symtab_set(struct symtab *tab, const char *name, value_t value);

#endif
