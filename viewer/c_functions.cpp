// The display program's rows of the C-function table, which the engine
// calls by name (hypertext/c_functions.h); install_hooks points the table at them.
#include "viewer/c_functions.h"

#include <cstdio>
#include <cstring>

#include "hypertext/actions.h"
#include "hypertext/c_functions.h"
#include "support/files.h"
#include "support/state.h"

namespace {

// Keeps the call path of the table alive and does nothing.
void dummy(char *) {}

// Shows the database file named after the calling action card, with the
// extension "dat", as the card file "data.tmp" opened at its index card.  The
// file is looked for as the kit is: here, beside the program, in QXKIT.
void database(char *card_name) {
  char name[kPathSize];
  snprintf(name, sizeof name, "%s.dat", card_name);
  char found[kPathSize];
  Mlook_for_path_to(name, found, sizeof found, the_support.ORVprogram_directory);
  if (found[0] == '\0') {
    show_database("Index", card_name, "dat");  // tells the user there is no database
    return;
  }
  found[strlen(found) - strlen(".dat")] = '\0';
  show_database("Index", found, "dat");
}

}  // namespace

const CFunctionRow viewer_c_functions[] = {
    {"dummy", dummy},
    {"database", database},
};
const int16_t ORVc_function_rows = sizeof viewer_c_functions / sizeof viewer_c_functions[0];
