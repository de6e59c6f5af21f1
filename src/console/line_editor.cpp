#include "console/line_editor.h"

#include <algorithm>
#include <compare>
#include <string>
#include <string_view>
#include <vector>

#include "console/bell_and_pause.h"
#include "console/cursor_walk.h"
#include "console/device.h"
#include "console/flow.h"
#include "console/text_plane.h"
#include "text/run_stop.h"

namespace {

// A cell of the echo, counted from the row where the echo starts (line 0).
struct EchoCell {
  int line = 0;
  int column = 1;
  friend auto operator<=>(const EchoCell&, const EchoCell&) = default;
};

// How a character of the echo looks: typed, or composed by the input method (its clause
// being converted in reverse video).
enum class Look { Typed, Composed, Clause };

// One character of the echo and its look.
struct EchoCharacter {
  std::string bytes;
  Look look = Look::Typed;
};

struct EchoFill {
  EchoCell cell;
  unsigned char byte = ' ';
  Look look = Look::Typed;
};

// Where a walk through the echo stands: the cell of the next character, or past the end of
// its row.
struct EchoWalk {
  int line = 0;
  int column = 1;
  bool past_end = false;
  EchoCell Next() const { return past_end ? EchoCell{line + 1, 1} : EchoCell{line, column}; }
};

// Walks over one character as printing would: adds the cells it fills, in order, and gives
// the caret's cell in front of it.
EchoCell LayOutCharacter(const EchoCharacter& shown, EchoWalk& walk, std::vector<EchoFill>& fills) {
  const std::string& character = shown.bytes;
  switch (EffectOf(character)) {
    case CharacterEffect::LineEnd: {
      const EchoCell caret = walk.Next();
      walk = {walk.line + 1, 1, false};
      return caret;
    }
    case CharacterEffect::Bell:
      return walk.Next();
    case CharacterEffect::Shown:
      break;
  }
  const int width = static_cast<int>(character.size());
  if (NeedsMoveOn(walk.column, walk.past_end, width)) walk = {walk.line + 1, 1, false};
  const EchoCell caret{walk.line, walk.column};
  for (int i = 0; i < width; ++i) {
    fills.push_back({{walk.line, walk.column + i},
                     static_cast<unsigned char>(character[static_cast<size_t>(i)]),
                     shown.look});
  }
  MovePast(walk.column, walk.past_end, width);
  return caret;
}

// Typing and editing one line on a device that delivers single keys. An edit lays out the
// echo again from its first changed character, so that insertions and deletions in the middle
// rewrap what follows, and only the cells whose bytes changed are put into the model: the
// characters in front of the edit lie where they lay, and the echo's cells, in the order of
// its characters, run forward through the rows. The text the input method composes stands at
// the caret and pushes the rest of the line on, as typed text would; only what it commits
// counts towards the limit.
class LineEditor {
 public:
  explicit LineEditor(Console& console)
      : console_(console),
        screen_(console.model),
        start_row_(screen_.row),
        in_flow_(AtFlowPosition(screen_)),
        walks_{{0, screen_.column, screen_.past_end}} {}

  SjisString Run() {
    Redraw();
    Show(console_);
    bool shown = true;  // the device has been given the echo as it stands
    for (;;) {
      const Key key = console_.device->NextKey(screen_);
      bool changed = true;
      switch (key.kind) {
        case Key::Kind::Text:
          changed = Insert(key.text.View());
          break;
        case Key::Kind::Backspace:
          if (caret_ > 0) Erase(--caret_);
          break;
        case Key::Kind::EndOrDelete:
          if (characters_.empty()) {
            Finish();
            throw InputEnded{};
          }
          [[fallthrough]];
        case Key::Kind::Delete:
          if (caret_ < characters_.size()) Erase(caret_);
          break;
        case Key::Kind::Left:
          if (caret_ > 0) --caret_;
          break;
        case Key::Kind::Right:
          if (caret_ < characters_.size()) ++caret_;
          break;
        case Key::Kind::Home:
          caret_ = 0;
          break;
        case Key::Kind::End:
          caret_ = characters_.size();
          break;
        case Key::Kind::ClearLine:
          characters_.clear();
          caret_ = 0;
          bytes_ = 0;
          changed_from_ = 0;
          break;
        case Key::Kind::Composing:
          changed = key.composition != composition_;
          if (changed) changed_from_ = std::min(changed_from_, caret_);
          composition_ = key.composition;
          break;
        case Key::Kind::Enter:
          return Finish();
        case Key::Kind::EndOfInput:
          Finish();
          throw InputEnded{};
        case Key::Kind::Line:
        case Key::Kind::RefusedLine:
        case Key::Kind::Other:
          changed = false;
          break;
      }
      if (changed) {
        Redraw();
        shown = false;
      }
      // A burst of keys (a paste) goes to the device once, when it has all been taken.
      if (!shown && !console_.device->KeyWaiting()) {
        Show(console_);
        shown = true;
      }
    }
  }

