// What is wrong with a card file as the viewer reads it: a line longer than
// the viewer's line (read as two, the second perhaps a header), a header
// without its six numbers, a button that leads to no card of the file, a
// missing first card.
#pragma once
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The faults of the card file's text, one line each; empty when there are
// none.  first is the card the viewer is started on.
inline std::vector<std::string> card_faults(const std::string &card_file, const std::string &first) {
  std::vector<std::string> faults;
  std::vector<std::string> lines;
  std::istringstream in(card_file);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::set<std::string> cards;
  for (const std::string &line : lines) {
    if (line.size() > 147) faults.push_back("line of " + std::to_string(line.size()) + " characters: " + line);
    if (line.empty() || line[0] != '#') continue;
    size_t end = line.find('#', 1);
    if (end == std::string::npos) {
      faults.push_back("header without its closing #: " + line);
      continue;
    }
    cards.insert(line.substr(1, end - 1));
    std::istringstream remainder(line.substr(end + 1));
    std::string word;
    remainder >> word;
    int numbers[6];
    int got = 0;
    while (got < 6 && remainder >> numbers[got]) ++got;
    if (word == "HT" && got != 6) faults.push_back("header without six numbers: " + line);
    if (word != "HT" && word != "FILE" && word != "DOIT") faults.push_back("header of no known type: " + line);
  }
  if (!cards.count(first)) faults.push_back("no card " + first);
  for (const std::string &line : lines) {
    if (line.empty() || line[0] == '#' || line[0] == '!') continue;
    for (size_t at = line.find("#*"); at != std::string::npos; at = line.find("#*", at + 2)) {
      size_t close = line.find("*#", at + 2);
      std::string name = line.substr(at + 2, close == std::string::npos ? std::string::npos : close - at - 2);
      name.erase(name.find_last_not_of(" \t") + 1);
      if (!cards.count(name)) faults.push_back("button to no card: " + name);
      if (close == std::string::npos) break;
      at = close;
    }
  }
  return faults;
}

// The lines of the card whose header line begins with header_start: its
// header line, then its text up to the next card (without the empty line
// that every header follows); empty when there is none.
inline std::vector<std::string> card_lines(const std::string &card_file, const std::string &header_start) {
  std::vector<std::string> lines;
  size_t at = card_file.find("\r\n" + header_start);
  if (at == std::string::npos) return lines;
  std::istringstream in(card_file.substr(at + 2));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!lines.empty() && !line.empty() && line[0] == '#') {
      lines.pop_back();
      break;
    }
    lines.push_back(line);
  }
  return lines;
}
