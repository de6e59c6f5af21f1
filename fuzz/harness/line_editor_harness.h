// fuzz/harness/line_editor_harness.h — typing and editing lines key by key.
//
// The input is a script of keys: a byte from 0xF0 on is an editing key (below), any other byte
// is a Text key of that byte, and 0xFE and 0xFF make one Text key of the two or three bytes
// behind them (a character or a paste). The first byte places the cursor in a column of the
// window's bottom row. Lines are edited until the script ends; every line holds at most 255
// bytes, and the cursor, the caret and the flow never leave the window. The script runs twice,
// key by key and as one burst of keys (a paste): both give the same lines and the same screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../../tests/support/scripted_device.h"
#include "console/line_editor.h"
#include "console/text_plane.h"
#include "fuzz_support.h"

namespace fuzz {

inline std::string CursorFindings(const Screen& s) {
  const auto inside = [&s](int row, int column) {
    return row >= s.window_top && row <= s.window_bottom && column >= 1 &&
           column <= Screen::kColumns;
  };
  if (!inside(s.row, s.column)) return "the cursor left the window";
  if (s.caret_visible && !inside(s.caret_row, s.caret_column)) return "the caret left the window";
  return {};
}

// What editing by a script came to.
struct Edited {
  std::string finding;
  std::vector<std::optional<SjisString>> lines;
  decltype(Screen::cells) cells{};  // the text plane at the end
  int row = 0;                      // and the cursor
  int column = 0;
};

inline Edited Edit(std::string_view script, bool burst) {
  static constexpr Key::Kind kEditingKeys[] = {
      Key::Kind::Enter, Key::Kind::Backspace,   Key::Kind::Delete, Key::Kind::Left,
      Key::Kind::Right, Key::Kind::Home,        Key::Kind::End,    Key::Kind::ClearLine,
      Key::Kind::Other, Key::Kind::EndOrDelete, Key::Kind::Enter,  Key::Kind::Backspace,
      Key::Kind::Left,  Key::Kind::RefusedLine};
  ScriptedDevice device(ScriptedDevice::Delivery::Keys);
  const auto add_keys = [&] {
    for (size_t i = 1; i < script.size(); ++i) {
      const auto byte = static_cast<unsigned char>(script[i]);
      if (byte < 0xF0) {
        device.Add(Key{Key::Kind::Text, SjisString(script.substr(i, 1))});
      } else if (byte >= 0xFE) {
        const size_t length = byte == 0xFE ? 2 : 3;
        device.Add(Key{Key::Kind::Text, SjisString(script.substr(i + 1, length))});
        i += length;
      } else {
        device.Press(kEditingKeys[byte - 0xF0]);
      }
    }
  };
  if (burst) {
    device.Burst(add_keys);
  } else {
    add_keys();
  }
  Edited edited;
  Console console;
  console.device = &device;
  SetTextWindow(console, 7, 22);
  MoveCursor(console, 22, static_cast<unsigned char>(script[0]) % Screen::kColumns + 1);
  try {
    for (;;) {
      edited.lines.push_back(EditLine(console));
      if (edited.lines.back() && ByteLength(*edited.lines.back()) > 255) {
        edited.finding = "a line of more than 255 bytes";
        return edited;
      }
      edited.finding = CursorFindings(console.model);
      if (!edited.finding.empty()) return edited;
    }
  } catch (const InputEnded&) {
  }
  edited.finding = CursorFindings(console.model);
  edited.cells = console.model.cells;
  edited.row = console.model.row;
  edited.column = console.model.column;
  return edited;
}

inline std::string EditFindings(std::string_view script) {
  if (script.empty()) return {};
  const Edited key_by_key = Edit(script, false);
  if (!key_by_key.finding.empty()) return key_by_key.finding;
  const Edited burst = Edit(script, true);
  if (!burst.finding.empty()) return burst.finding;
  if (burst.lines != key_by_key.lines) return "a burst of keys gave other lines";
  if (burst.cells != key_by_key.cells || burst.row != key_by_key.row ||
      burst.column != key_by_key.column) {
    return "a burst of keys left another screen";
  }
  return {};
}

// An empty result when editing by the key script behaves; else the finding.
inline std::string CheckLineEditor(std::string_view script) {
  return Verdict([&] { return EditFindings(script); });
}

}  // namespace fuzz
