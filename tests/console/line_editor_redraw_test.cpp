// The line editor lays its echo out again only from an edit on and puts only
// the cells that changed. After every key of random key scripts, its screen and
// caret must be those of a full re-lay: the whole line laid out from its start,
// every cell put, every cell the last lay-out filled and this one does not
// blanked.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/cursor_walk.h"
#include "console/device.h"
#include "console/line_editor.h"
#include "console/text_plane.h"
#include "text/run_stop.h"

namespace {

using Kind = Key::Kind;

// The echo laid out and drawn whole after every key, over a copy of the screen.
class FullRelay {
 public:
  explicit FullRelay(const Screen &start)
      : screen(start),
        start_row_(start.row),
        start_column_(start.column),
        start_past_end_(start.past_end) {}

  // The key's edit of the line, as the line editor's keys are meant to edit it.
  void Apply(const Key &key) {
    switch (key.kind) {
      case Kind::Text:
        if (bytes_ + key.text.View().size() > kMaxLineBytes) return;
        for (const std::string_view character : SplitCharacters(key.text.View())) {
          characters_.insert(characters_.begin() + static_cast<std::ptrdiff_t>(caret_++),
                             std::string(character));
        }
        bytes_ += key.text.View().size();
        break;
      case Kind::Backspace:
        if (caret_ > 0) Erase(--caret_);
        break;
      case Kind::Delete:
      case Kind::EndOrDelete:
        if (caret_ < characters_.size()) Erase(caret_);
        break;
      case Kind::Left:
        if (caret_ > 0) --caret_;
        break;
      case Kind::Right:
        if (caret_ < characters_.size()) ++caret_;
        break;
      case Kind::Home:
        caret_ = 0;
        break;
      case Kind::End:
        caret_ = characters_.size();
        break;
      case Kind::ClearLine:
        characters_.clear();
        caret_ = 0;
        bytes_ = 0;
        break;
      default:
        break;
    }
  }

  void Draw() {
    using Cell = std::pair<int, int>;  // line of the echo, column
    std::vector<std::pair<Cell, unsigned char>> fills;
    std::vector<Cell> carets;
    int line = 0;
    int column = start_column_;
    bool past_end = start_past_end_;
    const auto next = [&] { return past_end ? Cell{line + 1, 1} : Cell{line, column}; };
    for (const std::string &character : characters_) {
      const CharacterEffect effect = EffectOf(character);
      if (effect != CharacterEffect::Shown) {
        carets.push_back(next());
        if (effect == CharacterEffect::LineEnd) {
          ++line;
          column = 1;
          past_end = false;
        }
        continue;
      }
      const int width = static_cast<int>(character.size());
      if (NeedsMoveOn(column, past_end, width)) {
        ++line;
        column = 1;
        past_end = false;
      }
      carets.push_back({line, column});
      for (int i = 0; i < width; ++i) {
        fills.push_back({{line, column + i}, static_cast<unsigned char>(character[i])});
      }
      MovePast(column, past_end, width);
    }
    carets.push_back(next());
    while (start_row_ + carets.back().first > screen.window_bottom) {
      ScrollWindow(screen);
      --start_row_;
    }
    const auto put = [&](const Cell &cell, unsigned char byte) {
      const int row = start_row_ + cell.first;
      if (row >= screen.window_top && row <= screen.window_bottom) {
        screen.At(row, cell.second) = {byte, static_cast<unsigned char>(screen.colour)};
      }
    };
    std::set<Cell> covered;
    for (const auto &[cell, byte] : fills) {
      put(cell, byte);
      covered.insert(cell);
    }
    for (const Cell &cell : covered_) {
      if (!covered.contains(cell)) put(cell, ' ');
    }
    covered_ = std::move(covered);
    caret_row = std::max(start_row_ + carets[caret_].first, screen.window_top);
    caret_column = carets[caret_].second;
  }

  bool Empty() const { return characters_.empty(); }

  Screen screen;
  int caret_row = 0;
  int caret_column = 0;

 private:
  void Erase(size_t index) {
    bytes_ -= characters_[index].size();
    characters_.erase(characters_.begin() + static_cast<std::ptrdiff_t>(index));
  }

