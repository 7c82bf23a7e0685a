// The colour table: twenty named slots of (foreground, background) colour
// numbers 0 to 15 (-1 not set), with built-in defaults overridden from the
// colour file qxcolor.dat.  Also the named colours, which depend on whether
// the adapter is a colour or a monochrome one.
#pragma once
#include <array>
#include <cstdint>

#include "window/window.h"

// Slots of the colour table.
inline constexpr int kSlotActive = 0;       // "Acti": the selected button
inline constexpr int kSlotInactive = 1;     // "Inac": other buttons
inline constexpr int kSlotEditField = 2;    // "Edit_F"
inline constexpr int kSlotOther = 3;        // "Othe"
inline constexpr int kSlotHead = 4;         // "Head"
inline constexpr int kSlotText = 5;         // "Text": data-entry screens
inline constexpr int kSlotField = 6;        // "Fiel": the field being edited
inline constexpr int kSlotData = 7;         // "Data": other fields
inline constexpr int kSlotOk = 8;           // "OK": Mok messages
inline constexpr int kSlotUser = 9;         // "USER": Muser messages
inline constexpr int kSlotSerious = 10;     // "SERI": Mserious messages
inline constexpr int kSlotTop = 11;         // "Top": title and status texts
inline constexpr int kSlotBottom = 12;      // "Bott": the status line, key words
inline constexpr int kSlotFunction = 13;    // "Func": key names, PgU/PgD marks
inline constexpr int kSlotTick = 14;        // "Tick": the activity tick
inline constexpr int kSlotMemory = 15;      // "Memo": the free-memory indicator
inline constexpr int kSlotGenerated = 16;   // "Gene": cards made from a database
inline constexpr int kSlotExternal = 17;    // "Ext": colours for ordinary cards when set
inline constexpr int kSlotPick = 18;        // "Pick"
inline constexpr int kSlotEditC = 19;       // "Edit_C"
inline constexpr int kColourSlots = 20;

// The defaults of the colour table, slot by slot (-1: not set).
inline constexpr std::array<ColourPair, kColourSlots> kDefaultColours = {{
    {4, 2},  {0, 7}, {15, 0}, {14, 9}, {15, 1}, {14, 1}, {15, 0}, {15, 1},  {15, 8}, {15, 5},
    {15, 4}, {0, 2}, {0, 2},  {15, 0}, {5, 0},  {4, 15}, {15, 3}, {-1, -1}, {15, 1}, {14, 1}}};
// The names the colour file uses for the slots, in slot order.
extern const char *const colour_slot_names[kColourSlots];

// The colour table, the flag of a missing colour file and the named
// colours are the support library's record's (support/state.h): the table
// is read directly by the rest of the program.  The named colours are the
// PC's numbers on a colour adapter; on a monochrome one the dark colours are
// 0 and the light ones 7 (white stays 15).

// Loads the defaults, then applies qxcolor.dat when it is found (current
// directory, program directory, toolkit home); a missing file is a message.
void ORVread_colors();
// Loads the default table.
void set_default_colors();
// Applies one line of the colour file to the table; lines that select no
// slot change nothing.
void apply_colour_line(const char *line);
// Fixes the named colours for the detected adapter (the screen state's
// mono); the viewer has init_screen call it (adapter_detected).
void set_colour_names();
