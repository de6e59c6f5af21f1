// console/outside_wait.h — waiting for something outside the run, such as a knowledge file
// that another program holds, with the user told so.
#pragma once

#include <functional>
#include <string_view>

#include "console/console.h"

// Asks `ready` until it says true. A wait of more than a moment is told on the screen's last
// row, `notice` (UTF-8) in reverse video, taken away again once `ready` holds; a stream device
// writes it on its error stream. Keys typed meanwhile stay for the next line; the end of input
// (Ctrl-C, a hang-up, a closed window) ends the wait with InputEnded, as at a prompt.
void WaitOutside(Console& console, std::string_view notice, const std::function<bool()>& ready);
