// The headless face: keys from a script, the page read back as text and
// attribute rows, a virtual clock.  Screen cells are (column, row).
#include "machine/headless_face.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "machine/clock.h"
#include "machine/cp437.h"
#include "machine/face.h"
#include "machine/key_decoder.h"
#include "machine/keyboard_buffer.h"
#include "machine/mouse.h"
#include "machine/page.h"
#include "machine/regular_file.h"
#include "machine/speaker.h"

namespace {

// One entry of the key script: a key, a left press on a cell, or a turn of
// the wheel (notches: -1 away from the user, 1 towards).
struct ScriptEntry {
  enum Kind { kKey, kPress, kWheel } kind;
  uint8_t character, scan, shift;
  int column, row;
  int notches;
};

constexpr uint8_t kShift = 0x02;

// The named keys of the script.
struct NamedKey {
  const char *name;
  uint8_t character, scan, shift;
};
const NamedKey kNamedKeys[] = {
    {"Esc", 0x1B, 0x01, 0},   {"Enter", 0x0D, 0x1C, 0}, {"Bksp", 0x08, 0x0E, 0},
    {"Tab", 0x09, 0x0F, 0},   {"Del", 0, 0x53, 0},      {"Space", 0x20, 0x39, 0},
    {"Up", 0, 0x48, 0},       {"Down", 0, 0x50, 0},     {"Left", 0, 0x4B, 0},
    {"Right", 0, 0x4D, 0},    {"PgUp", 0, 0x49, 0},     {"PgDn", 0, 0x51, 0},
    {"F1", 0, 0x3B, 0},       {"F2", 0, 0x3C, 0},       {"F3", 0, 0x3D, 0},
    {"F4", 0, 0x3E, 0},       {"F5", 0, 0x3F, 0},       {"F6", 0, 0x40, 0},
    {"F7", 0, 0x41, 0},       {"F8", 0, 0x42, 0},       {"F9", 0, 0x43, 0},
    {"F10", 0, 0x44, 0},      {"C-PgUp", 0, 0x84, 0},   {"C-PgDn", 0, 0x76, 0},
    {"C-Left", 0, 0x73, 0},   {"C-Right", 0, 0x74, 0},  {"S-Up", 0, 0x48, kShift},
    {"S-Down", 0, 0x50, kShift}, {"Home", 0, 0x47, 0},       {"End", 0, 0x4F, 0},
};

// The headless face's state; a fresh one while it is stopped.
struct HeadlessFace {
  bool running = false;
  std::vector<ScriptEntry> script;
  size_t next_entry = 0;
  std::string screen_file;
  // The cell a turn of the wheel is over: that of the last click, at first
  // the page's centre.
  int pointer_column = kPageColumns / 2, pointer_row = kPageRows / 2;
};
HeadlessFace the_headless;

ScriptEntry key_entry(uint8_t character, uint8_t scan, uint8_t shift) {
  return ScriptEntry{ScriptEntry::kKey, character, scan, shift, 0, 0, 0};
}

// Reads a cell number of Click:COL,ROW; false unless it is a page position.
bool read_cell_number(const std::string &text, int limit, int *value) {
  if (text.empty() || text.size() > 3) return false;
  *value = 0;
  for (char c : text) {
    if (!isdigit(static_cast<unsigned char>(c))) return false;
    *value = *value * 10 + (c - '0');
  }
  return *value < limit;
}

// A name of one character of more than a byte (UTF-8): the key a terminal
// sending it would give.  False for anything else.
bool utf8_character_entry(const std::string &name, ScriptEntry *out) {
  const auto *bytes = reinterpret_cast<const unsigned char *>(name.data());
  if (name.empty() || bytes[0] < 0x80) return false;
  TerminalInput in{};
  if (key_decode(bytes, name.size(), true, &in) != name.size() || in.kind != TerminalInput::kKey)
    return false;
  *out = key_entry(in.character, in.scan, in.shift);
  return true;
}

// The script entry a name stands for; false when it names no key.
bool parse_entry(const std::string &name, ScriptEntry *out) {
  for (const NamedKey &k : kNamedKeys)
    if (name == k.name) {
      *out = key_entry(k.character, k.scan, k.shift);
      return true;
    }
  if (name.size() == 3 && name.compare(0, 2, "C-") == 0 &&
      isalpha(static_cast<unsigned char>(name[2]))) {
    uint8_t scan, shift;
    key_for_character(static_cast<uint8_t>(tolower(static_cast<unsigned char>(name[2]))), &scan,
                      &shift);
    *out = key_entry(static_cast<uint8_t>(name[2] & 0x1F), scan, 0);
    return true;
  }
  if (name.compare(0, 6, "Click:") == 0) {
    size_t comma = name.find(',', 6);
    if (comma == std::string::npos) return false;
    int column, row;
    if (!read_cell_number(name.substr(6, comma - 6), kPageColumns, &column) ||
        !read_cell_number(name.substr(comma + 1), kPageRows, &row))
      return false;
    *out = ScriptEntry{ScriptEntry::kPress, 0, 0, 0, column, row, 0};
    return true;
  }
  if (name == "WheelUp" || name == "WheelDown") {
    *out = ScriptEntry{ScriptEntry::kWheel, 0, 0, 0, 0, 0, name == "WheelUp" ? -1 : 1};
    return true;
  }
  if (name.size() == 1 && name[0] > 0x20 && name[0] < 0x7F) {
    uint8_t scan, shift;
    key_for_character(static_cast<uint8_t>(name[0]), &scan, &shift);
    *out = key_entry(static_cast<uint8_t>(name[0]), scan, shift);
    return true;
  }
  return utf8_character_entry(name, out);
}

bool parse_script(const char *keys, std::vector<ScriptEntry> *entries, std::string *error) {
  const char *p = keys ? keys : "";
  while (*p) {
    while (*p == ' ' || *p == '\t' || *p == '\n') ++p;
    const char *start = p;
    while (*p && *p != ' ' && *p != '\t' && *p != '\n') ++p;
    if (p == start) break;
    std::string name(start, p);
    ScriptEntry entry;
    if (!parse_entry(name, &entry)) {
      *error = "Not a key in QX_KEYS: " + name;
      return false;
    }
    entries->push_back(entry);
  }
  return true;
}

// Replaces the screen file's contents with the text, by the rule for every
// file written: a device or pipe is written as it stands, and a name that
// leads to neither nor to a file, or to nothing in /dev, is refused.  False
// with the reason in *why when the file cannot be written.
bool write_screen_file(const std::string &screen_file, const std::string &text, std::string *why) {
  FILE *f = open_for_writing(screen_file, "wb");
  bool written = f && fwrite(text.data(), 1, text.size(), f) == text.size();
  if (f && fclose(f) != 0) written = false;
  if (!written)
    *why = "Cannot write the screen file " + screen_file + " (QX_SCREEN): " + strerror(errno);
  return written;
}

}  // namespace