  int start_row_;
  int start_column_;
  bool start_past_end_;
  std::vector<std::string> characters_;
  size_t caret_ = 0;
  size_t bytes_ = 0;
  std::set<std::pair<int, int>> covered_;
};

// Hands out the keys of a script, and before each key compares the editor's
// screen with the full re-lay of the keys so far. Enter once the script has run
// out.
class ComparingDevice : public Device {
 public:
  ComparingDevice(std::deque<Key> keys, FullRelay &relay) : keys_(std::move(keys)), relay_(relay) {}

  void Show(Screen &) override {}
  Key NextKey(Screen &screen) override {
    relay_.Draw();
    if (screen.cells != relay_.screen.cells) {
      ADD_FAILURE() << "after key " << taken << " the screen differs from a full re-lay";
      keys_.clear();
    } else if (screen.caret_row != relay_.caret_row || screen.caret_column != relay_.caret_column) {
      ADD_FAILURE() << "after key " << taken << " the caret is at " << screen.caret_row << ","
                    << screen.caret_column << ", not at " << relay_.caret_row << ","
                    << relay_.caret_column;
      keys_.clear();
    }
    if (keys_.empty()) return Key{Kind::Enter, {}};
    Key key = std::move(keys_.front());
    keys_.pop_front();
    // Ctrl-D on an empty line ends the input; the comparison wants the line to
    // go on.
    if (key.kind == Kind::EndOrDelete && relay_.Empty()) key.kind = Kind::Delete;
    relay_.Apply(key);
    ++taken;
    return key;
  }
  bool WaitForKey(Screen &, Deadline) override { return false; }
  bool WaitForEnd(Screen &, Deadline) override { return false; }
  void DiscardPendingKeys() override {}
  void Bell() override {}
  void Pace(Screen &, std::chrono::milliseconds) override {}
  bool DeliversLines() const override { return false; }

  int taken = 0;

 private:
  std::deque<Key> keys_;
  FullRelay &relay_;
};

// A random key: mostly characters (one- and two-byte, line ends, bells, lone
// lead bytes) and pastes of several, then the editing keys.
Key RandomKey(std::mt19937 &random) {
  static const char *const kCharacters[] = {"a",  "Z",  "0",    "\x82\xa0", "\x88\x9f",
                                            "\r", "\a", "\x82", " ",        "\x81\x40"};
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const int choice = pick(20);
  if (choice < 9) return Key{Kind::Text, SjisString(kCharacters[pick(8) < 7 ? pick(4) : pick(10)])};
  if (choice < 11) {
    std::string paste;
    for (int n = 1 + pick(12); n > 0; --n) paste += kCharacters[pick(10)];
    return Key{Kind::Text, SjisString(paste)};
  }
  static constexpr Kind kEditing[] = {Kind::Backspace, Kind::Delete, Kind::Left,
                                      Kind::Right,     Kind::Home,   Kind::End,
                                      Kind::ClearLine, Kind::Other,  Kind::EndOrDelete};
  return Key{kEditing[pick(pick(10) == 0 ? 9 : 7)], {}};
}

TEST(LineEditorRedrawTest, EveryKeyLeavesTheScreenOfAFullRelay) {
  struct Window {
    int top, bottom;
  };
  const Window windows[] = {{7, 22}, {20, 22}, {22, 22}, {1, 25}};
  int keys_compared = 0;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    Console console;
    const Window window = windows[seed % 4];
    SetTextWindow(console, window.top, window.bottom);
    // Text on the screen behind the echo, so that a cell left as it was shows;
    // the cursor where it ends, in any column, past the end of a row too.
    std::string behind;
    for (int n = pick(400); n > 0; --n) behind += static_cast<char>('!' + pick(90));
    PrintText(console, SjisString(behind));
    if (pick(3) == 0) SetColour(console, 1 + pick(7));

    std::deque<Key> keys;
    for (int n = 1 + pick(pick(4) == 0 ? 2000 : 200); n > 0; --n) keys.push_back(RandomKey(random));
    FullRelay relay(console.model);
    ComparingDevice device(std::move(keys), relay);
    console.device = &device;
    EXPECT_NO_THROW(EditLine(console));
    keys_compared += device.taken;
  }
  EXPECT_GT(keys_compared, 40000);
}

}  // namespace
