// terminal/terminal_keys.h — the keys ncurses reads, as the keys of a device.
#pragma once

#include <curses.h>

#include "console/device.h"

// What one key read with get_wch asks of the terminal device.
struct TerminalInput {
  enum class Action {
    Deliver,     // hand `key` to the console
    Refuse,      // a character without a CP932 form: beep, insert nothing (it still ends a pause)
    Resize,      // the terminal changed its size: draw anew
    Screenshot,  // F12: keep the screen as a PNG picture
    Suspend,     // Ctrl-Z: give the terminal back and stop until the shell continues the run
  };
  Action action = Action::Deliver;
  Key key;
};

// `status` is get_wch's result (OK for a character, KEY_CODE_YES for a key code) and `ch`
// the character or key code it read.
TerminalInput DecodeTerminalKey(int status, wint_t ch);

// Teaches ncurses the Home and End sequences of terminals whose description lacks them.
void DefineExtraKeys();
