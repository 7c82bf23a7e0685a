// Finding files: whether a file exists, whether a name is a full path, the
// search along the current directory, a given directory and the toolkit home
// (QXKIT), and the extraction of a missing file from an archive.  Names are
// DOS paths.
#pragma once
#include <cstddef>

// Size of the buffers that receive a found path (Mlook_for_path_to).
inline constexpr size_t kPathSize = 160;
// The toolkit home when QXKIT does not name one.
inline constexpr const char *kDefaultToolkitHome = "c:\\QXKIT\\";

// The program's own path (DOS form) and its directory (the path cut at its
// last backslash), ORVprogram_path and ORVprogram_directory, are owned copies
// the application keeps at start-up in the support library's record
// (support/state.h); the colour file and the help file are looked for there.

// 1 if a normal file of that name exists, else 0 (also for a name holding
// the wildcards '*' or '?').
int file_exists(const char *name);
// 1 if the name begins with a separator (backslash or slash) or with a
// letter, a colon and a separator, else 0.
int is_full_path(const char *name);
// Looks for the file in the current directory, then in the directory (when
// not null), then in the toolkit home (QXKIT, default "c:\QXKIT\"); fills
// result (result_size bytes) with the path found, joined with one backslash,
// or with an empty string.  A full path is looked for only where it points;
// a place whose path does not fit result is passed over.
void Mlook_for_path_to(const char *name, char *result, size_t result_size,
                       const char *directory);
// Looks for a file that a card file names (a redirect's or a key's card
// file): as Mlook_for_path_to with the directory of that card file, so that
// a file beside it is found wherever the program was started.
void Mlook_for_card_file(const char *name, const char *card_file, char *result,
                         size_t result_size);
// Extracts a missing file from the archive data.cra (".dat") or ht.cra in
// the current directory with pkxarc; the caller tests again for the file.
void try_to_unarchive(const char *name);
