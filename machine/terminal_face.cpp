// The terminal face.  The page is drawn with the terminal's own control
// strings from its terminfo description (ncursesw's terminfo layer); the
// curses screen layer is not used, so that the output is ours to keep small
// and to count, and so that giving the terminal back needs nothing but
// write() and tcsetattr(), which a signal handler may call.
//
// Positions: page cells (column, row) map one to one onto terminal cells,
// the page centred on a larger terminal and at the top left of a smaller
// one; on a terminal one row short of the page its title row (row 0) goes
// into the window title and rows 1-24 fill the terminal.  The terminal's
// control strings take (row, column).
#include "machine/terminal_face.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <bitset>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "machine/clock.h"
#include "machine/cp437.h"
#include "machine/face.h"
#include "machine/key_decoder.h"
#include "machine/keyboard_buffer.h"
#include "machine/mouse.h"
#include "machine/page.h"
#include "machine/speaker.h"
#include "machine/terminal_colours.h"

// Last: its capability macros (columns, lines, ...) would rename our words.
#include <term.h>

namespace {

// How long the rest of an escape sequence may take to arrive before what
// came counts on its own (a lone Esc is the Esc key).
constexpr int kSequenceWaitMs = 40;
// A shadow cell that matches no page cell, so that it is drawn.
constexpr uint32_t kUnknownCell = 0xFFFFFFFF;
constexpr uint16_t kCursorHidden = 0x2000;
// Unchanged cells that may be rewritten instead of moving over them, and
// line feeds that may take the cursor down instead of moving it there.
constexpr int kLongestRewrite = 8;
constexpr int kLongestLineFeeds = 2;
// How the tmux family repeats a character, which its descriptions do not
// list: the character, then CSI n b for n more of it.
constexpr const char *kRepeatLastCharacter = "%p1%c\x1b[%p2%{1}%-%db";

// The terminal's control strings, empty where it has none.
struct Capabilities {
  const char *enter_alternate, *leave_alternate, *keypad_on, *keypad_off;
  const char *hide_cursor, *show_cursor, *cursor_style, *reset_cursor_style;
  const char *move, *right, *right_one, *to_line_start, *down_one;
  const char *plain, *foreground, *background;
  const char *bright, *reverse, *underline, *blinking;
  const char *erase, *ring;
  const char *erase_line, *erase_cells;
  const char *repeat;  // a character written and repeated (rep)
  const char *to_title, *from_title, *no_title;  // the status line (tsl, fsl, dsl)
  int colours;
  bool waits_to_wrap;     // a write into the last column leaves the cursor there
  bool erases_in_colour;  // erasing fills with the background colour set (bce)
  bool xterm_title;       // xterm's window title and its stack of titles (XT)
};

// The window title that shows the page's title row while the terminal is
// one row short of the page; how it is given back is made once, as the
// rest of the terminal's is.
struct WindowTitle {
  volatile sig_atomic_t set;            // a title of ours is up
  char shown[kPageColumns * 3 + 1];     // the text last set (UTF-8)
  char back[64];                        // gives the terminal's own title back, or clears it
  size_t back_length;
};

// The terminal face's state: the terminal held and how it is given back,
// what it shows, and the input not decoded yet.  Plain data, constant
// initialised and never destroyed, since the face may be taken before the
// program's constructors have run and given back from a signal handler or
// after its destructors; terminal_open starts it afresh.
struct TerminalFace {
  volatile sig_atomic_t held = 0;  // the terminal is taken (read by signal handlers)
  int tty = -1;
  termios saved_modes{};  // the terminal's modes as it was found
  termios raw_modes{};
  Capabilities caps{};
  ColourDepth depth = ColourDepth::kSixteen;
  bool with_mouse = false;
  unsigned long bytes_written = 0;

  // Everything that gives the terminal back, made once when it is taken, so
  // that a signal handler only writes it.
  char restore_text[256] = {};
  size_t restore_length = 0;
  WindowTitle window_title{};

  // The wake-up pipe of a resize, and the handler that was there before.
  int resize_pipe[2] = {-1, -1};
  struct sigaction previous_winch {};

  // The terminal as last drawn.
  uint32_t shown[kPageColumns * kPageRows] = {};
  int term_rows = 0, term_cols = 0;
  // The terminal cell of the page's top left corner.
  int page_left = 0, page_top = 0;
  bool repaint_all = true;
  bool drawn_blink = true;
  std::bitset<256> drawn_standouts;  // the attributes marked to stand out when last drawn
  int drawn_attribute = -1;  // attribute set on the terminal; -1 unknown
  // The terminal's cursor as a page row and column, -1 unknown; while a write
  // into the terminal's last column has left it waiting to wrap, the column is
  // term_cols - page_left, one past that last column.
  int at_row = -1, at_col = -1;
  bool cursor_on_screen = false;
  uint16_t drawn_cursor_type = 0;

