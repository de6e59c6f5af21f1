// The window front end as a user meets it: the real program in a window on a virtual X display,
// a line typed into it, and the window's pixels held against the PNG renderer's picture.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "picture/png_file.h"
#include "picture/renderer.h"
#include "platform/devices.h"
#include "support/temp_dir.h"
#include "text/literal.h"

namespace {

using namespace std::chrono_literals;

bool HaveCommand(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The standard output of a shell command.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

// A child process, ended and reaped when it goes out of scope.
class Child {
 public:
  // Runs `argv` in `folder` with `environment` added, stdin from `in`, stdout and stderr into
  // files; `keep_fd` stays open in the child.
  Child(const std::vector<std::string>& argv, const std::string& folder,
        const std::vector<std::string>& environment, const std::string& in, const std::string& out,
        const std::string& err, int keep_fd = -1) {
    pid_ = fork();
    if (pid_ != 0) return;
    if (chdir(folder.c_str()) != 0) _exit(126);
    for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
    const auto redirect = [](const std::string& path, int fd, int flags) {
      const int file = open(path.c_str(), flags, 0644);
      if (file >= 0) dup2(file, fd);
      if (file >= 0 && file != fd) close(file);
    };
    redirect(in, STDIN_FILENO, O_RDONLY);
    redirect(out, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    redirect(err, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    for (int fd = 3; fd < 256; ++fd) {
      if (fd != keep_fd) close(fd);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  ~Child() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The exit status, or nullopt when the process still runs after `limit`.
  std::optional<int> Wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!status_) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      } else if (std::chrono::steady_clock::now() >= end) {
        break;
      } else {
        std::this_thread::sleep_for(20ms);
      }
    }
    return status_;
  }
  void Terminate() {
    if (!status_) kill(pid_, SIGTERM);
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Xvfb on a display number it finds free itself and reports through a pipe.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const TempDir& dir) {
    int fds[2];
    if (pipe(fds) != 0) return;
    server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]),
                                             "-screen", "0", "1600x1000x24", "-nolisten", "tcp"},
                    dir.Path().string(), std::vector<std::string>{}, "/dev/null",
                    dir.File("xvfb.out"), dir.File("xvfb.err"), fds[1]);
    close(fds[1]);
    pollfd ready{fds[0], POLLIN, 0};
    std::string number;
    while (poll(&ready, 1, 10000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (!server_) return;
    server_->Terminate();
    server_->Wait(5s);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& Name() const { return name_; }  // empty when the server did not start
  std::string Run(const std::string& command) const {
    return Output("DISPLAY=" + name_ + " " + command + " 2>/dev/null");
  }

 private:
  std::optional<Child> server_;
  std::string name_;
};

// Where the screen lies in the window's picture, at which whole factor.
struct Placement {
  int factor = 2;
  int left = 0;
  int top = 0;
};

// The window's pixels taken back to the 640 × 400 screen placed as given: every factor × factor
// block must be one colour and everything around the screen black.
std::optional<DecodedPng> CaptureWindow(const VirtualDisplay& display, const std::string& window,
                                        const std::string& path, Placement place = {}) {
  display.Run("import -window " + window + " png:" + path);
  const auto big = ReadPng(path);
  if (!big) return std::nullopt;
  DecodedPng screen;
  screen.width = 640;
  screen.height = 400;
  screen.rgb.resize(640 * 400 * 3);
  for (int y = 0; y < big->height; ++y) {
    for (int x = 0; x < big->width; ++x) {
      const int sx = (x - place.left) / place.factor;
      const int sy = (y - place.top) / place.factor;
      const bool on_screen = x >= place.left && y >= place.top && sx < 640 && sy < 400;
      const uint32_t c = big->At(x, y);
      if (!on_screen) {
        if (c != 0) {
          ADD_FAILURE() << "the window is not black around the screen at " << x << "," << y;
          return std::nullopt;
        }
        continue;
      }
      const size_t i = (static_cast<size_t>(sy) * 640 + static_cast<size_t>(sx)) * 3;
      const uint32_t first =
          static_cast<uint32_t>(screen.rgb[i] << 16 | screen.rgb[i + 1] << 8 | screen.rgb[i + 2]);
      const bool block_start =
          (x - place.left) % place.factor == 0 && (y - place.top) % place.factor == 0;
      if (block_start) {
        screen.rgb[i] = static_cast<uint8_t>(c >> 16);
        screen.rgb[i + 1] = static_cast<uint8_t>(c >> 8);
        screen.rgb[i + 2] = static_cast<uint8_t>(c);
      } else if (first != c) {
        ADD_FAILURE() << "the window is not the screen scaled by " << place.factor << " at " << x
                      << "," << y;
        return std::nullopt;
      }
    }
  }
  const int expected_width = 640 * place.factor + 2 * place.left;
  const int expected_height = 400 * place.factor + 2 * place.top;
  if (big->width != expected_width || big->height != expected_height) {
    ADD_FAILURE() << "the window is " << big->width << "x" << big->height;
    return std::nullopt;
  }
  return screen;
}

// Cells where two pictures differ, as "row,column" (1-based), for a readable failure.
std::vector<std::string> DifferingCells(const DecodedPng& a, const DecodedPng& b, int last_row) {
  std::vector<std::string> cells;
  for (int row = 1; row <= last_row; ++row) {
    for (int column = 1; column <= 80; ++column) {
      bool differs = false;
      for (int y = 16 * (row - 1); y < 16 * row && !differs; ++y) {
        for (int x = 8 * (column - 1); x < 8 * column && !differs; ++x) {
          differs = a.At(x, y) != b.At(x, y);
        }
      }
      if (differs) cells.push_back(std::to_string(row) + "," + std::to_string(column));
    }
  }
  return cells;
}

// Waits until two pictures of the window in a row agree but for one cell, the blinking caret's.
bool WaitForStillPicture(const VirtualDisplay& display, const std::string& window,
                         const std::string& path) {
  std::optional<DecodedPng> before;
  for (int tries = 0; tries < 50; ++tries) {
    std::this_thread::sleep_for(300ms);
    auto now = CaptureWindow(display, window, path);
    if (!now) return false;
    if (before && DifferingCells(*before, *now, 25).size() <= 1) return true;
    before = std::move(now);
  }
  return false;
}

const std::string kKnowledge = std::string(PONIRUN_TEST_DATA) + "/platform/window/knowledge.dta";
const std::string kLine = "ぽにるん　すき　タピオカ　なのです？";

TEST(WindowDevice, FailsAtOnceWithoutADisplay) {
  TempDir dir;
  std::filesystem::copy_file(kKnowledge, dir.File("k.dta"));
  Child program({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", PONIRUN_BINARY, "--window",
                 "--file", "k.dta"},
                dir.Path().string(), {}, "/dev/null", dir.File("out"), dir.File("err"));
  EXPECT_EQ(program.Wait(10s), 1);
  EXPECT_NE(ReadBytes(dir.File("err")).find("display"), std::string::npos)
      << ReadBytes(dir.File("err"));
}

TEST(WindowDevice, ShowsTheScreenPixelForPixelWhileALineIsTyped) {
  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    if (!HaveCommand(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  TempDir dir;
  VirtualDisplay display(dir);
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";

  // The same dialogue in plain mode: its screenshot is taken at the farewell that the end of
  // input after the line brings.
  std::filesystem::copy_file(kKnowledge, dir.File("plain.dta"));
  WriteBytes(dir.File("plain.in"), kLine + "\n");
  Child plain({PONIRUN_BINARY, "--plain", "--seed", "1", "--file", "plain.dta", "--screenshot",
               "plain.png"},
              dir.Path().string(), {}, dir.File("plain.in"), dir.File("plain.out"),
              dir.File("plain.err"));
  ASSERT_EQ(plain.Wait(20s), 0) << ReadBytes(dir.File("plain.err"));
  const auto plain_png = ReadPng(dir.File("plain.png"));
  ASSERT_TRUE(plain_png);

  std::filesystem::copy_file(kKnowledge, dir.File("window.dta"));
  // The display libraries keep a few allocations until the process ends, which a sanitized
  // build would report as leaks.
  const std::vector<std::string> environment = {
      "DISPLAY=" + display.Name(), "SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS=detect_leaks=0"};
  Child program({PONIRUN_BINARY, "--window", "--seed", "1", "--file", "window.dta"},
                dir.Path().string(), environment, "/dev/null", dir.File("window.out"),
                dir.File("window.err"));
  std::string window = display.Run("timeout 15 xdotool search --sync --class ponirun");
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty()) << ReadBytes(dir.File("window.err"));
  const std::string geometry = display.Run("xdotool getwindowgeometry " + window);
  EXPECT_NE(geometry.find("1280x800"), std::string::npos) << geometry;

  // Keys typed while the program is busy can be read against the wrong keyboard map, since
  // xdotool maps each character it types for a moment: type into a program that waits.
  // xdotool may still lose a key on a busy machine: the line is typed again until the echo in
  // row 11 is that of the plain run, the caret's cell aside.
  const auto echo_differs = [&] {
    const auto picture = CaptureWindow(display, window, dir.File("capture.png"));
    if (!picture) return true;
    int differing = 0;
    for (const std::string& cell : DifferingCells(*picture, *plain_png, 12)) {
      differing += cell.starts_with("11,") ? 1 : 0;
    }
    return differing > 1;
  };
  // Each new try waits longer between keys, and starts once the cleared line is on the screen.
  ASSERT_TRUE(WaitForStillPicture(display, window, dir.File("capture.png")));
  bool echo_typed = false;
  for (int attempt = 0; attempt < 6 && !echo_typed; ++attempt) {
    if (attempt > 0) {
      display.Run("xdotool key ctrl+u");
      ASSERT_TRUE(WaitForStillPicture(display, window, dir.File("capture.png")));
    }
    display.Run("xdotool type --delay " + std::to_string(150 * (attempt + 1)) + " '" + kLine + "'");
    ASSERT_TRUE(WaitForStillPicture(display, window, dir.File("capture.png")));
    echo_typed = !echo_differs();
  }
  ASSERT_TRUE(echo_typed) << "xdotool did not type the line as it stands in six tries";
  display.Run("xdotool key Return");
  ASSERT_TRUE(WaitForStillPicture(display, window, dir.File("capture.png")));
  display.Run("xdotool key F12");
  std::filesystem::path saved;
  for (int tries = 0; tries < 50 && saved.empty(); ++tries) {
    std::this_thread::sleep_for(100ms);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("ponirun-") && name.ends_with(".png")) saved = entry.path();
    }
  }
  ASSERT_FALSE(saved.empty()) << "F12 saved no picture";
  std::this_thread::sleep_for(300ms);  // the file is complete
  const auto saved_png = ReadPng(saved.string());
  ASSERT_TRUE(saved_png);
  const auto captured = CaptureWindow(display, window, dir.File("capture.png"));
  ASSERT_TRUE(captured);

  // The window and the picture F12 made of the same screen agree in every cell but the caret's
  // (row 13, behind the prompt), which blinks in the window only.
  const auto differs_from_f12 = [&](const DecodedPng& picture) {
    return DifferingCells(picture, *saved_png, 25);
  };
  const std::vector<std::string> caret_cell = {"13,9"};
  const auto from_f12 = differs_from_f12(*captured);
  EXPECT_TRUE(from_f12.empty() || from_f12 == caret_cell) << testing::PrintToString(from_f12);
  // The picture, the title and the dialogue down to the reply are those of the plain run; the
  // prompt of the next turn stands in columns 7 and 8 of row 13 in both.
  EXPECT_EQ(DifferingCells(*captured, *plain_png, 12), std::vector<std::string>{});
  std::vector<std::string> prompt_row;
  for (const std::string& cell : DifferingCells(*captured, *plain_png, 13)) {
    if (cell.starts_with("13,") && std::stoi(cell.substr(3)) <= 8) prompt_row.push_back(cell);
  }
  EXPECT_EQ(prompt_row, std::vector<std::string>{});

  // While the program waits for a key the caret keeps blinking.
  bool caret_seen = false;
  bool caret_gone = false;
  for (int tries = 0; tries < 8; ++tries) {
    std::this_thread::sleep_for(200ms);
    const auto picture = CaptureWindow(display, window, dir.File("capture.png"));
    ASSERT_TRUE(picture);
    const auto cells = differs_from_f12(*picture);
    caret_seen = caret_seen || cells == caret_cell;
    caret_gone = caret_gone || cells.empty();
  }
  EXPECT_TRUE(caret_seen);
  EXPECT_TRUE(caret_gone);

  // A resized window shows the screen at the largest whole factor that fits, centred on black.
  const std::vector<std::pair<std::string, Placement>> sizes = {
      {"1400 900", {2, 60, 50}}, {"1000 700", {1, 180, 150}}, {"1300 1000", {2, 10, 100}}};
  display.Run("xdotool windowmove " + window + " 0 0");
  for (const auto& [size, place] : sizes) {
    display.Run("xdotool windowsize " + window + " " + size);
    std::this_thread::sleep_for(700ms);
    const auto picture = CaptureWindow(display, window, dir.File("capture.png"), place);
    ASSERT_TRUE(picture) << size;
    const auto cells = differs_from_f12(*picture);
    EXPECT_TRUE(cells.empty() || cells == caret_cell)
        << size << ": " << testing::PrintToString(cells);
  }

  // The farewell; when xdotool lost one of its keys the program answers the line instead and
  // asks again, so it is typed again at the new prompt.
  std::optional<int> status;
  for (int attempt = 0; attempt < 4 && !status; ++attempt) {
    if (attempt > 0) {
      ASSERT_TRUE(WaitForStillPicture(display, window, dir.File("capture.png")));
    }
    display.Run("xdotool type --delay 150 'ばいばい'");
    display.Run("xdotool key Return");
    status = program.Wait(15s);
  }
  ASSERT_EQ(status, 0) << ReadBytes(dir.File("window.err"));
  const std::string err = ReadBytes(dir.File("window.err"));
  EXPECT_NE(err.find("screenshot saved to " + saved.filename().string()), std::string::npos) << err;
}

