// A build without a terminal or a window (the browser's): the command-line program then has
// only its plain device, and asking for another says so.
#include "terminal/terminal_device.h"
#include "window/window_device.h"

std::unique_ptr<Device> MakeTerminalDevice(std::string& error) {
  error = "this build has no terminal front end; use --plain";
  return nullptr;
}

std::unique_ptr<Device> MakeWindowDevice(int, std::string& error) {
  error = "this build has no window front end; use --plain";
  return nullptr;
}
