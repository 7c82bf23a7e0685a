// Turning a mouse click into the key it stands for.  The mouse handler
// stores the clicked cell and calls ORVstuff_buffer_for_mouse, which
// puts the key at the front of the keyboard buffer: a label's key, PgUp or
// PgDn for the marks, Enter or a form field's Ctrl-H and Ctrl-P, else the
// click key Ctrl-Z, which the card loop resolves to the button under the
// click.  So every key loop serves the mouse without knowing of it.
//
// Positions are screen cells (column, row) counted from 0.
#pragma once
#include <cstdint>

struct PcKey;

// The click key, Ctrl-Z: the mouse was clicked off the status line's labels
// and marks; the card loop takes the button under the click.
extern const PcKey kClick;

// The cell of the last click (mouse_click_row, mouse_click_column), which
// the mouse handler stores, and while a form runs its current field's
// item-help text and pick-list routine (custom_item_help, custom_pick_list)
// are the support library's record's (support/state.h).

// The status line columns where a form field offers its item help (the
// "CtrlH" label) and its pick list ("CtrlP"), each kOfferWidth wide.
inline constexpr int kItemHelpColumn = 45;
inline constexpr int kPickListColumn = 60;
inline constexpr int kOfferWidth = 15;

// The scan code of a key name: 59..68 for F1..F10 (only upper case), else -1.
int key_scan_code(const char *key);
// Makes the named key (F1..F10 or Esc) the next key read, discarding waiting
// keys; any other name is a serious message.
void put_function_key(const char *key_name);
// Makes Enter the next key read, discarding waiting keys.
void stuff_enter_key();
// Turns the last click into the key it stands for and makes that the next
// key read: in a form a click off the status line is Enter; Ctrl-P and Ctrl-H
// where the current field offers them; a label's key; PgUp/PgDn on the
// marks; else Ctrl-Z.
void ORVstuff_buffer_for_mouse();
