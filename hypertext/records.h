// The hypertext engine's records.
//
// Every record that sits in a list is a list cell: its first field is `next`,
// the following cell, null at the end.  Texts are owned copies made with
// Mcopyof (length + 1 bytes, freed with Mfree and that size) unless a comment
// says otherwise.  Window handles are the window layer's records, held by the
// pointer that create_window or create_virtual filled in; a card's labels are
// the status line's KeyLabel cells (support/key_labels.h).
#pragma once
#include <cstdint>

#include "support/key_labels.h"
#include "window/window.h"

// One key definition of a card's key block, in the order of its lines.
struct KeyDefinition {
  KeyDefinition *next;
  int16_t scan_code;  // 59..68 for F1..F10
  char *key_name;     // the key word as written, for example F5
  char *action;       // the action text, beginning with "HT " or "C "
  char *label;        // the label word shown on the status line
};

// One button of a card: the card it leads to and where its name stands.
struct ButtonCell {
  ButtonCell *next;
  char *name;      // name of the card the button leads to, in the same file
  int16_t row;     // area row
  int16_t column;  // area column
};

// One open card on the path from the first card to the one in front.
struct ThreadCell {
  ThreadCell *next;
  char *file;       // card file name
  char *card_name;  // card name
};

// A remembered card header position; the cache is keyed by card name alone.
struct FilePosCell {
  FilePosCell *next;
  int32_t position;  // byte offset of the header line in its file
  char *card_name;
};

// One card request, from new_card to the end of its ORVshow_ht.
struct CardRecord {
  char *file;                      // card file
  char *card_name;                 // card to show; "WHOLEFILE" shows the whole file
  Window *window;                  // the card's screen window, null until made
  VirtualWindow *area;             // the card's virtual area, null until made
  int16_t foreground;              // card colours, set when the window is made
  int16_t background;
  KeyDefinition *key_definitions;  // the card's key block, in line order
  KeyLabel *key_labels;            // labels shown on the status line
  ButtonCell *buttons;             // the card's buttons
  int16_t start_row;               // first card row shown; -1: not to be shown
  int16_t end_row;                 // last card row shown
  ThreadCell *replay_cell;         // saved thread this card stands for during a restart, else null
  bool utf8_text;                  // the card file reads as UTF-8 text (known for a redirect
                                   // and a card with keys, whose file names go to the host)
};
