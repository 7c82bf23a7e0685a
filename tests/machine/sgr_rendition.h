// The rendition a terminal's SGR sequences (ESC [ ... m) leave a cell
// drawn in, as tests read it back from what a program sent or from a
// terminal's own capture.
#pragma once
#include <compare>
#include <cstdlib>
#include <string>
#include <vector>

// How the terminal shows a cell: the SGR state it was drawn in.  Colours
// keep the code that set them (31, 93, 104, 38;5;n as 1000 + n, 38;2;r;g;b
// as 2000000 + 0xRRGGBB), -1 for the terminal's default.
struct Rendition {
  bool bold = false, underline = false, blink = false, reverse = false;
  int foreground = -1, background = -1;
  auto operator<=>(const Rendition &) const = default;
};

// Applies the parameters of one SGR sequence (the text between ESC [ and m).
inline void apply_sgr(const std::string &parameters, Rendition *r) {
  std::vector<int> p;
  size_t at = 0;
  do {
    size_t end = parameters.find(';', at);
    std::string part =
        parameters.substr(at, end == std::string::npos ? std::string::npos : end - at);
    p.push_back(part.empty() ? 0 : atoi(part.c_str()));
    at = end == std::string::npos ? end : end + 1;
  } while (at != std::string::npos);
  for (size_t i = 0; i < p.size(); ++i) {
    int c = p[i];
    if (c == 0) *r = Rendition{};
    else if (c == 1) r->bold = true;
    else if (c == 4) r->underline = true;
    else if (c == 5) r->blink = true;
    else if (c == 7) r->reverse = true;
    else if (c == 22) r->bold = false;
    else if (c == 24) r->underline = false;
    else if (c == 25) r->blink = false;
    else if (c == 27) r->reverse = false;
    else if ((c >= 30 && c <= 37) || (c >= 90 && c <= 97)) r->foreground = c;
    else if ((c >= 40 && c <= 47) || (c >= 100 && c <= 107)) r->background = c;
    else if (c == 39) r->foreground = -1;
    else if (c == 49) r->background = -1;
    else if ((c == 38 || c == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (c == 38 ? r->foreground : r->background) = 1000 + p[i + 2];
      i += 2;
    } else if ((c == 38 || c == 48) && i + 4 < p.size() && p[i + 1] == 2) {
      int rgb = p[i + 2] * 65536 + p[i + 3] * 256 + p[i + 4];
      (c == 38 ? r->foreground : r->background) = 2000000 + rgb;
      i += 4;
    }
  }
}

// Follows the SGR sequences of an output in order, from the rendition r.
inline void follow_sgr(const std::string &out, Rendition *r) {
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    if (out[i] != 0x1B || out[i + 1] != '[') continue;
    size_t end = i + 2;
    while (end < out.size() && (out[end] < 0x40 || out[end] > 0x7E)) ++end;
    if (end < out.size() && out[end] == 'm') apply_sgr(out.substr(i + 2, end - i - 2), r);
    i = end;
  }
}