 private:
  // False when the text would pass the limit: it beeps, and nothing is inserted.
  bool Insert(std::string_view text) {
    if (bytes_ + text.size() > kMaxLineBytes) {
      SoundBell(console_);
      return false;
    }
    changed_from_ = std::min(changed_from_, caret_);
    for (const std::string_view character : SplitCharacters(text)) {
      characters_.insert(characters_.begin() + static_cast<std::ptrdiff_t>(caret_++),
                         std::string(character));
    }
    bytes_ += text.size();
    return true;
  }

  void Erase(size_t index) {
    changed_from_ = std::min(changed_from_, index);
    bytes_ -= characters_[index].size();
    characters_.erase(characters_.begin() + static_cast<std::ptrdiff_t>(index));
  }

  void Put(const EchoFill& fill) {
    const int row = start_row_ + fill.cell.line;
    if (row < screen_.window_top || row > screen_.window_bottom) return;
    const int colour = fill.look == Look::Clause ? screen_.colour | 8 : screen_.colour;
    Cell& cell = screen_.At(row, fill.cell.column);
    cell = Cell{fill.byte, static_cast<unsigned char>(colour)};
    cell.composing = fill.look != Look::Typed;
  }

  // The line as it shows: the typed characters with the composition at the caret. In front of
  // the caret its characters are the line's, so an index there is the same in both.
  std::vector<EchoCharacter> Shown() const {
    std::vector<EchoCharacter> shown;
    for (size_t i = 0; i < caret_; ++i) shown.push_back({characters_[i], Look::Typed});
    size_t index = 0;
    for (const std::string_view character : SplitCharacters(composition_.text.View())) {
      const bool in_clause = index >= composition_.clause && index < composition_.clause_end;
      shown.push_back({std::string(character), in_clause ? Look::Clause : Look::Composed});
      ++index;
    }
    for (size_t i = caret_; i < characters_.size(); ++i) {
      shown.push_back({characters_[i], Look::Typed});
    }
    return shown;
  }

  bool Composing() const { return ByteLength(composition_.text) > 0; }

  // Lays out the characters from `from` on; gives the cells the old layout filled from there.
  std::vector<EchoFill> LayOutFrom(size_t from) {
    std::vector<EchoFill> old(fills_.begin() + static_cast<std::ptrdiff_t>(first_fills_[from]),
                              fills_.end());
    fills_.resize(first_fills_[from]);
    first_fills_.resize(from);
    carets_.resize(from);
    walks_.resize(from + 1);
    EchoWalk walk = walks_.back();
    const std::vector<EchoCharacter> shown = Shown();
    for (size_t k = from; k < shown.size(); ++k) {
      first_fills_.push_back(fills_.size());
      carets_.push_back(LayOutCharacter(shown[k], walk, fills_));
      walks_.push_back(walk);
    }
    first_fills_.push_back(fills_.size());
    carets_.push_back(walk.Next());
    return old;
  }