// SDL's own events, as the keyboard and an input method send them, pushed into a window device
// of this process.
class WindowEvents : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      if (!HaveCommand(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    display_.emplace(dir_);
    ASSERT_FALSE(display_->Name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", display_->Name().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
#if defined(__SANITIZE_ADDRESS__)
    // The display libraries keep a few allocations until the process ends.
    __lsan_disable();
    leak_checks_paused_ = true;
#endif
    std::string error;
    device_ = MakeWindowDevice(2, error);
    ASSERT_TRUE(device_) << error;
    window_ = display_->Run("xdotool search --pid " + std::to_string(getpid()));
    window_ = window_.substr(0, window_.find('\n'));
    screen_.palette.fill(0x444);
  }
  void TearDown() override {
    device_.reset();
#if defined(__SANITIZE_ADDRESS__)
    if (leak_checks_paused_) __lsan_enable();
#endif
    unsetenv("DISPLAY");
    unsetenv("SDL_AUDIODRIVER");
  }

  static void Push(SDL_Event event) { SDL_PushEvent(&event); }
  static void PushText(Uint32 type, const char* utf8) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_TEXTINPUT) {
      std::snprintf(event.text.text, sizeof event.text.text, "%s", utf8);
    } else {
      std::snprintf(event.edit.text, sizeof event.edit.text, "%s", utf8);
    }
    Push(event);
  }
  static void PushKey(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    Push(event);
  }
  // The keys the device has taken after a short wait.
  std::vector<Key> KeysWaiting() {
    std::vector<Key> keys;
    while (device_->WaitForKey(screen_, std::chrono::steady_clock::now() + 200ms)) {
      keys.push_back(device_->NextKey(screen_));
    }
    return keys;
  }

  TempDir dir_;
  std::optional<VirtualDisplay> display_;
  std::unique_ptr<Device> device_;
  std::string window_;
  Screen screen_;
  bool leak_checks_paused_ = false;
};

