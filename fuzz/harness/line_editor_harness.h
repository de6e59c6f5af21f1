// fuzz/harness/line_editor_harness.h — typing and editing lines key by key.
//
// The input is a script of keys: a byte from 0xF0 on is an editing key (below), any other byte
// is a Text key of that byte, and 0xFE and 0xFF make one Text key of the two or three bytes
// behind them (a character or a paste). The first byte places the cursor in a column of the
// window's bottom row. Lines are edited until the script ends; every line holds at most 255
// bytes, and the cursor, the caret and the flow never leave the window.
#pragma once

#include <string>
#include <string_view>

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

inline std::string EditFindings(std::string_view script) {
  if (script.empty()) return {};
  static constexpr Key::Kind kEditingKeys[] = {
      Key::Kind::Enter, Key::Kind::Backspace,   Key::Kind::Delete, Key::Kind::Left,
      Key::Kind::Right, Key::Kind::Home,        Key::Kind::End,    Key::Kind::ClearLine,
      Key::Kind::Other, Key::Kind::EndOrDelete, Key::Kind::Enter,  Key::Kind::Backspace,
      Key::Kind::Left,  Key::Kind::RefusedLine};
  ScriptedDevice device(ScriptedDevice::Delivery::Keys);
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
  Console console;
  console.device = &device;
  SetTextWindow(console, 7, 22);
  MoveCursor(console, 22, static_cast<unsigned char>(script[0]) % Screen::kColumns + 1);
  try {
    for (;;) {
      const std::optional<SjisString> line = EditLine(console);
      if (line && ByteLength(*line) > 255) return "a line of more than 255 bytes";
      if (std::string finding = CursorFindings(console.model); !finding.empty()) return finding;
    }
  } catch (const InputEnded&) {
  }
  return CursorFindings(console.model);
}

// An empty result when editing by the key script behaves; else the finding.
inline std::string CheckLineEditor(std::string_view script) {
  return Verdict([&] { return EditFindings(script); });
}

}  // namespace fuzz
