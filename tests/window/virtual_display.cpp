/*
 * Runs programs as child processes and drives a virtual X server for window tests. A Child forks,
 * sends its three standard streams to files and replaces itself with the command. VirtualDisplay
 * starts Xvfb as such a Child, learns the display number through a pipe and opens an Xlib
 * connection, which its window, focus and keyboard methods all share and need to be open. Shell
 * commands reach the same server through DISPLAY instead.
 */
#include "window/virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>

using namespace std::chrono_literals;

bool HaveCommand(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

// The condition is tested before the clock, so even a limit of zero tests it once.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(10ms);
  }
}

Child::Child(const std::vector<std::string>& argv, const std::string& folder,
             const std::vector<std::string>& environment, const std::string& in,
             const std::string& out, const std::string& err, int keep_fd) {
  // The parent leaves the constructor at once. The child never returns from it: it ends in execvp
  // or in _exit, which skips the exit handlers and stdio buffers copied from the parent. Status
  // 126 means the folder could not be entered, 127 that the command could not be started.
  pid_ = fork();
  if (pid_ != 0) return;
  if (chdir(folder.c_str()) != 0) _exit(126);
  // putenv keeps the pointer instead of copying the text; the strings live until execvp takes over
  // the environment.
  for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
  const auto redirect = [](const std::string& path, int fd, int flags) {
    const int file = open(path.c_str(), flags, 0644);
    if (file >= 0) dup2(file, fd);
    if (file >= 0 && file != fd) close(file);
  };
  // These opens come after chdir, so relative paths are looked up in the new folder.
  redirect(in, STDIN_FILENO, O_RDONLY);
  redirect(out, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
  redirect(err, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
  // Inherited descriptors are closed so that the program does not hold the test's pipes open.
  // keep_fd is the one it is meant to use.
  for (int fd = 3; fd < 256; ++fd) {
    if (fd != keep_fd) close(fd);
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

Child::~Child() {
  // Once status_ is set the process has been reaped and its pid may belong to another, so it must
  // not be signalled. Otherwise the kill is followed by a wait, which leaves no zombie.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

// Polls without blocking and stores the status when the child is reaped. A death by signal is
// reported as 128 plus its number, so SIGKILL (9) gives 137. If the limit passes first, the result
// is empty and the child runs on.
std::optional<int> Child::Wait(std::chrono::milliseconds limit) {
  WaitUntil(
      [&] {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
      },
      limit);
  return status_;
}

void Child::Terminate() {
  if (!status_) kill(pid_, SIGTERM);
}

namespace {

// A request on a window that is gone or unmapped fails with an X error; by default Xlib ends
// the process on one, and here it is an answer ("not yet", "no longer").
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The code points of UTF-8 text, decoded by the plain rule.
std::vector<char32_t> CodePoints(const std::string& utf8) {
  std::vector<char32_t> points;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte. For "あ" (E3 81 82) the length is 3 and the
    // mask 0x0F, leaving 3; the two bytes behind it make that 0xC1 and then 0x3042.
    char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + static_cast<size_t>(k) < utf8.size(); ++k) {
      point = point << 6 | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
    }
    points.push_back(point);
    i += static_cast<size_t>(length);
  }
  return points;
}

// The keysym of a character as xdotool looks it up: Latin-1 as itself, the rest as U+ keysyms.
KeySym KeysymOf(char32_t point) { return point < 0x100 ? point : 0x1000000 | point; }

}  // namespace

// Any failure on the way returns early and leaves x_ null and name_ empty.
VirtualDisplay::VirtualDisplay(const TempDir& dir) {
  int fds[2];
  if (pipe(fds) != 0) return;
  server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen",
                                           "0", "1600x1000x24", "-nolisten", "tcp"},
                  dir.Path().string(), std::vector<std::string>{}, "/dev/null",
                  dir.File("xvfb.out"), dir.File("xvfb.err"), fds[1]);
  // With the parent's copy of the write end closed, a server that dies brings an end of file here
  // instead of a wait for the full time limit.
  close(fds[1]);
  // The server writes its number once it takes connections.
  pollfd ready{fds[0], POLLIN, 0};
  std::string number;
  // The limit of 60 seconds holds for each byte, not for the whole number.
  while (poll(&ready, 1, 60000) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) return;
  // The handler is process-wide and replaces Xlib's default before any request is made on a
  // window.
  XSetErrorHandler(IgnoreXError);
  x_ = XOpenDisplay((":" + number).c_str());
  if (x_ != nullptr) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
  // The connection is closed while the server still runs, since Xlib treats a lost server as a
  // fatal error. A server that outlasts the 30 seconds is killed by Child's destructor.
  if (x_ != nullptr) XCloseDisplay(x_);
  if (!server_) return;
  server_->Terminate();
  server_->Wait(30s);
}

std::string VirtualDisplay::Run(const std::string& command) const {
  // The DISPLAY setting applies to the first simple command only, so in a pipeline the later ones
  // do not get it.
  return Output("DISPLAY=" + name_ + " " + command + " 2>/dev/null");
}

void VirtualDisplay::WatchShownWindows() const {
  // Asks for events about the root's direct children. Windows mapped before this call are not
  // reported; the XSync makes sure the server has the request on return.
  XSelectInput(x_, DefaultRootWindow(x_), SubstructureNotifyMask);
  XSync(x_, False);
}

std::vector<WindowId> VirtualDisplay::ShownWindows() const {
  // XSync brings in the events sent so far, and XCheckMaskEvent takes them off the queue without
  // blocking. Each call therefore reports only windows mapped since the last one, including those
  // that have closed again.
  XSync(x_, False);
  std::vector<WindowId> shown;
  XEvent event;
  for (long mask = SubstructureNotifyMask; XCheckMaskEvent(x_, mask, &event);) {
    if (event.type == MapNotify) shown.push_back(event.xmap.window);
  }
  return shown;
}

// Looks only at direct children of the root and returns the first viewable one whose _NET_WM_PID
// matches, or 0 if there is none.
WindowId VirtualDisplay::WindowOf(pid_t pid) const {
  const Atom pid_atom = XInternAtom(x_, "_NET_WM_PID", False);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count)) return 0;
  WindowId found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x_, children[i], &attributes)) continue;
    if (attributes.map_state != IsViewable) continue;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(x_, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &value) == Success &&
        value != nullptr) {
      // Xlib hands out 32-bit property items as longs, even where a long has 64 bits, hence the
      // unsigned long.
      if (format == 32 && items == 1 && *reinterpret_cast<unsigned long*>(value) == unsigned(pid)) {
        found = children[i];
      }
      XFree(value);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

std::optional<WindowGeometry> VirtualDisplay::Geometry(WindowId window) const {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x_, window, &attributes)) return std::nullopt;
  Window child = 0;
  int x = 0;
  int y = 0;
  // The attributes give a position relative to the parent, so the window's own origin is
  // translated to root coordinates.
  if (!XTranslateCoordinates(x_, window, DefaultRootWindow(x_), 0, 0, &x, &y, &child)) {
    return std::nullopt;
  }
  return WindowGeometry{x, y, attributes.width, attributes.height};
}