TEST_F(WindowEvents, EditingKeysAndTextBecomeKeys) {
  PushText(SDL_TEXTINPUT, "aあ\xF0\x9F\x98\x80");  // the emoji has no CP932 form: dropped
  PushKey(SDLK_a);                                 // its character came as text already
  PushKey(SDLK_LSHIFT);
  PushKey(SDLK_BACKSPACE);
  PushKey(SDLK_LEFT);
  PushKey(SDLK_e, KMOD_LCTRL);
  PushKey(SDLK_u, KMOD_LCTRL);
  PushKey(SDLK_F1);
  PushKey(SDLK_KP_ENTER);
  const std::vector<Key> keys = KeysWaiting();
  ASSERT_EQ(keys.size(), 7u);
  EXPECT_EQ(keys[0].kind, Key::Kind::Text);
  EXPECT_EQ(keys[0].text, SjisString("a\x82\xA0"));
  const Key::Kind kinds[] = {Key::Kind::Backspace, Key::Kind::Left,  Key::Kind::End,
                             Key::Kind::ClearLine, Key::Kind::Other, Key::Kind::Enter};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(keys[i + 1].kind, kinds[i]) << i;
}

// The input method's text being composed goes to the line editor whole, with its caret and
// clause: a short one in SDL_TEXTEDITING, a long one in SDL_TEXTEDITING_EXT; meanwhile the
// editing keys are the input method's.
TEST_F(WindowEvents, ComposedTextComesWholeWithItsCaretAndClause) {
  SDL_Event edit{};
  edit.type = SDL_TEXTEDITING;
  std::snprintf(edit.edit.text, sizeof edit.edit.text, "%s", "きょうは");
  edit.edit.start = 1;
  edit.edit.length = 2;
  Push(edit);
  PushKey(SDLK_RETURN);  // while composing, Enter is the input method's
  SDL_Event long_edit{};
  long_edit.type = SDL_TEXTEDITING_EXT;
  long_edit.editExt.text = SDL_strdup("ぽにるんすきにんじんですか");  // 39 bytes
  long_edit.editExt.start = 13;
  long_edit.editExt.length = -1;
  Push(long_edit);
  PushText(SDL_TEXTINPUT, "仮名");  // committed: the composition is gone
  PushKey(SDLK_RETURN);
  const std::vector<Key> keys = KeysWaiting();
  ASSERT_EQ(keys.size(), 5u);
  EXPECT_EQ(keys[0].kind, Key::Kind::Composing);
  EXPECT_EQ(keys[0].composition.text, Sjis("きょうは"));
  EXPECT_EQ(keys[0].composition.caret, 1u);
  EXPECT_EQ(keys[0].composition.clause, 1u);
  EXPECT_EQ(keys[0].composition.clause_end, 3u);
  EXPECT_EQ(keys[1].composition.text, Sjis("ぽにるんすきにんじんですか"));
  EXPECT_EQ(keys[1].composition.caret, 13u);
  EXPECT_EQ(keys[1].composition.clause_end, 13u);
  EXPECT_EQ(keys[2].kind, Key::Kind::Composing);
  EXPECT_EQ(ByteLength(keys[2].composition.text), 0);
  EXPECT_EQ(keys[3].text, SjisString("\x89\xBC\x96\xBC"));
  EXPECT_EQ(keys[4].kind, Key::Kind::Enter);
}

