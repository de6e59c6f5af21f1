// Loads the terminal device from its module, so that ncursesw and tinfo are mapped only by a
// run on the terminal.
#include <string>

#include "terminal/terminal_device.h"
#include "text/module_loader.h"
#include "text/translation.h"

std::unique_ptr<Device> MakeTerminalDevice(std::optional<AmbiguousWidth> ambiguous_width,
                                           std::string& error) {
  using OpenTerminal = Device* (*)(const std::optional<AmbiguousWidth>*, std::string*);
  const auto open = reinterpret_cast<OpenTerminal>(ModuleEntryFunction(
      {"libponirun_terminal.so", "PonirunOpenTerminal", "libncursesw.so.6", "libncursesw6"},
      _("the terminal needs ncursesw: install the package {1}"),
      _("the terminal cannot be used: {1}"), error));
  if (open == nullptr) return nullptr;
  return std::unique_ptr<Device>(open(&ambiguous_width, &error));
}
