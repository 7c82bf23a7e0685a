// Card windows: measuring a text card, making its window and area, writing
// its rows and buttons, the title row, and releasing the card afterwards.
// Positions are (column, row); area rows as described in card_window.h.
#include "hypertext/card_window.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "entry/forms.h"
#include "hypertext/card_file.h"
#include "hypertext/engine.h"
#include "hypertext/key_block.h"
#include "hypertext/state.h"
#include "hypertext/threads.h"
#include "machine/dos_file.h"
#include "machine/heap.h"
#include "support/colours.h"
#include "support/key_labels.h"
#include "support/lists.h"
#include "support/memory.h"
#include "support/messages.h"
#include "support/state.h"
#include "support/strings.h"
#include "window/mouse.h"
#include "window/screen.h"
#include "window/state.h"
#include "window/window.h"

namespace {

// Depth markers shown at most, and where they start on the title row.
constexpr int kMaxDepthMarkers = 20;
constexpr int kDepthMarkerColumn = 50;
// Segment chooser: trial divisors, most segments offered, and the form's place.
constexpr int kFirstDivisor = 2;
constexpr int kLastDivisor = 17;
constexpr int kMaxSegments = 21;
constexpr int kFormRow = 3;
constexpr int kFormColumn = 10;
constexpr int kFormWidth = 55;
// A form of two columns of segments: where the second column starts and
// the form's width, room for rows numbered up to 32000.
constexpr int kSegmentColumn = 34;
// Makes 70. The longest segment line, "Segment 21 - Rows 32000 to 32000", has 32 characters: from
// column 2 it ends at 33, and in the second column it runs from 36 to 67.
constexpr int kTwoColumnFormWidth = 2 + 2 * kSegmentColumn;
// Rows of the form besides the segment lines, frame included.
constexpr int kFormExtraRows = 10;
// Colours used when a header's value is unusable and no card came before.
constexpr int16_t kDefaultBackground = 0;
constexpr int16_t kDefaultForeground = 7;

// The three generated card files whose cards keep their header colours.
const char *const kOwnColourFiles[] = {"report.tmp", "data.tmp", "qxnoteg.ht"};

bool is_whole_file(const CardRecord *card) { return strcmp(card->card_name, "WHOLEFILE") == 0; }

// The whole name must match, so a listed file given with a directory in front does not count.
bool keeps_header_colours(const char *file) {
  for (const char *name : kOwnColourFiles)
    if (strcmp(file, name) == 0) return true;
  return false;
}

// A header colour: 0..15 as written, -2 (or anything unusable) the previous
// card's value, or the default before any card was made.
int16_t card_colour(int value, int16_t previous, int16_t fallback) {
  // With a previous colour of 4, a value of -2 or 16 gives 4; only a negative previous value
  // brings in the fallback.
  if (value >= 0 && value <= 15) return static_cast<int16_t>(value);
  return previous >= 0 ? previous : fallback;
}

// A window dimension kept within the screen.
int within(int value, int low, int high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

// A run of card rows, counted from 1, both ends included.
struct Segment {
  int first;
  int last;
};

// Makes a card's area; one that would not leave kCardKeepMemory free
// counts as not fitting (-2), as one whose cells the heap cannot hold.
int create_card_area(VirtualWindow **area, int columns, int rows) {
  int result = create_virtual(area, columns, rows);
  // The area already exists here, so asking for 0 further bytes tests what is left after it.
  // Giving it back at once leaves the caller nothing to release on -2.
  if (result > 0 && !memory_left_for(0)) {
    destroy_virtual(area);
    result = -2;
  }
  return result;
}

}  // namespace

bool memory_left_for(uint32_t bytes) {
  // The sum is made in 64 bits, so a large request cannot wrap round and seem to fit.
  return heap_free_bytes() >= static_cast<uint64_t>(bytes) + kCardKeepMemory;
}

bool card_may_take(CardRecord *card, uint32_t bytes) {
  // A negative start_row marks a card that has been given up. Later requests then fail without a
  // second message, and the loops that write rows stop on the same mark.
  if (card->start_row < 0) return false;
  if (memory_left_for(bytes)) return true;
  Muser("Insufficient memory to show %s", card->card_name);
  card->start_row = -1;
  return false;
}

// Goes over the card twice: size_of_card measures it, then the file is set back and the rows are
// written into an area of that size. The file must stand on the line after the header when this is
// called. Returns 0 when the card cannot be shown.
int prepare_ht_window(DosFile *file, CardRecord *card, const char *remainder) {
  Mtrace(Mtrace_hypertext, "prepare ht window, card %s, remainder -%s-", card->card_name,
         remainder);
  int whole = is_whole_file(card);

  long position = dos_tell(file);
  int rows = 0;
  // Starting from the name's length less one, and passing one more below, makes the area at least
  // as wide as the name, which stands in the title row.
  int columns = static_cast<int>(strlen(card->card_name)) - 1;
  size_of_card(file, whole, &rows, &columns);
  Mtrace(Mtrace_hypertext, "size of card nrow %d, ncol %d", rows, columns);
  dos_seek(file, position);

  int made = make_ht_window(card, remainder, rows, columns + 1);
  Mtrace(Mtrace_hypertext, "startrow %d, endrow %d", card->start_row, card->end_row);
  if (!made) return 0;

  // An ordinary card is read to its end even when only a segment is shown,
  // so that its key block is always read; a whole file only as far as its
  // area reaches.
  char line[kCardLineSize];
  int count = 0;
  // Area row 0 is the title, so card row r stands in area row r - start_row + 1. Solved for the
  // last area row: with start_row 1 and 31 area rows, the last card row that fits is 30.
  int last_area_row = card->start_row - 1 + card->area->vrow - 1;
  int last_row =
      whole ? (card->end_row < last_area_row ? card->end_row : last_area_row) : card->end_row;
  while ((!whole || count < last_row) && dos_gets(file, line, sizeof line) > 0) {
    if (!whole) {
      if (line[0] == '#') break;
      // Skipped before the count, so such a line takes no row on the card.
      if (line[0] == '!') continue;
      if (Mbegins_with(line, "BEGIN")) {
        cope_with_begin(file, card, line);
        break;
      }
    }
    ++count;
    // Rows outside the segment are still counted, which keeps the numbers in step with those the
    // user chose from.
    if (count >= card->start_row && count <= last_row) add_the_row(card, line, count, whole);
    // add_button gives the card up through card_may_take when memory runs short; reading on would
    // be of no use.
    if (card->start_row < 0) break;
  }
  // A card that memory could not hold is not shown.
  return card->start_row < 0 ? 0 : 1;
}

// Measures from the file's position and leaves the file moved, so the caller has to restore it.
// *columns is only ever raised, which keeps the caller's minimum.
void size_of_card(DosFile *file, int whole_file, int *rows, int *columns) {
  char line[kCardLineSize];
  int count = 0, last_content = 0, width = 0;
  while (dos_gets(file, line, sizeof line) > 0) {
    ++count;
    int length = static_cast<int>(strlen(line));
    if (length > width) width = length;
    if ((!whole_file && line[0] == '#') || Mbegins_with(line, "BEGIN")) break;
    if (!Mempty_string(line)) last_content = count;
  }
  *rows = last_content > 0 ? last_content : 1;
  // The length includes the line end: a line of 40 characters measures 41 and gives 40.
  if (width - 1 > *columns) *columns = width - 1;
}

// Sets up everything but the rows: window, colours, area, then the display and title. When memory
// is too short for the whole area, segment_card has the user pick a part, and card->start_row and
// end_row then tell which rows the area is for.
int make_ht_window(CardRecord *card, const char *remainder, int rows, int columns) {
  EngineState &e = the_engine;
  const ScreenState &screen = the_windows.screen_state;
  Mtrace(Mtrace_hypertext, "make_ht_window remainder %s,vrow %d,vcol %d", remainder, rows, columns);
  char word[kRemainderSize];
  int row = 0, column = 0, height = 0, width = 0, background = 0, foreground = 0;
  // For "HT 3 5 20 70 1 15" the word takes "HT" and six numbers follow, seven items in all. An
  // empty remainder gives a negative result, reported as 0.
  int items = sscanf(remainder, "%149s%d%d%d%d%d%d", word, &row, &column, &height, &width,
                     &background, &foreground);
  if (items < 7) Mfatal("Insufficient arguments %d in %s", items < 0 ? 0 : items, remainder);
  // The header counts rows and columns from 1. A 0 there becomes -1, which passes the limits below
  // untouched and goes to display_window as it is.
  --row;
  --column;

  // The window stays on the screen whatever the header says.
  int screen_columns = screen.columns > 0 ? screen.columns : 80;
  int screen_rows = screen.rows > 0 ? screen.rows : 25;
  width = within(width, 1, screen_columns);
  height = within(height, 1, screen_rows);
  // The width has to be limited first, so that the highest column is not negative: on 80 columns a
  // window 70 wide asked for at column 20 is moved to 10.
  if (column != -1) column = within(column, 0, screen_columns - width);
  if (row != -1) row = within(row, 0, screen_rows - height);

  int result = create_window(&card->window, width, height);
  if (result <= 0) {
    Muser("No window memory for %s return %d", card->card_name, result);
    return 0;
  }

  const ColourPair &ext = the_support.colour_table[kSlotExternal];
  // The external colours replace the header's only when both are set; one at -1 leaves both to the
  // header.
  if (!keeps_header_colours(card->file) && ext.foreground != -1 && ext.background != -1) {
    card->background = ext.background;
    card->foreground = ext.foreground;
  } else {
    card->background = card_colour(background, e.previous_card_background, kDefaultBackground);
    card->foreground = card_colour(foreground, e.previous_card_foreground, kDefaultForeground);
  }
  // Kept for the next card, whose header may leave its colours to this one.
  e.previous_card_background = card->background;
  e.previous_card_foreground = card->foreground;

  fill_window(card->window, nullptr, card->foreground, card->background, ' ');

  // Limited before the title row is added, so the area has at most kMaxCardRows + 1 rows.
  if (rows > kMaxCardRows) rows = kMaxCardRows;
  Mtrace(Mtrace_hypertext, "create virtual vcol %d, vrow %d", columns, rows + 1);
  result = create_card_area(&card->area, columns, rows + 1);
  if (result == -2) {
    segment_card(card, columns, rows);
    if (card->start_row < 0) {
      Muser("Aborting attempt to show %s", card->card_name);
      return 0;
    }
    // Both ends count and the title needs a row: rows 11 to 20 are 10 rows, and 20 - 11 + 2 gives
    // 11. A second failure falls through to the test below.
    result = create_card_area(&card->area, columns, card->end_row - card->start_row + 2);
  }
  if (result <= 0) {
    Muser("No memory at all to view %s", card->card_name);
    return 0;
  }

  Mtrace(Mtrace_hypertext, "HT window %p virtual %p", static_cast<void *>(card->window),
         static_cast<void *>(card->area));
  fill_virtual(card->area, nullptr, card->foreground, card->background, ' ');
  attach_virtual(card->window, card->area, 0, 0);
  hide_mouse(1);
  display_window(card->window, column, row, 1);
  draw_card_title(card, 1);
  return 1;
}

// Finds by trial how large an area memory allows, offers the card's rows in parts of less than
// that size, and stores the chosen part in start_row and end_row. start_row is -1 when nothing
// fits or no valid choice is made.
void segment_card(CardRecord *card, int columns, int rows) {
  const ScreenState &screen = the_windows.screen_state;
  Mtrace(Mtrace_hypertext, "segment card vrow %d", rows);
  Mtick('S');

  int divisor = kFirstDivisor;
  // Each trial area is destroyed as soon as it is made; only the first divisor that works is
  // wanted. If none does, the loop ends with divisor at 18, which the test after it catches.
  for (; divisor <= kLastDivisor; ++divisor) {
    VirtualWindow *trial = nullptr;
    int trial_rows = (rows + 1) / divisor;
    if (create_card_area(&trial, columns, trial_rows > 0 ? trial_rows : 1) > 0) {
      destroy_virtual(&trial);
      break;
    }
  }
  if (divisor > kLastDivisor) {
    Muser("Insufficient memory to view");
    card->start_row = -1;
    return;
  }

  // Segments two steps smaller than the trial, so that the chosen one fits
  // with room to spare; the last offered runs to the last row, so that every
  // row can be reached.
  int size = (rows + 1) / (divisor + 2);
  if (size < 1) size = 1;
  Segment segments[kMaxSegments];
  int count = 0;
  for (int first = 1; first <= rows && count < kMaxSegments; ++count) {
    int last = first + size - 1;
    // A tail of fewer than 10 rows joins the segment before it: with 205 rows and a size of 51,
    // the fourth segment would end at 204 and is stretched to 205.
    if (rows - last < 10 || last > rows || count == kMaxSegments - 1) last = rows;
    segments[count] = {first, last};
    first = last + 1;
  }

  // The segments stand in one column, or in two where one would not leave
  // the form on the screen above the status line.
  Mtick('C');
  int screen_rows = screen.rows > 0 ? screen.rows : 25;
  int screen_columns = screen.columns > 0 ? screen.columns : 80;
  // On 25 rows the form may take 24: 14 segments still fit in one column, 15 need two.
  int columns_of_segments = count + kFormExtraRows > screen_rows - 1 ? 2 : 1;
  // Rounded up, so an odd count leaves the second column one short: 21 segments take 11 lines.
  int segment_rows = (count + columns_of_segments - 1) / columns_of_segments;
  int form_width = columns_of_segments == 1 ? kFormWidth : kTwoColumnFormWidth;
  int form_row = kFormRow;
  // Moves the form up just far enough: 14 segments on 25 rows would reach from row 3 to 27, so the
  // form starts at row 0.
  if (form_row + segment_rows + kFormExtraRows > screen_rows - 1)
    form_row = screen_rows - 1 - segment_rows - kFormExtraRows;
  if (form_row < 0) form_row = 0;
  int form_column = kFormColumn;
  if (form_column + form_width > screen_columns) form_column = screen_columns - form_width;
  if (form_column < 0) form_column = 0;
  CustomScreen *form =
      Mcreate_custom_screen(form_row, form_column, segment_rows + 8, form_width);
  char text[kCustomTextSize];
  if (is_whole_file(card)) {
    snprintf(text, sizeof text, "File %s too large", card->file);
    add_custom_text(form, text, 1, 1);
  } else {
    snprintf(text, sizeof text, "The card %s", card->card_name);
    add_custom_text(form, text, 1, 1);
    snprintf(text, sizeof text, "is too large to view");
    add_custom_text(form, text, 2, 1);
  }
  snprintf(text, sizeof text, "Choose from segments below:");
  add_custom_text(form, text, 3, 1);
  for (int i = 0; i < count; ++i) {
    snprintf(text, sizeof text, "Segment %d - Rows %4d to %4d", i + 1, segments[i].first,
             segments[i].last);
    // Fills the first column downwards, then the second: with 11 lines, the twelfth segment (i =
    // 11) goes to row 4, column 36.
    add_custom_text(form, text, i % segment_rows + 4, 2 + i / segment_rows * kSegmentColumn);
  }
  snprintf(text, sizeof text, "Your choice?");
  add_custom_text(form, text, segment_rows + 6, 1);
  char initial[kCustomValueSize] = "";
  CustomEntry *choice =
      add_custom_entry(form, initial, segment_rows + 6, 15, 2, nullptr, nullptr, nullptr);

  Mtick('S');
  custom_data_entry(form);

  int number = 0;
  char extra = 0;
  // The extra %c catches anything but white space after the number: "3" gives one item and is
  // taken, "3x" gives two and is refused, as is an empty entry.
  if (sscanf(choice->value, "%d %c", &number, &extra) == 1 && number >= 1 && number <= count) {
    card->start_row = static_cast<int16_t>(segments[number - 1].first);
    card->end_row = static_cast<int16_t>(segments[number - 1].last);
  } else {
    card->start_row = -1;
  }
  free_custom_screen(form);
}

// Takes a line as read from the file and changes it in place. The row is the card's, not the
// area's; add_content and add_button convert it.
void add_the_row(CardRecord *card, char *line, int row, int whole_file) {
  Mtrace(Mtrace_hypertext, "add_the_row %d, whole %d, %s", row, whole_file, line);
  int column = 0;
  while (line[column] == ' ') ++column;
  // An empty row needs no writing: the area was filled with blanks when it was made.
  if (Mempty_string(line + column)) return;
  Mtail_trim(line);
  // Done after the column was found, so the new blank is kept as text in column 0 and what follows
  // stays in its place.
  if (line[0] == ':' || line[0] == '.') line[0] = ' ';
  // A whole file shows button markers as they stand; a card turns them into buttons.
  if (whole_file)
    add_content(card, row, column, line + column);
  else
    add_the_string(card, row, column, line + column);
}

// Cuts the text into plain stretches and buttons, moving the column past what shows but not past
// the markers: "See #*Main*# now" from column 0 puts "See " at 0, the button at 4 and " now" at 8.
// Without a closing "*#" the rest of the text is the button's name.
void add_the_string(CardRecord *card, int row, int column, const char *text) {
  while (*text && card->start_row >= 0) {
    Mtrace(Mtrace_hypertext, "add_the_string -%s- row %d col %d", text, row, column);
    if (Mbegins_with(text, "#*")) {
      const char *name = text + 2;
      const char *close = strstr(name, "*#");
      size_t length = close ? static_cast<size_t>(close - name) : strlen(name);
      add_button(card, row, column, std::string(name, length).c_str());
      column += static_cast<int>(length);
      text = close ? close + 2 : name + length;
    } else {
      const char *open = strstr(text, "#*");
      size_t length = open ? static_cast<size_t>(open - text) : strlen(text);
      std::string plain(text, length);
      add_content(card, row, column, plain.c_str());
      int room = card->area->vcol - column;
      // The column stops at the area's right edge: in 41 columns, ten characters from column 38
      // move it to 41, not 48.
      column += static_cast<int>(length) < room ? static_cast<int>(length) : (room > 0 ? room : 0);
      text += length;
    }
  }
}

void add_content(CardRecord *card, int row, int column, const char *text) {
  Mtrace(Mtrace_hypertext, "add_content row %d col %d -%s-", row, column, text);
  int room = card->area->vcol - column;
  if (room <= 0 || column < 0) return;
  // Cuts the text to the columns left, so a long line is clipped at the right edge.
  std::string shown(text, strnlen(text, static_cast<size_t>(room)));
  put_virtual_text(card->area, column, row - card->start_row + 1, card->foreground,
                   card->background, shown.c_str());
}

void add_button(CardRecord *card, int row, int column, const char *name) {
  // Asked before anything is drawn or allocated, so a refusal leaves no half-made button behind.
  if (!card_may_take(card, static_cast<uint32_t>(sizeof(ButtonCell) + strlen(name) + 1))) return;
  int area_row = row - card->start_row + 1;
  const ColourPair &inactive = the_support.colour_table[kSlotInactive];
  put_virtual_text(card->area, column, area_row, inactive.foreground, inactive.background, name);
  auto *button = static_cast<ButtonCell *>(ORValloc(sizeof(ButtonCell)));
  // The button needs its own copy, since the name passed in belongs to a temporary string of
  // add_the_string; free_the_card releases it.
  button->name = Mcopyof(name);
  // Stored as an area row: in a segment that starts at row 201, card row 205 is kept as 5.
  button->row = static_cast<int16_t>(area_row);
  button->column = static_cast<int16_t>(column);
  card->buttons = Mcons(button, card->buttons);
}

void draw_card_title(CardRecord *card, int active) {
  char markers[kMaxDepthMarkers + 1];
  // At depth 25 only 20 markers are drawn, in columns 50 to 69, which also keeps within the
  // buffer.
  int depth = the_engine.card_depth < kMaxDepthMarkers ? the_engine.card_depth : kMaxDepthMarkers;
  if (depth < 0) depth = 0;
  memset(markers, '>', static_cast<size_t>(depth));
  markers[depth] = '\0';
  const ColourPair &top = the_support.colour_table[kSlotTop];
  put_virtual_text(card->area, kDepthMarkerColumn, 0, top.foreground, top.background, markers);
  const ColourPair &title = active ? top : the_support.colour_table[kSlotInactive];
  const char *name = is_whole_file(card) ? card->file : card->card_name;
  // Written after the markers, so a name of more than 50 characters covers them rather than the
  // other way round.
  put_virtual_text(card->area, 0, 0, title.foreground, title.background, name);
}

void free_the_card(CardRecord *card) {
  Mtrace(Mtrace_hypertext, "free_the_card %s,%s", card->file, card->card_name);
  Mfree_copy(card->file);
  Mfree_copy(card->card_name);
  // The names go first: list_free is given only the cells' size, and after it the names could no
  // longer be reached.
  for (ButtonCell *b = card->buttons; b; b = b->next)
    Mfree_copy(b->name);
  card->key_definitions = free_key_definitions(card->key_definitions);
  card->buttons = list_free(card->buttons, sizeof(ButtonCell));
  hide_mouse(1);
  // The window leaves the screen before its area and itself are destroyed. The tests let a card
  // through that was given up before it had a window or an area.
  if (card->window && card->window->level != 0) remove_window(card->window);
  if (card->area) destroy_virtual(&card->area);
  if (card->window) destroy_window(&card->window);
  card->key_labels = free_key_labels(card->key_labels);
  hide_mouse(0);
  // The record goes last, since the steps above read its fields; the caller's pointer must not be
  // used afterwards.
  Mfree(card, sizeof(CardRecord));
  Mtrace(Mtrace_hypertext, "end of free card");
  if (Mtrace_hypertext) list_threads();
}
