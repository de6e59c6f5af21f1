// window/virtual_display.h — a virtual X display for the window's tests: Xvfb, the windows on
// it found, read back pixel for pixel and moved through Xlib, and a keyboard map that holds every
// character a test types, so that no key has to be mapped while it is typed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "picture/png_file.h"
#include "support/temp_dir.h"

struct _XDisplay;  // Xlib's display connection, kept out of the tests' namespace with its macros

bool HaveCommand(const std::string& name);

// The standard output of a shell command.
std::string Output(const std::string& command);

// Calls `condition` until it holds or `limit` has passed; true when it held.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

// A child process, ended and reaped when it goes out of scope.
class Child {
 public:
  // Runs `argv` in `folder` with `environment` added, stdin from `in`, stdout and stderr into
  // files; `keep_fd` stays open in the child.
  Child(const std::vector<std::string>& argv, const std::string& folder,
        const std::vector<std::string>& environment, const std::string& in, const std::string& out,
        const std::string& err, int keep_fd = -1);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return pid_; }
  // The exit status, or nullopt when the process still runs after `limit`.
  std::optional<int> Wait(std::chrono::milliseconds limit);
  void Terminate();

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

using WindowId = unsigned long;  // an X window

struct WindowGeometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Xvfb with a 1600 × 1000 screen on a display number it finds free itself, and a connection to it.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const TempDir& dir);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& Name() const { return name_; }  // empty when the server did not start
  // Runs a shell command against the display; its standard output.
  std::string Run(const std::string& command) const;

  // From now on the display notes each top-level window that is shown.
  void WatchShownWindows() const;
  // The top-level windows shown since WatchShownWindows, in order.
  std::vector<WindowId> ShownWindows() const;
  // The mapped top-level window of process `pid`, 0 while it has none.
  WindowId WindowOf(pid_t pid) const;
  // Where the window stands and how large it is, nullopt when it is gone.
  std::optional<WindowGeometry> Geometry(WindowId window) const;
  // The window's pixels; nullopt when they cannot be read: the window is not mapped, is gone or
  // lies partly off the screen.
  std::optional<DecodedPng> Pixels(WindowId window) const;
  // Moves and resizes the window and waits until the server has done it.
  void Place(WindowId window, const WindowGeometry& geometry) const;
  // The keyboard goes to the window, wherever the pointer is.
  void Focus(WindowId window) const;
  // Binds each character of `utf8` that no key types yet to a key of its own, so that xdotool
  // finds it in the map and types it without changing the map meanwhile (a program reading its
  // keys later would read them through the changed map). False, with `error`, when keys run out.
  bool BindCharacters(const std::string& utf8, std::string& error) const;

 private:
  std::optional<Child> server_;
  std::string name_;
  _XDisplay* x_ = nullptr;
};
