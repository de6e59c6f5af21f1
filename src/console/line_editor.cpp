#include "console/line_editor.h"

#include <algorithm>
#include <compare>
#include <set>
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

// A filled cell of the echo.
struct EchoFill {
  EchoCell cell;
  unsigned char byte = ' ';
  Look look = Look::Typed;
};

// Where the characters of a line go when they are printed from the echo's start.
struct EchoLayout {
  std::vector<EchoCell> carets;  // the caret's cell in front of each character, then at the end
  std::vector<EchoFill> fills;   // every filled cell
  EchoCell end;                  // the cursor after the whole line
  bool end_past_end = false;
};

EchoLayout LayOut(const std::vector<EchoCharacter>& characters, int start_column,
                  bool start_past_end) {
  EchoLayout layout;
  int line = 0;
  int column = start_column;
  bool past_end = start_past_end;
  const auto where_next = [&] { return past_end ? EchoCell{line + 1, 1} : EchoCell{line, column}; };
  for (const auto& [character, look] : characters) {
    switch (EffectOf(character)) {
      case CharacterEffect::LineEnd:
        layout.carets.push_back(where_next());
        ++line;
        column = 1;
        past_end = false;
        break;
      case CharacterEffect::Bell:
        layout.carets.push_back(where_next());
        break;
      case CharacterEffect::Shown: {
        const int width = static_cast<int>(character.size());
        if (NeedsMoveOn(column, past_end, width)) {
          ++line;
          column = 1;
          past_end = false;
        }
        layout.carets.push_back({line, column});
        for (int i = 0; i < width; ++i) {
          layout.fills.push_back({{line, column + i},
                                  static_cast<unsigned char>(character[static_cast<size_t>(i)]),
                                  look});
        }
        MovePast(column, past_end, width);
        break;
      }
    }
  }
  layout.carets.push_back(where_next());
  layout.end = {line, column};
  layout.end_past_end = past_end;
  return layout;
}

// Typing and editing one line on a device that delivers single keys. The echo is laid out
// afresh after every key, so insertions and deletions in the middle rewrap what follows. The
// text the input method composes stands at the caret and pushes the rest of the line on, as
// typed text would; only what it commits counts towards the limit.
class LineEditor {
 public:
  explicit LineEditor(Console& console)
      : console_(console),
        screen_(console.model),
        start_row_(screen_.row),
        start_column_(screen_.column),
        start_past_end_(screen_.past_end),
        in_flow_(AtFlowPosition(screen_)) {}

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
          break;
        case Key::Kind::Composing:
          changed = key.composition != composition_;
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
    for (const std::string_view character : SplitCharacters(text)) {
      characters_.insert(characters_.begin() + static_cast<std::ptrdiff_t>(caret_++),
                         std::string(character));
    }
    bytes_ += text.size();
    return true;
  }

  void Erase(size_t index) {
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

  // The line as it shows: the typed characters with the composition at the caret.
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

  size_t ComposedLength() const { return SplitCharacters(composition_.text.View()).size(); }

  // Puts the echo and the caret into the model; the window scrolls until the caret's row is
  // inside it, and cells the echo no longer covers become blank.
  void Redraw() {
    layout_ = LayOut(Shown(), start_column_, start_past_end_);
    for (int over = start_row_ + layout_.carets.back().line - screen_.window_bottom; over > 0;
         --over) {
      ScrollWindow(screen_);
      --start_row_;
    }
    std::set<EchoCell> covered;
    for (const EchoFill& fill : layout_.fills) {
      Put(fill);
      covered.insert(fill.cell);
    }
    for (const EchoCell& cell : covered_) {
      if (!covered.contains(cell)) Put({cell});
    }
    covered_ = std::move(covered);
    const bool composing = ByteLength(composition_.text) > 0;
    const size_t caret = caret_ + (composing ? std::min(composition_.caret, ComposedLength()) : 0);
    const EchoCell cell = layout_.carets[caret];
    screen_.caret_row = std::max(start_row_ + cell.line, screen_.window_top);
    screen_.caret_column = cell.column;
    screen_.caret_visible = true;
    screen_.caret_in_composition = composing;
  }

  // The cursor goes behind the echo, as if the line had been printed, then one line end. What
  // the input method still composed is not part of the line.
  SjisString Finish() {
    if (ByteLength(composition_.text) > 0) {
      composition_ = {};
      Redraw();
    }
    std::string line;
    for (const std::string& character : characters_) {
      line += character;
      if (in_flow_) AppendToFlow(screen_, character);
    }
    // Only a one-row window can have scrolled the echo's last row away (its pending move
    // was made in advance); the row it left is blank, so the line end below looks the same.
    screen_.row = std::max(start_row_ + layout_.end.line, screen_.window_top);
    screen_.column = layout_.end.column;
    screen_.past_end = layout_.end_past_end;
    if (in_flow_) PinFlowToCursor(screen_);
    screen_.caret_visible = false;
    screen_.caret_in_composition = false;
    MakeLineEnd(console_);
    Show(console_);
    return SjisString(line);
  }

  Console& console_;
  Screen& screen_;
  int start_row_;  // the echo's first row; moves up when the window scrolls
  int start_column_;
  bool start_past_end_;
  bool in_flow_;                         // the echo continues the flow
  std::vector<std::string> characters_;  // the line, one whole character each
  size_t caret_ = 0;                     // characters in front of the caret
  size_t bytes_ = 0;
  Composition composition_;  // what the input method composes at the caret
  EchoLayout layout_;
  std::set<EchoCell> covered_;  // cells the echo fills now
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