  // Bytes that arrived and are not decoded yet.
  unsigned char pending[256] = {};
  size_t pending_length = 0;
};
static_assert(std::is_trivially_destructible_v<TerminalFace>);
constinit TerminalFace the_terminal;

const char *capability(const char *name) {
  char *s = tigetstr(name);
  return s && s != reinterpret_cast<char *>(-1) ? s : "";
}

// A control string without its padding delays ($<5>, $<2*/>): the face
// drives the terminal at full speed, and a delay sent as it stands would
// show as text.
std::string without_padding(const char *s) {
  std::string out;
  for (const char *p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char *end = p + 2;
      while (isdigit(static_cast<unsigned char>(*end)) || *end == '.' || *end == '*' || *end == '/')
        ++end;
      if (*end == '>') {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

void write_all(const char *text, size_t n) {
  while (n > 0) {
    ssize_t done = write(the_terminal.tty, text, n);
    if (done < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return;  // the terminal is gone; reading will tell
    }
    the_terminal.bytes_written += static_cast<unsigned long>(done);
    text += done;
    n -= static_cast<size_t>(done);
  }
}

// Output of one presentation, sent in one write; also a piece of output
// whose length is weighed before it is sent.
class Output {
 public:
  // A control string.
  void add(const char *s) { text_ += without_padding(s); }
  // Text for the cells.
  void add(const char *s, size_t n) { text_.append(s, n); }
  void add(const Output &other) { text_ += other.text_; }
  size_t size() const { return text_.size(); }
  void send() {
    if (!text_.empty()) write_all(text_.data(), text_.size());
    text_.clear();
  }

 private:
  std::string text_;
};

void on_resize(int) {
  int saved = errno;
  char byte = 1;
  (void)!write(the_terminal.resize_pipe[1], &byte, 1);
  errno = saved;
}

bool page_fits() {
  return the_terminal.term_rows >= kPageRows && the_terminal.term_cols >= kPageColumns;
}

// A terminal one row short of the page (80 x 24, the size most terminals
// open at): the title row goes into the window title, the rest fills it.
bool one_row_short() {
  return the_terminal.term_rows == kPageRows - 1 && the_terminal.term_cols >= kPageColumns;
}

// The first row of the page the terminal shows.
int first_shown_row() { return one_row_short() ? 1 : 0; }

void read_size() {
  TerminalFace &face = the_terminal;
  winsize ws{};
  if (ioctl(face.tty, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    face.term_rows = ws.ws_row;
    face.term_cols = ws.ws_col;
  } else {
    face.term_rows = kPageRows;
    face.term_cols = kPageColumns;
  }
  face.page_left = page_fits() || one_row_short() ? (face.term_cols - kPageColumns) / 2 : 0;
  face.page_top = page_fits() ? (face.term_rows - kPageRows) / 2 : -first_shown_row();
}

// The text that takes the terminal (alternate screen, the keypad in its
// application mode, cursor hidden, mouse reporting in the SGR form) and the
// text that gives it back.
void make_mode_texts(std::string *take) {
  TerminalFace &face = the_terminal;
  *take = without_padding(face.caps.enter_alternate) + without_padding(face.caps.keypad_on) +
          without_padding(face.caps.hide_cursor);
  if (face.with_mouse) *take += "\x1b[?1000h\x1b[?1006h";
  // CAN first: it ends any control sequence a signal may have cut short.
  std::string back = "\x18";
  if (face.with_mouse) back += "\x1b[?1006l\x1b[?1000l";
  for (const char *s : {face.caps.plain, face.caps.reset_cursor_style, face.caps.show_cursor,
                        face.caps.keypad_off, face.caps.leave_alternate})
    back += without_padding(s);
  face.restore_length = back.size() < sizeof face.restore_text ? back.size() : 0;
  memcpy(face.restore_text, back.data(), face.restore_length);
  // The title saved when ours went up comes back; where the terminal keeps
  // no titles, ours is cleared first.
  std::string title_back;
  if (face.caps.xterm_title)
    title_back = "\x1b]2;\x07\x1b[23;0t";
  else if (*face.caps.no_title)
    title_back = without_padding(face.caps.no_title);
  else if (*face.caps.to_title)
    title_back =
        without_padding(tiparm(face.caps.to_title, 0)) + without_padding(face.caps.from_title);
  face.window_title.back_length =
      title_back.size() < sizeof face.window_title.back ? title_back.size() : 0;
  memcpy(face.window_title.back, title_back.data(), face.window_title.back_length);
}

void take_terminal() {
  TerminalFace &face = the_terminal;
  tcsetattr(face.tty, TCSANOW, &face.raw_modes);
  std::string take;
  make_mode_texts(&take);
  write_all(take.data(), take.size());
  read_size();
  face.repaint_all = true;
  face.cursor_on_screen = false;
  face.window_title.set = 0;
}

// Gives the terminal back; only what a signal handler may do.
void give_terminal_back() {
  TerminalFace &face = the_terminal;
  if (face.restore_length > 0) {
    ssize_t ignored = write(face.tty, face.restore_text, face.restore_length);
    (void)ignored;
  }
  if (face.window_title.set && face.window_title.back_length > 0) {
    ssize_t ignored = write(face.tty, face.window_title.back, face.window_title.back_length);
    (void)ignored;
  }
  tcsetattr(face.tty, TCSANOW, &face.saved_modes);
}

// The page cell at (row, col).
uint16_t page_cell(int row, int col) { return the_video.page[row * the_video.page_columns + col]; }

// How the terminal shows an attribute now.
CellLook look_of(uint8_t attribute) {
  return cell_look(attribute, the_terminal.depth, the_video.blink, video_standout(attribute));
}

// True when the character shows as a blank: a monochrome display shows
// nothing for black on black.
bool invisible(uint8_t attribute) { return look_of(attribute).invisible; }

// One colour in the SGR form of the 256-colour palette or of direct colour,
// after the code of its kind (38 foreground, 48 background).
std::string extended_colour(int code, int colour) {
  char text[24];
  if (colour & kDirectColour)
    snprintf(text, sizeof text, "%d;2;%d;%d;%d", code, colour >> 16 & 0xFF, colour >> 8 & 0xFF,
             colour & 0xFF);
  else
    snprintf(text, sizeof text, "%d;5;%d", code, colour);
  return text;
}

// Sets one colour of 16: the description's own string for the 16 colours
// or the first 8, the bright SGR code (90-97, 100-107) where the terminal is
// known to draw bright colours its description does not list.
void add_colour(Output *out, const char *set, int bright_base, int ansi) {
  if (the_terminal.caps.colours >= 16 || ansi < 8) {
    out->add(tiparm(set, ansi));
  } else {
    char code[8];
    snprintf(code, sizeof code, "\x1b[%dm", bright_base + (ansi & 7));
    out->add(code);
  }
}

// Sets the colours of the look that differ from those set; those of the
// 256-colour palette and direct colours in one SGR sequence.
void add_colours(Output *out, const CellLook &set, const CellLook &look) {
  TerminalFace &face = the_terminal;
  bool foreground = look.foreground != set.foreground;
  bool background = look.background != set.background;
  if (face.depth == ColourDepth::k256 || face.depth == ColourDepth::kDirect) {
    if (!foreground && !background) return;
    std::string sgr = "\x1b[";
    if (foreground) sgr += extended_colour(38, look.foreground);
    if (foreground && background) sgr += ';';
    if (background) sgr += extended_colour(48, look.background);
    sgr += 'm';
    out->add(sgr.data(), sgr.size());
    return;
  }
  if (foreground) add_colour(out, face.caps.foreground, 90, look.foreground);
  if (background) add_colour(out, face.caps.background, 100, look.background);
}

// Takes the terminal's rendition from that of the attribute `from` (-1:
// not known) to that of `to`: the modes and colours that differ, after a
// reset only where a mode has to go.
void add_attribute(Output *out, int from, uint8_t to) {
  TerminalFace &face = the_terminal;
  CellLook set = from < 0 ? CellLook{} : look_of(static_cast<uint8_t>(from));
  CellLook look = look_of(to);
  if (from < 0 || (set.bold && !look.bold) || (set.underline && !look.underline) ||
      (set.reverse && !look.reverse) || (set.blink && !look.blink)) {
    out->add(face.caps.plain);
    set = CellLook{};
  }
  if (look.bold && !set.bold) out->add(face.caps.bright);
  if (look.underline && !set.underline) out->add(face.caps.underline);
  if (look.reverse && !set.reverse) out->add(face.caps.reverse);
  add_colours(out, set, look);
  if (look.blink && !set.blink) out->add(face.caps.blinking);
}

// Writes a cell's character (UTF-8) into utf8; returns its length.
int cell_text(uint16_t cell, char *utf8) {
  uint8_t attribute = static_cast<uint8_t>(cell >> 8);
  return cp437_to_utf8(invisible(attribute) ? ' ' : static_cast<uint8_t>(cell & 0xFF), utf8);
}

// A way for the cursor to a cell: the output, and the attribute it leaves set.
struct Path {
  Output text;
  int attribute;
};

// Rewriting cells [from, to) of a row as the page and the terminal both have
// them, which leaves the cursor at `to`.
Path rewrite(int row, int from, int to) {
  Path path{Output(), the_terminal.drawn_attribute};
  for (int col = from; col < to; ++col) {
    uint16_t cell = page_cell(row, col);
    uint8_t attribute = static_cast<uint8_t>(cell >> 8);
    if (attribute != path.attribute) {
      add_attribute(&path.text, path.attribute, attribute);
      path.attribute = attribute;
    }
    char utf8[4];
    path.text.add(utf8, static_cast<size_t>(cell_text(cell, utf8)));
  }
  return path;
}

// Along a row from column `from` to `to`, both on the screen: rewriting the
// cells between or moving right, whichever is shorter.  False when neither
// can be done.
bool along(int row, int from, int to, Path *path) {
  TerminalFace &face = the_terminal;
  Path move{Output(), face.drawn_attribute};
  if (to - from == 1 && *face.caps.right_one)
    move.text.add(face.caps.right_one);
  else if (*face.caps.right)
    move.text.add(tiparm(face.caps.right, to - from));
  bool can_move = from == to || move.text.size() > 0;
  if (to - from <= kLongestRewrite) {
    Path again = rewrite(row, from, to);
    if (!can_move || again.text.size() < move.text.size()) move = again;
  } else if (!can_move) {
    return false;
  }
  *path = move;
  return true;
}

// Moves the cursor to a cell by the shortest way the terminal allows: the
// absolute move, along the row it is on, or to the start of a row below and
// along that one.  Every cell left of the target is the same on the page and
// on the terminal, so that rewriting them changes nothing.
void go_to(Output *out, int row, int col) {
  TerminalFace &face = the_terminal;
  if (row == face.at_row && col == face.at_col) return;
  Path best{Output(), face.drawn_attribute};
  best.text.add(tiparm(face.caps.move, row + face.page_top, col + face.page_left));
  Path other;
  if (row == face.at_row && face.at_col < col && along(row, face.at_col, col, &other) &&
      other.text.size() < best.text.size())
    best = other;
  // A carriage return goes to the terminal's first column, the page's only
  // when the page is not centred.
  if (face.at_row >= 0 && row >= face.at_row && row - face.at_row <= kLongestLineFeeds &&
      face.page_left == 0 && *face.caps.to_line_start && *face.caps.down_one &&
      along(row, 0, col, &other)) {
    Path down{Output(), face.drawn_attribute};
    down.text.add(face.caps.to_line_start);
    for (int r = face.at_row; r < row; ++r) down.text.add(face.caps.down_one);
    down.text.add(other.text);
    down.attribute = other.attribute;
    if (down.text.size() < best.text.size()) best = down;
  }
  out->add(best.text);
  face.drawn_attribute = best.attribute;
  face.at_row = row;
  face.at_col = col;
}

// The cells from (row, col) on that a repetition of its cell would draw:
// those equal to it, up to the last one the terminal does not show yet.
int run_to_draw(int row, int col, int cols) {
  uint16_t cell = page_cell(row, col);
  int end = col + 1;
  for (int c = col + 1; c < cols && page_cell(row, c) == cell; ++c)
    if (the_terminal.shown[row * kPageColumns + c] != cell) end = c + 1;
  return end - col;
}

// Draws the page cell at the cursor and, where the terminal repeats a
// character in fewer bytes than the run takes written out, the equal cells
// after it up to the last that changed.  Only a printable ASCII character
// is repeated (tmux repeats no other), and only right after it is written,
// as the repetition carries it.  Returns the cells drawn.  A write into the
// last column leaves the cursor waiting to wrap on a terminal with that
// margin behaviour, else where the terminal decides.
int draw_cells(Output *out, int row, int col, int cols) {
  TerminalFace &face = the_terminal;
  uint16_t cell = page_cell(row, col);
  char utf8[4];
  int length = cell_text(cell, utf8);
  Output text;
  text.add(utf8, static_cast<size_t>(length));
  int count = 1;
  int run = *face.caps.repeat && length == 1 && utf8[0] >= ' ' && utf8[0] <= '~'
                ? run_to_draw(row, col, cols)
                : 1;
  if (run > 1) {
    Output repeated;
    repeated.add(tiparm(face.caps.repeat, utf8[0], run));
    if (repeated.size() < static_cast<size_t>(run)) {
      text = repeated;
      count = run;
    }
  }
  uint8_t attribute = static_cast<uint8_t>(cell >> 8);
  if (attribute != face.drawn_attribute) {
    add_attribute(out, face.drawn_attribute, attribute);
    face.drawn_attribute = attribute;
  }
  out->add(text);
  for (int c = col; c < col + count; ++c) face.shown[row * kPageColumns + c] = cell;
  face.at_col += count;
  if (face.at_col + face.page_left >= face.term_cols && !face.caps.waits_to_wrap)
    face.at_row = face.at_col = -1;
  return count;
}

// The background a blank cell of the attribute shows, as the colours are
// drawn; -1 where a blank shows more than its background (the monochrome
// display's reverse and underline).
int blank_background(uint8_t attribute) {
  return the_terminal.depth == ColourDepth::kNone ? -1 : look_of(attribute).background;
}

bool is_blank(uint16_t cell) { return (cell & 0xFF) == ' ' || (cell & 0xFF) == 0; }

// Erases the run of blank cells that starts at the cursor instead of writing
// it, where the terminal erases in the background colour set (bce): to the
// end of the line when the run reaches the page's right edge and that is the
// terminal's, else when erasing and moving over the run is shorter than the
// blanks.  Returns the cells erased, 0 for none.
int erase_blanks(Output *out, int row, int col, int cols) {
  TerminalFace &face = the_terminal;
  if (!face.caps.erases_in_colour) return 0;
  uint16_t first = page_cell(row, col);
  int background = blank_background(static_cast<uint8_t>(first >> 8));
  if (!is_blank(first) || background < 0) return 0;
  int end = col;
  while (end < cols) {
    uint16_t cell = page_cell(row, end);
    if (!is_blank(cell) || blank_background(static_cast<uint8_t>(cell >> 8)) != background) break;
    ++end;
  }
  Output erase, over;
  if (end == kPageColumns && face.term_cols == kPageColumns && *face.caps.erase_line) {
    erase.add(face.caps.erase_line);
  } else if (*face.caps.erase_cells && *face.caps.right) {
    erase.add(tiparm(face.caps.erase_cells, end - col));
    over.add(tiparm(face.caps.right, end - col));
  }
  if (erase.size() == 0 || erase.size() + over.size() >= static_cast<size_t>(end - col)) return 0;
  // The colour goes first: the terminal erases in the background set.
  if (face.drawn_attribute < 0 ||
      blank_background(static_cast<uint8_t>(face.drawn_attribute)) != background) {
    add_attribute(out, face.drawn_attribute, static_cast<uint8_t>(first >> 8));
    face.drawn_attribute = first >> 8;
  }
  out->add(erase);
  for (int c = col; c < end; ++c)
    face.shown[row * kPageColumns + c] = page_cell(row, c);
  return end - col;
}

// Tells a user whose terminal is smaller than the page what is needed, on
// the last row the page leaves free or, failing that, the terminal's last.
void draw_size_notice(Output *out) {
  TerminalFace &face = the_terminal;
  char notice[96];
  snprintf(notice, sizeof notice, " The screen needs 80 x 25 cells; this terminal has %d x %d ",
           face.term_cols, face.term_rows);
  int row = face.term_rows > kPageRows ? kPageRows : face.term_rows - 1;
  go_to(out, row, 0);
  out->add(face.caps.plain);
  out->add(face.caps.reverse);
  size_t length = strlen(notice);
  out->add(notice, length < static_cast<size_t>(face.term_cols) ? length : face.term_cols);
  face.drawn_attribute = -1;
  face.at_row = face.at_col = -1;
}

// The page's title row as the window title: its characters in UTF-8,
// trailing blanks left out.  Code page 437 shows its control codes as
// symbols; a character that would still be a control one is left out, so
// that nothing of a card's text reaches the terminal as a command.
std::string title_row_text() {
  std::string text;
  for (int col = 0; col < kPageColumns; ++col) {
    uint8_t character = static_cast<uint8_t>(page_cell(0, col) & 0xFF);
    char32_t u = cp437_unicode[character];
    if (u < 0x20 || (u >= 0x7F && u < 0xA0)) continue;
    char utf8[4];
    text.append(utf8, static_cast<size_t>(cp437_to_utf8(character, utf8)));
  }
  return text.erase(text.find_last_not_of(' ') + 1);
}

// Shows the title row in the window title where the terminal has one, the
// terminal's own title saved first where it keeps them (xterm's stack).
void show_window_title(Output *out) {
  TerminalFace &face = the_terminal;
  if (!face.caps.xterm_title && !*face.caps.to_title) return;
  std::string text = title_row_text();
  if (face.window_title.set && text == face.window_title.shown) return;
  snprintf(face.window_title.shown, sizeof face.window_title.shown, "%s", text.c_str());
  if (face.caps.xterm_title) {
    if (!face.window_title.set) out->add("\x1b[22;0t");
    out->add("\x1b]2;");
    out->add(text.data(), text.size());
    out->add("\x07");
  } else {
    out->add(tiparm(face.caps.to_title, 0));
    out->add(text.data(), text.size());
    out->add(face.caps.from_title);
  }
  face.window_title.set = 1;
}

// Gives the terminal its own window title back, or clears ours.
void give_window_title_back(Output *out) {
  TerminalFace &face = the_terminal;
  if (!face.window_title.set) return;
  out->add(face.window_title.back, face.window_title.back_length);
  face.window_title.set = 0;
}

// Cells whose attribute has been marked or unmarked to stand out since they
// were drawn are drawn again where that changes their look (without
// colours).
void forget_changed_standouts() {
  TerminalFace &face = the_terminal;
  std::bitset<256> marked;
  for (int attribute = 0; attribute < 256; ++attribute)
    marked[attribute] = video_standout(static_cast<uint8_t>(attribute));
  std::bitset<256> changed = marked ^ face.drawn_standouts;
  face.drawn_standouts = marked;
  if (changed.none() || face.depth != ColourDepth::kNone) return;
  for (uint32_t &cell : face.shown)
    if (cell != kUnknownCell && changed[cell >> 8 & 0xFF]) cell = kUnknownCell;
  face.drawn_attribute = -1;
}

// The page rows [first, rows) and columns [0, cols) are on the terminal.
void draw_cursor(Output *out, int first, int rows, int cols) {
  TerminalFace &face = the_terminal;
  const VideoAdapter &video = the_video;
  bool visible = !(video.cursor_type & kCursorHidden) && video.cursor_row >= first &&
                 video.cursor_row < rows && video.cursor_column >= 0 && video.cursor_column < cols;
  if (visible) {
    go_to(out, video.cursor_row, video.cursor_column);
    if (*face.caps.cursor_style && video.cursor_type != face.drawn_cursor_type) {
      // A cursor from the top line down is a block, else an underline.
      out->add(tiparm(face.caps.cursor_style, (video.cursor_type >> 8 & 0x1F) <= 2 ? 2 : 4));
      face.drawn_cursor_type = video.cursor_type;
    }
    if (!face.cursor_on_screen) out->add(face.caps.show_cursor);
  } else if (face.cursor_on_screen) {
    out->add(face.caps.hide_cursor);
  }
  face.cursor_on_screen = visible;
}

void present() {
  TerminalFace &face = the_terminal;
  Output out;
  if (face.drawn_blink != the_video.blink) face.repaint_all = true;
  forget_changed_standouts();
  if (face.repaint_all) {
    out.add(face.caps.plain);
    out.add(face.caps.erase);
    for (uint32_t &cell : face.shown) cell = kUnknownCell;
    face.drawn_attribute = -1;
    face.at_row = face.at_col = -1;
    face.drawn_blink = the_video.blink;
  }
  // The page rows the terminal holds, leaving a row for the notice on a
  // smaller one.
  bool whole = page_fits() || one_row_short();
  int first = first_shown_row();
  int cols = face.term_cols < kPageColumns ? face.term_cols : kPageColumns;
  int rows = whole ? kPageRows : (face.term_rows > kPageRows ? kPageRows : face.term_rows - 1);
  for (int row = first; row < rows; ++row)
    for (int col = 0; col < cols; ++col) {
      if (face.shown[row * kPageColumns + col] == page_cell(row, col)) continue;
      go_to(&out, row, col);
      int drawn = erase_blanks(&out, row, col, cols);
      if (drawn == 0) drawn = draw_cells(&out, row, col, cols);
      col += drawn - 1;
    }
  if (face.repaint_all && !whole) draw_size_notice(&out);
  if (one_row_short())
    show_window_title(&out);
  else
    give_window_title_back(&out);
  face.repaint_all = false;
  draw_cursor(&out, first, rows, cols);
  out.send();
}

// A terminal coordinate as a page one, kept within 0..size - 1 when keep.
int on_page(int terminal, int offset, int size, bool keep, bool *inside) {
  int page = terminal - offset;
  *inside = *inside && page >= 0 && page < size;
  if (keep) page = page < 0 ? 0 : page >= size ? size - 1 : page;
  return page;
}

// Puts decoded input where the PC would have it: keys at the back of the
// keyboard buffer, left presses on the page and turns of the wheel anywhere
// to the mouse driver.  True when anything was delivered.
bool deliver(const TerminalInput &in) {
  if (in.kind == TerminalInput::kKey) {
    keyboard_type(in.character, in.scan, in.shift);
    return true;
  }
  bool inside = true, wheel = in.wheel != 0;
  int column = on_page(in.column, the_terminal.page_left, kPageColumns, wheel, &inside);
  int row = on_page(in.row, the_terminal.page_top, kPageRows, wheel, &inside);
  if (wheel) {
    mouse_wheel(column, row, in.wheel);
    return true;
  }
  if (in.kind == TerminalInput::kPress && inside) {
    mouse_press(column, row);
    return true;
  }
  return false;
}

// Decodes the pending bytes; with no_more, an incomplete sequence too.
bool decode_pending(bool no_more) {
  TerminalFace &face = the_terminal;
  bool delivered = false;
  size_t at = 0;
  while (at < face.pending_length) {
    TerminalInput in{};
    size_t used = key_decode(face.pending + at, face.pending_length - at, no_more, &in);
    if (used == 0) break;
    delivered |= deliver(in);
    at += used;
  }
  memmove(face.pending, face.pending + at, face.pending_length - at);
  face.pending_length -= at;
  return delivered;
}

void handle_resize() {
  char drain[64];
  while (read(the_terminal.resize_pipe[0], drain, sizeof drain) > 0) {
  }
  read_size();
  the_terminal.repaint_all = true;
  present();
}

// The keys this terminal's description names, merged before the built-in
// table.  Single bytes are left to the table (a description's backspace of
// ^H would hide Ctrl-H).
void add_described_keys() {
  struct Described {
    const char *name;
    uint8_t character, scan;
  } keys[] = {{"kf1", 0, 0x3B},   {"kf2", 0, 0x3C},   {"kf3", 0, 0x3D},   {"kf4", 0, 0x3E},
              {"kf5", 0, 0x3F},   {"kf6", 0, 0x40},   {"kf7", 0, 0x41},   {"kf8", 0, 0x42},
              {"kf9", 0, 0x43},   {"kf10", 0, 0x44},  {"kcuu1", 0, 0x48}, {"kcud1", 0, 0x50},
              {"kcub1", 0, 0x4B}, {"kcuf1", 0, 0x4D}, {"kpp", 0, 0x49},   {"knp", 0, 0x51},
              {"kdch1", 0, 0x53}, {"khome", 0, 0x47}, {"kend", 0, 0x4F},  {"kich1", 0, 0x52}};
  key_decoder_clear_added();
  for (const Described &k : keys) {
    const char *sequence = capability(k.name);
    if (sequence[0] == 0x1B && sequence[1] != 0) key_decoder_add(sequence, k.character, k.scan, 0);
  }
}

// How many colours the terminal shows: none on the monochrome display or
// where the description has none; direct colour where COLORTERM says the
// terminal has it (truecolor, 24bit); else as its description says.
ColourDepth colour_depth(const char *term, const char *colorterm, bool monochrome) {
  TerminalFace &face = the_terminal;
  if (monochrome || face.caps.colours < 8) return ColourDepth::kNone;
  if (colorterm && (strcmp(colorterm, "truecolor") == 0 || strcmp(colorterm, "24bit") == 0))
    return ColourDepth::kDirect;
  if (face.caps.colours >= 256) return ColourDepth::k256;
  if (face.caps.colours >= 16) return ColourDepth::kSixteen;
  return terminal_bright_codes_known(term, colorterm) ? ColourDepth::kEightBright
                                                      : ColourDepth::kEight;
}

// The control strings of the terminal whose description setupterm read; a
// terminal without both colour strings counts as one without colours.
Capabilities read_capabilities(const char *term) {
  Capabilities caps{capability("smcup"), capability("rmcup"), capability("smkx"),
                    capability("rmkx"),  capability("civis"), capability("cnorm"),
                    capability("Ss"),    capability("Se"),    capability("cup"),
                    capability("cuf"),   capability("cuf1"),  capability("cr"),
                    capability("cud1"),  capability("sgr0"),  capability("setaf"),
                    capability("setab"), capability("bold"),  capability("rev"),
                    capability("smul"),  capability("blink"), capability("clear"),
                    capability("bel"),   capability("el"),    capability("ech"),
                    capability("rep"),   capability("tsl"),   capability("fsl"),
                    capability("dsl"),   tigetnum("colors"),
                    tigetflag("am") > 0 && tigetflag("xenl") > 0,
                    tigetflag("bce") > 0, tigetflag("XT") > 0};
  if (!*caps.foreground || !*caps.background) caps.colours = 0;
  if (!*caps.repeat && terminal_repeats_known(term)) caps.repeat = kRepeatLastCharacter;
  return caps;
}

// A resize wakes the key wait through the face's pipe; without one, the
// face goes on without noticing resizes.
void catch_resizes() {
  TerminalFace &face = the_terminal;
  if (pipe(face.resize_pipe) != 0) return;
  for (int end : face.resize_pipe) fcntl(end, F_SETFL, O_NONBLOCK | fcntl(end, F_GETFL));
  for (int end : face.resize_pipe) fcntl(end, F_SETFD, FD_CLOEXEC);
  struct sigaction sa {};
  sa.sa_handler = on_resize;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGWINCH, &sa, &face.previous_winch);
}

bool refuse(std::string *why, const char *format, const char *term) {
  char text[160];
  snprintf(text, sizeof text, format, term);
  *why = text;
  return false;
}

}  // namespace

bool terminal_repeats_known(const char *term) {
  return term && strncmp(term, "tmux", 4) == 0;
}

bool terminal_bright_codes_known(const char *term, const char *colorterm) {
  if (colorterm && *colorterm) return true;
  for (const char *family : {"xterm", "screen", "tmux", "rxvt"})
    if (term && strncmp(term, family, strlen(family)) == 0) return true;
  return false;
}

bool terminal_open(int fd, const char *term, const char *colorterm, bool monochrome,
                   bool without_mouse, std::string *why) {
  if (the_terminal.held) return true;
  if (!term || !*term)
    return refuse(why, "No terminal type is set (TERM%s); the screen cannot be shown", "");
  termios saved_modes;
  if (!isatty(fd) || tcgetattr(fd, &saved_modes) != 0)
    return refuse(why, "No terminal to show the screen on (TERM=%s)", term);
  int error = 0;
  // The description read before (another terminal type) is let go first.
  if (cur_term) del_curterm(cur_term);
  if (setupterm(term, fd, &error) != 0)
    return refuse(why, "Unknown terminal type %s; the screen cannot be shown", term);
  Capabilities caps = read_capabilities(term);
  if (!*caps.move || !*caps.erase || strcmp(term, "dumb") == 0)
    return refuse(why, "The terminal (TERM=%s) cannot address the screen", term);
  TerminalFace &face = the_terminal;
  face = TerminalFace{};
  face.tty = fd;
  face.saved_modes = saved_modes;
  face.caps = caps;
  face.depth = colour_depth(term, colorterm, monochrome);
  face.with_mouse = !without_mouse;
  face.raw_modes = saved_modes;
  cfmakeraw(&face.raw_modes);
  face.raw_modes.c_cc[VMIN] = 1;
  face.raw_modes.c_cc[VTIME] = 0;
  catch_resizes();
  add_described_keys();
  video_reset(monochrome);
  key_buffer_reset();
  mouse_driver_set(face.with_mouse);
  speaker_reset();
  clock_use_real();
  face_input_restart();
  take_terminal();
  face.held = 1;
  return true;
}

bool terminal_is_open() { return the_terminal.held; }

void terminal_close() {
  TerminalFace &face = the_terminal;
  if (!face.held) return;
  face.held = 0;
  give_terminal_back();
  close(face.tty);
  if (face.resize_pipe[0] >= 0) {
    sigaction(SIGWINCH, &face.previous_winch, nullptr);
    close(face.resize_pipe[0]);
    close(face.resize_pipe[1]);
    face.resize_pipe[0] = face.resize_pipe[1] = -1;
  }
  mouse_driver_set(false);
}

void terminal_suspend() {
  if (the_terminal.held) give_terminal_back();
}

void terminal_resume() {
  if (the_terminal.held) take_terminal();
}

void terminal_present() {
  if (the_terminal.held) present();
}

bool terminal_wait_for_input() {
  TerminalFace &face = the_terminal;
  if (!face.held) return false;
  if (face.pending_length > 0 && decode_pending(false)) return true;
  present();
  for (;;) {
    pollfd fds[2] = {{face.tty, POLLIN, 0}, {face.resize_pipe[0], POLLIN, 0}};
    int waiting =
        poll(fds, face.resize_pipe[0] >= 0 ? 2 : 1, face.pending_length > 0 ? kSequenceWaitMs : -1);
    if (waiting < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (waiting == 0) {
      if (decode_pending(true)) return true;
      continue;
    }
    if (face.resize_pipe[0] >= 0 && (fds[1].revents & POLLIN)) handle_resize();
    if (fds[0].revents & POLLIN) {
      size_t room = sizeof face.pending - face.pending_length;
      ssize_t n = read(face.tty, face.pending + face.pending_length, room);
      if (n == 0) return false;
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        return false;
      }
      face.pending_length += static_cast<size_t>(n);
      // A full buffer of bytes that decode to nothing yet is noise: let go.
      if (decode_pending(face.pending_length == sizeof face.pending)) return true;
    } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      return false;
    }
  }
}

void terminal_bell() {
  TerminalFace &face = the_terminal;
  if (!face.held) return;
  std::string ring = *face.caps.ring ? without_padding(face.caps.ring) : "\a";
  write_all(ring.data(), ring.size());
}

unsigned long terminal_bytes_written() { return the_terminal.bytes_written; }
