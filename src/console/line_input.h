// console/line_input.h — reading one text item from the user.
#pragma once

#include <optional>

#include "console/console.h"
#include "text/sjis_string.h"

// Prints the prompt, lets the user type a line and returns its item; a refused line is asked
// again. At the end of input it makes a line end and throws InputEnded.
[[nodiscard]] SjisString ReadLine(Console& console, const SjisString& prompt);

// The item rules on the typed bytes: nullopt when the line is refused (anything but blanks
// after the item).
[[nodiscard]] std::optional<SjisString> TakeInputItem(const SjisString& typed);