std::optional<DecodedPng> VirtualDisplay::Pixels(WindowId window) const {
  XWindowAttributes attributes;
  // XGetImage fails on a window that is not viewable, so the state is checked first.
  if (!XGetWindowAttributes(x_, window, &attributes) || attributes.map_state != IsViewable) {
    return std::nullopt;
  }
  XImage* image = XGetImage(x_, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  // The channels as the visual's masks place them; every test display is 24 bits deep.
  struct Channel {
    unsigned long mask;
    int shift = 0;
  };
  Channel channels[] = {{image->red_mask}, {image->green_mask}, {image->blue_mask}};
  for (Channel& channel : channels) {
    // Moves each mask down to bit 0 and counts the steps. A green mask of 0xFF00 becomes 0xFF with
    // shift 8, so pixel 0x123456 yields 0x34.
    while (channel.mask != 0 && (channel.mask & 1) == 0) {
      channel.mask >>= 1;
      ++channel.shift;
    }
  }
  DecodedPng picture;
  picture.width = image->width;
  picture.height = image->height;
  picture.rgb.resize(static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 3);
  uint8_t* out = picture.rgb.data();
  // Pixels of 32 bits are read in place: a picture a window large is a million of them.
  const bool words = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  for (int y = 0; y < image->height; ++y) {
    // Rows start bytes_per_line apart, which may include padding; the output has exactly three
    // bytes per pixel and none.
    const auto* row = reinterpret_cast<const unsigned char*>(image->data) +
                      static_cast<size_t>(y) * static_cast<size_t>(image->bytes_per_line);
    for (int x = 0; x < image->width; ++x) {
      const unsigned char* p = row + 4 * static_cast<size_t>(x);
      const unsigned long pixel =
          words ? static_cast<unsigned long>(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24)
                : XGetPixel(image, x, y);
      for (const Channel& channel : channels) {
        *out++ = static_cast<uint8_t>(pixel >> channel.shift & channel.mask);
      }
    }
  }
  XDestroyImage(image);
  return picture;
}

void VirtualDisplay::Place(WindowId window, const WindowGeometry& geometry) const {
  XMoveResizeWindow(x_, window, geometry.x, geometry.y, static_cast<unsigned>(geometry.width),
                    static_cast<unsigned>(geometry.height));
  // Waits until the server has handled the request, not until the program has redrawn. False keeps
  // queued events for ShownWindows.
  XSync(x_, False);
}

void VirtualDisplay::Focus(WindowId window) const {
  // The window must be viewable; otherwise the server refuses, the error is ignored and the focus
  // stays where it was.
  XSetInputFocus(x_, window, RevertToPointerRoot, CurrentTime);
  XSync(x_, False);
}

// Gives each character that no key produces a key of its own, taken from the keycodes without any
// symbol. On failure, characters bound before the failing one stay bound.
bool VirtualDisplay::BindCharacters(const std::string& utf8, std::string& error) const {
  int first = 0;
  int last = 0;
  XDisplayKeycodes(x_, &first, &last);
  int per_key = 0;
  KeySym* map = XGetKeyboardMapping(x_, static_cast<KeyCode>(first), last - first + 1, &per_key);
  if (map == nullptr) {
    error = "the keyboard map cannot be read";
    return false;
  }
  std::set<KeySym> mapped;
  std::vector<int> free_keys;
  for (int key = first; key <= last; ++key) {
    bool empty = true;
    for (int level = 0; level < per_key; ++level) {
      // The map is one flat array with per_key entries for each keycode, counted from first.
      const KeySym sym = map[(key - first) * per_key + level];
      if (sym != NoSymbol) mapped.insert(sym);
      empty = empty && sym == NoSymbol;
    }
    if (empty) free_keys.push_back(key);
  }
  XFree(map);
  for (const char32_t point : CodePoints(utf8)) {
    const KeySym sym = KeysymOf(point);
    if (mapped.count(sym)) continue;
    if (free_keys.empty()) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(point));
      error = std::string("no free key left for ") + name;
      return false;
    }
    // The character on every level of its key: no modifier changes it.
    std::vector<KeySym> levels(static_cast<size_t>(per_key), sym);
    XChangeKeyboardMapping(x_, free_keys.back(), per_key, levels.data(), 1);
    free_keys.pop_back();
    // Recorded so that a character repeated in the text uses up only one free key.
    mapped.insert(sym);
  }
  XSync(x_, False);
  return true;
}