bool headless_start(const char *keys, const char *screen, bool monochrome, std::string *error) {
  std::vector<ScriptEntry> entries;
  if (!parse_script(keys, &entries, error)) return false;
  std::string screen_file = screen ? screen : "";
  // A run whose screens cannot be kept is refused before it starts.
  if (!screen_file.empty() && !write_screen_file(screen_file, "", error)) return false;
  the_headless = HeadlessFace{
      .running = true, .script = std::move(entries), .screen_file = std::move(screen_file)};
  video_reset(monochrome);
  key_buffer_reset();
  mouse_driver_set(true);
  speaker_reset();
  clock_use_virtual(0);
  face_input_restart();
  return true;
}

void headless_stop() {
  the_headless = HeadlessFace{};
  video_reset(false);
  key_buffer_reset();
  mouse_driver_set(false);
  speaker_reset();
  clock_use_real();
}

bool headless_running() { return the_headless.running; }

std::vector<std::string> headless_text_rows() {
  std::vector<std::string> rows;
  for (int r = 0; r < the_video.page_rows; ++r) {
    std::string row;
    for (int c = 0; c < the_video.page_columns; ++c) {
      char utf8[4];
      uint16_t cell = the_video.page[r * the_video.page_columns + c];
      int n = cp437_to_utf8(static_cast<uint8_t>(cell & 0xFF), utf8);
      row.append(utf8, n);
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> headless_attribute_rows() {
  std::vector<std::string> rows;
  for (int r = 0; r < the_video.page_rows; ++r) {
    std::string row;
    for (int c = 0; c < the_video.page_columns; ++c) {
      char hex[3];
      snprintf(hex, sizeof hex, "%02X", the_video.page[r * the_video.page_columns + c] >> 8);
      row += hex;
    }
    rows.push_back(row);
  }
  return rows;
}

std::string headless_screen() {
  std::string all;
  for (const std::string &row : headless_text_rows()) all += row + "\n";
  all += "\n";
  for (const std::string &row : headless_attribute_rows()) all += row + "\n";
  return all;
}

int headless_keys_left() {
  return static_cast<int>(the_headless.script.size() - the_headless.next_entry);
}

bool headless_wait_for_input(std::string *ended) {
  HeadlessFace &h = the_headless;
  if (!h.screen_file.empty() && !write_screen_file(h.screen_file, headless_screen(), ended))
    return false;
  if (h.next_entry >= h.script.size()) {
    *ended = kKeyboardInputEnded;
    return false;
  }
  const ScriptEntry &e = h.script[h.next_entry++];
  if (e.kind == ScriptEntry::kPress) {
    h.pointer_column = e.column;
    h.pointer_row = e.row;
    mouse_press(e.column, e.row);
  } else if (e.kind == ScriptEntry::kWheel) {
    mouse_wheel(h.pointer_column, h.pointer_row, e.notches);
  } else {
    keyboard_type(e.character, e.scan, e.shift);
  }
  return true;
}