// A wait outside the dialogue ends on Ctrl-C or when the window is closed (as SIGTERM closes
// it); the keys typed meanwhile stay for the next line.
TEST_F(WindowEvents, AWaitEndsOnCtrlCOrTheClosedWindowAndKeepsTheKeys) {
  const auto soon = [] { return std::chrono::steady_clock::now() + 100ms; };
  PushText(SDL_TEXTINPUT, "a");
  EXPECT_FALSE(device_->WaitForEnd(screen_, soon()));
  PushKey(SDLK_c, KMOD_LCTRL);
  PushKey(SDLK_LEFT);
  EXPECT_TRUE(device_->WaitForEnd(screen_, soon()));
  const std::vector<Key> keys = KeysWaiting();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].text, SjisString("a"));
  EXPECT_EQ(keys[1].kind, Key::Kind::Left);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_TRUE(device_->WaitForEnd(screen_, soon()));
}

TEST_F(WindowEvents, ClosingTheWindowEndsTheInputForGood) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_EQ(device_->NextKey(screen_).kind, Key::Kind::EndOfInput);
  // The farewell's pause ends at once and its key is the end again.
  EXPECT_TRUE(device_->WaitForKey(screen_, std::chrono::steady_clock::now() + 5s));
  device_->DiscardPendingKeys();
  EXPECT_EQ(device_->NextKey(screen_).kind, Key::Kind::EndOfInput);
}

}  // namespace
