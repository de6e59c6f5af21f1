// console/notice.h — a word about the run itself (not the dialogue) for stderr.
#pragma once

#include <string>

#include "console/console.h"

// Says "ponirun: <message>" on stderr, at once.
void SayOnStderr(const std::string& message);
// Says "ponirun: <message>" on stderr: at once, or, while the device holds the terminal's
// screen, once it has given the screen back, so that nothing is written over it.
void Notice(Console& console, const std::string& message);
