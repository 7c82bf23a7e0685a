// The kit's card files as a user sees them: every row fits its card's
// window (the card that shows panning aside), a card opened over another
// does not blend into it, and buttons stand out from the card they are on.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/viewer/run_qxview.h"

namespace {

// The card the demo keeps wider than its window, to be panned.
const char kPanningCard[] = "Wide card";
// Backgrounds of the buttons: the other buttons (Inac) and the current (Acti).
const int kButtonBackgrounds[] = {7, 2};

struct Rect {
  int left, top, width, height;
  bool covers(const Rect &r) const {
    return left <= r.left && top <= r.top && left + width >= r.left + r.width &&
           top + height >= r.top + r.height;
  }
};

struct KitCard {
  std::string file, name;
  Rect window{};
  int background = -1;
  std::vector<std::string> rows;     // as shown: markers out, ':' and '.' blank
  std::vector<std::string> buttons;  // cards of the same file
  std::vector<std::pair<std::string, std::string>> opens;  // (file, card) by key or redirect
};

std::string kit_text(const std::string &name) {
  std::string text = read_whole_file(std::string(QX_SOURCE_DIR) + "/kit/" + name), lines;
  for (char c : text)
    if (c != '\r') lines += c;
  return lines;
}

// The window as the viewer places it: 0 for the row or the column centres.
Rect place(int row, int column, int height, int width) {
  return {column == 0 ? (80 - width) / 2 : column - 1, row == 0 ? (25 - height) / 2 : row - 1,
          width, height};
}

std::vector<KitCard> read_kit(const std::string &file) {
  std::vector<KitCard> cards;
  std::istringstream lines(kit_text(file));
  std::string line;
  bool in_text = false, in_keys = false;
  while (std::getline(lines, line)) {
    if (line[0] == '#' && line.rfind("#*", 0) != 0) {
      KitCard card;
      card.file = file;
      size_t end = line.find('#', 1);
      card.name = line.substr(1, end - 1);
      std::istringstream header(line.substr(end + 1));
      std::string word;
      header >> word;
      in_text = word == "HT";
      in_keys = false;
      if (in_text) {
        int row, column, height, width, foreground;
        header >> row >> column >> height >> width >> card.background >> foreground;
        card.window = place(row, column, height, width);
      } else if (word == "FILE") {
        std::string target, card_word;
        header >> target >> card_word;
        std::getline(header >> std::ws, word);
        card.opens.push_back({target, word});
      }
      cards.push_back(card);
      continue;
    }
    if (cards.empty() || line[0] == '!') continue;
    if (line.rfind("BEGIN", 0) == 0) {
      in_keys = true;
      continue;
    }
    KitCard &card = cards.back();
    if (in_keys) {
      std::istringstream definition(line);
      std::string key, label, kind, target, name;
      definition >> key >> label >> kind >> target;
      std::getline(definition >> std::ws, name);
      if (kind == "HT") card.opens.push_back({target, name});
    } else if (in_text) {
      std::string shown;
      for (size_t i = 0; i < line.size(); ++i) {
        if (line.compare(i, 2, "#*") == 0) {
          size_t end = line.find("*#", i + 2);
          std::string button = line.substr(i + 2, end == std::string::npos ? end : end - i - 2);
          card.buttons.push_back(button);
          shown += button;
          i = end == std::string::npos ? line.size() : end + 1;
        } else {
          shown += line[i];
        }
      }
      if (!shown.empty() && (shown[0] == ':' || shown[0] == '.')) shown[0] = ' ';
      shown.erase(shown.find_last_not_of(' ') + 1);
      card.rows.push_back(shown);
    }
  }
  return cards;
}

std::map<std::pair<std::string, std::string>, KitCard> all_cards() {
  std::map<std::pair<std::string, std::string>, KitCard> cards;
  for (const char *file : {"demo.ht", "qxkit.hlp", "qxbld.doc"})
    for (const KitCard &card : read_kit(file)) cards[{card.file, card.name}] = card;
  return cards;
}

TEST(KitCards, EveryRowFitsItsWindow) {
  for (const auto &[key, card] : all_cards()) {
    if (card.name == kPanningCard) continue;
    for (const std::string &row : card.rows)
      EXPECT_LE(row.size(), static_cast<size_t>(card.window.width))
          << card.file << " " << card.name << ": " << row;
  }
}

TEST(KitCards, ACardOpenedOverAnotherStandsOutFromIt) {
  // What a card opens in front of itself: its buttons' cards (through a
  // redirect to the card it leads to), its keys' cards and, where it has
  // the F1 label, the help card.  Where the card in front leaves some of the
  // other's rows below its title in sight, their backgrounds differ.
  auto cards = all_cards();
  auto shown_card = [&](std::pair<std::string, std::string> key) -> const KitCard * {
    for (int hops = 0; hops < 4; ++hops) {
      auto found = cards.find(key);
      if (found == cards.end()) return nullptr;
      if (found->second.background >= 0) return &found->second;
      if (found->second.opens.empty()) return nullptr;  // an action card
      key = found->second.opens.front();
    }
    return nullptr;
  };
  int checked = 0;
  for (const auto &[key, card] : cards) {
    if (card.background < 0) continue;
    std::vector<std::pair<std::string, std::string>> opened = card.opens;
    for (const std::string &button : card.buttons) opened.push_back({card.file, button});
    if (card.name.find("Help") == std::string::npos) opened.push_back({"qxkit.hlp", "HT Help"});
    Rect behind = card.window;
    behind.top += 1;
    behind.height -= 1;
    for (const auto &target : opened) {
      const KitCard *front = shown_card(target);
      if (!front || front->window.covers(behind)) continue;
      ++checked;
      EXPECT_NE(front->background, card.background)
          << front->name << " over " << card.name << " (" << card.file << ")";
    }
  }
  EXPECT_GT(checked, 20);
}

TEST(KitCards, ButtonsStandOutFromTheirCard) {
  for (const auto &[key, card] : all_cards()) {
    if (card.buttons.empty()) continue;
    for (int background : kButtonBackgrounds)
      EXPECT_NE(card.background, background) << card.file << " " << card.name;
  }
}

}  // namespace