  // Puts the echo and the caret into the model; the window scrolls until the caret's row is
  // inside it, and cells the echo no longer covers become blank. Both lists of cells run in
  // order, so one walk through them finds the cells that changed.
  void Redraw() {
    const size_t from = changed_from_;
    changed_from_ = kUnchanged;
    std::vector<EchoFill> old;
    if (from != kUnchanged) old = LayOutFrom(from);
    for (int over = start_row_ + carets_.back().line - screen_.window_bottom; over > 0; --over) {
      ScrollWindow(screen_);
      --start_row_;
    }
    if (from != kUnchanged) {
      auto gone = old.begin();
      for (auto now = fills_.begin() + static_cast<std::ptrdiff_t>(first_fills_[from]);
           now != fills_.end(); ++now) {
        for (; gone != old.end() && gone->cell < now->cell; ++gone) Put({gone->cell});
        const bool kept = gone != old.end() && gone->cell == now->cell && gone->byte == now->byte &&
                          gone->look == now->look;
        if (gone != old.end() && gone->cell == now->cell) ++gone;
        if (!kept) Put(*now);
      }
      for (; gone != old.end(); ++gone) Put({gone->cell});
    }
    const size_t composed = SplitCharacters(composition_.text.View()).size();
    const EchoCell caret = carets_[caret_ + std::min(composition_.caret, composed)];
    screen_.caret_row = std::max(start_row_ + caret.line, screen_.window_top);
    screen_.caret_column = caret.column;
    screen_.caret_visible = true;
    screen_.caret_in_composition = Composing();
  }

  // The cursor goes behind the echo, as if the line had been printed, then one line end. What
  // the input method still composed is not part of the line.
  SjisString Finish() {
    if (Composing()) {
      composition_ = {};
      changed_from_ = std::min(changed_from_, caret_);
      Redraw();
    }
    std::string line;
    for (const std::string& character : characters_) {
      line += character;
      if (in_flow_) AppendToFlow(screen_, character);
    }
    // Only a one-row window can have scrolled the echo's last row away (its pending move
    // was made in advance); the row it left is blank, so the line end below looks the same.
    const EchoWalk& end = walks_.back();
    screen_.row = std::max(start_row_ + end.line, screen_.window_top);
    screen_.column = end.column;
    screen_.past_end = end.past_end;
    if (in_flow_) PinFlowToCursor(screen_);
    screen_.caret_visible = false;
    screen_.caret_in_composition = false;
    MakeLineEnd(console_);
    Show(console_);
    return SjisString(line);
  }

  static constexpr size_t kUnchanged = static_cast<size_t>(-1);

  Console& console_;
  Screen& screen_;
  int start_row_;                        // the echo's first row; moves up when the window scrolls
  bool in_flow_;                         // the echo continues the flow
  std::vector<std::string> characters_;  // the line, one whole character each
  size_t caret_ = 0;                     // characters in front of the caret
  size_t bytes_ = 0;
  size_t changed_from_ = 0;  // the first character the echo does not show as it is
  Composition composition_;  // what the input method composes at the caret
  // The echo as laid out: the walk in front of each character and behind the last, the
  // caret's cell in front of each and behind the last, and the cells filled, where the
  // cells of each character begin and where they end.
  std::vector<EchoWalk> walks_;
  std::vector<EchoCell> carets_;
  std::vector<EchoFill> fills_;
  std::vector<size_t> first_fills_{0};
};

// A line from a stream device, echoed as it came.
std::optional<SjisString> TakeLine(Console& console) {
  Show(console);
  for (;;) {
    const Key key = console.device->NextKey(console.model);
    switch (key.kind) {
      case Key::Kind::Line:
        PrintText(console, key.text);
        MakeLineEnd(console);
        return key.text;
      case Key::Kind::RefusedLine:
        MakeLineEnd(console);
        return std::nullopt;
      case Key::Kind::EndOfInput:
        MakeLineEnd(console);
        throw InputEnded{};
      default:
        break;
    }
  }
}

}  // namespace

std::optional<SjisString> EditLine(Console& console) {
  if (!console.device) {
    MakeLineEnd(console);
    throw InputEnded{};
  }
  if (console.device->DeliversLines()) return TakeLine(console);
  return LineEditor(console).Run();
}
