// console/device.h — the one seam between the console model and a real device.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "console/screen.h"
#include "text/sjis_string.h"

using Deadline = std::chrono::steady_clock::time_point;

// How long a word about the run (not the dialogue) holds, which decides where a device says it.
enum class NoticeSpan {
  Run,   // for the rest of the run: on stderr
  Wait,  // while a wait lasts, which the screen's last row shows meanwhile: only a device that
         // shows no screen says it, on stderr
};

// What the input method is composing at the caret: shown inside the line, not yet typed.
struct Composition {
  SjisString text;        // CP932; a character without a CP932 form shows as 〓
  size_t caret = 0;       // characters of `text` in front of the input method's caret
  size_t clause = 0;      // the first character of the clause being converted
  size_t clause_end = 0;  // the character after it; no clause when equal to `clause`
  friend bool operator==(const Composition&, const Composition&) = default;
};

// What a device delivers: single keys from a keyboard, or whole lines from a stream.
struct Key {
  enum class Kind {
    Text,  // typed or pasted characters, CP932 bytes in `text`
    Enter,
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    ClearLine,    // Ctrl-U
    EndOfInput,   // Ctrl-C, SIGHUP, closed window, end of a stream
    EndOrDelete,  // Ctrl-D: the end of input on an empty line, else Delete
    Line,         // a whole line from a stream device, CP932 bytes in `text`, at most 255
    RefusedLine,  // a stream line with invalid UTF-8 or a character without a CP932 form
    Other,        // any other key (it ends a pause)
    Composing,    // the input method's text being composed changed: `composition`
  };
  Key(Kind kind = Kind::Other, SjisString text = {}, Composition composition = {})
      : kind(kind), text(std::move(text)), composition(std::move(composition)) {}
  Kind kind;
  SjisString text;
  Composition composition;
};

class Device {
 public:
  virtual ~Device() = default;
  // Draw what changed since the last call.
  virtual void Show(Screen& screen) = 0;
  // The next key; blocks until one comes. A stream device gives a Line or EndOfInput.
  virtual Key NextKey(Screen& screen) = 0;
  // Waits until a key is waiting or the deadline passes; true when a key is waiting. A stream
  // device does not wait and says false.
  virtual bool WaitForKey(Screen& screen, Deadline deadline) = 0;
  // Waits until the deadline, drawing meanwhile; true as soon as the user asks to end the run
  // (Ctrl-C, a hang-up, a closed window). Other keys stay for the next line. A stream device
  // only waits and says false.
  virtual bool WaitForEnd(Screen& screen, Deadline deadline) = 0;
  virtual void DiscardPendingKeys() = 0;
  virtual void Bell() = 0;
  // A pause of the title animation; a stream device does not pause.
  virtual void Pace(Screen& screen, std::chrono::milliseconds pause) = 0;
  // Whether keys arrive one by one (the line editor runs) or as whole lines.
  virtual bool DeliversLines() const = 0;
  // Whether NextKey has a key to give at once, as in the middle of a paste: the line editor
  // takes the whole burst before it draws. A device that cannot tell says false.
  virtual bool KeyWaiting() { return false; }
  // Whether the device shows the graphics plane; one that does not is spared its drawing
  // unless a screenshot will be taken.
  virtual bool ShowsPicture() const { return true; }
  // A word about the run (UTF-8), the one channel for them: said on stderr as its span asks, by
  // a device that holds the terminal's screen once it has given the screen back.
  virtual void Notice(const std::string& message, NoticeSpan span);
};
