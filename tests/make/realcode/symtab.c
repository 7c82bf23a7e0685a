/* symtab.c - the session's variables, looked up by name. */
#include <string.h>

#include "symtab.h"

void symtab_init(struct symtab *tab)
{
  tab->count = 0;
}

static int symtab_index(const struct symtab *tab, const char *name)
{
  int i;

  for (i = 0; i < tab->count; i++)
    if (strcmp(tab->syms[i].name, name) == 0)
      return i;
  return -1;
}

const struct symbol *symtab_find(const struct symtab *tab, const char *name)
{
  int i = symtab_index(tab, name);

  return i < 0 ? NULL : &tab->syms[i];
}

enum calc_error symtab_set(struct symtab *tab, const char *name, value_t value)
{
  int i = symtab_index(tab, name);

  if (i < 0) {
    /* Only a new name can be refused; an existing variable can still be assigned when the table is
       full. */
    if (tab->count == CALC_MAX_VARS)
      return CALC_EFULL;
    /* Checked before count grows, so a refused name leaves the table unchanged and strcpy has room
       for the NUL. */
    if (strlen(name) > CALC_NAME_LEN)
      return CALC_ETOOLONG;
    i = tab->count++;
    strcpy(tab->syms[i].name, name);
  }
  tab->syms[i].value = value;
  return CALC_OK;
}
