// The terminal device: the 80 × 25 screen drawn with ncursesw at the top left of a UTF-8
// terminal, keys read through ncurses. The terminal is given back as it was found: on the
// alternate screen the run leaves no trace, so the text rows of the last screen (the farewell
// banner, or a fatal error) are printed on the normal screen once the terminal is restored.
// Built with the key tables into the module libponirun_terminal.so, which only a run on the
// terminal loads (terminal_loader.cpp).
#include "terminal/terminal_device.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/notice.h"
#include "console/notice_row.h"
#include "picture/screenshot_name.h"
#include "terminal/terminal_colours.h"
#include "terminal/terminal_device.h"
#include "terminal/terminal_frame.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_signals.h"
#include "terminal/typed_bytes.h"
#include "terminal/width_probe.h"
#include "text/translation.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long one read waits before the signal flags are looked at again.
constexpr int kSliceMilliseconds = 50;
// The bytes read at a time while keys come faster than they are taken.
constexpr size_t kTypedBlockBytes = 4096;
// How long the rest of a key's sequence may take after its escape.
constexpr int kEscapeDelayMilliseconds = 25;

// How long the terminal may take to report where the cursor went: the terminals that answer
// do so at once, also over a slow connection; a terminal that never answers costs this once.
constexpr std::chrono::milliseconds kCursorReportLimit{1000};
// The code of a cursor report that came after the probe had stopped waiting for it.
constexpr int kLateCursorReport = KEY_MAX + 1;

bool LocaleIsUtf8() {
  std::string codeset = nl_langinfo(CODESET);
  std::transform(codeset.begin(), codeset.end(), codeset.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return codeset == "utf-8" || codeset == "utf8";
}

// A message of the locale's character set as wide characters, for the cells they take.
std::wstring WideText(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  const size_t count = std::mbstowcs(wide.data(), text.c_str(), wide.size());
  if (count == static_cast<size_t>(-1)) return std::wstring(text.begin(), text.end());
  wide.resize(count);
  return wide;
}

bool HasCapability(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<char*>(-1);
}

// The bytes that give the terminal back (attributes off, cursor shown, keypad off, normal
// screen), written by the signal handlers where ncurses cannot run.
std::string RestoreSequence() {
  static std::string sequence;
  sequence.clear();
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    if (!HasCapability(name)) continue;
    tputs(tigetstr(name), 1, [](int c) {
      sequence += static_cast<char>(c);
      return c;
    });
  }
  return sequence;
}

// Whether bytes have come from the terminal that nobody has read yet, waiting for them up to
// `timeout` milliseconds.
bool BytesWaiting(int timeout = 0) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, timeout) > 0 && (input.revents & POLLIN) != 0;
}

// Gives the terminal back and stops the process as a shell's job is stopped; returns once the
// shell has continued it (the caller draws the screen anew). False, doing nothing, when the
// run was started with SIGTSTP ignored: no shell would continue it.
bool SuspendUntilContinued() {
  struct sigaction previous {};
  sigaction(SIGTSTP, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN) return false;
  endwin();
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, nullptr);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &previous, nullptr);
  return true;
}

// Whether the terminal has hung up: reads cannot bring anything any more.
bool TerminalGone() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

class TerminalDevice final : public Device {
 public:
  TerminalDevice(SCREEN* terminal, ColourDepth depth, bool alternate_screen, AmbiguousWidth width,
                 std::string_view typed_ahead)
      : terminal_(terminal),
        depth_(depth),
        alternate_screen_(alternate_screen),
        width_(width),
        typed_(CursesKeyLookup) {
    typed_.Add(typed_ahead);
  }

  ~TerminalDevice() override {
    endwin();
    RemoveTerminalSignals();
    delscreen(terminal_);
    if (alternate_screen_) std::cout << FrameText(frame_) << std::flush;
    for (const std::string& message : messages_) SayOnStderr(message);
  }
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  void Show(Screen& screen) override { Draw(screen); }

  Key NextKey(Screen& screen) override {
    if (!KeyWaiting()) Draw(screen);
    for (;;) {
      if (!pending_.empty()) {
        const Key key = pending_.front();
        pending_.pop_front();
        return key;
      }
      bool refused = false;
      if (auto key = Take(screen, kSliceMilliseconds, refused)) {
        if (refused) Bell();
        return *key;
      }
    }
  }

  bool WaitForKey(Screen& screen, Deadline deadline) override {
    Draw(screen);
    for (;;) {
      if (!pending_.empty()) return true;
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      const int wait = static_cast<int>(std::clamp<long long>(left.count(), 0, kSliceMilliseconds));
      bool refused = false;
      if (auto key = Take(screen, wait, refused)) {
        pending_.push_back(*key);
        return true;
      }
      if (Clock::now() >= deadline) return false;
    }
  }

  bool WaitForEnd(Screen& screen, Deadline deadline) override {
    Draw(screen);
    for (;;) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      const int wait = static_cast<int>(std::clamp<long long>(left.count(), 0, kSliceMilliseconds));
      bool refused = false;
      if (auto key = Take(screen, wait, refused)) {
        if (key->kind == Key::Kind::EndOfInput) return true;
        if (refused) Bell();
        pending_.push_back(*key);
      }
      if (Clock::now() >= deadline) return false;
    }
  }

  void DiscardPendingKeys() override {
    flushinp();
    pending_.clear();
    typed_.Clear();
  }

  // In a burst of keys the bells are one, sounded when the burst is drawn.
  void Bell() override {
    if (KeyWaiting()) {
      bell_owed_ = true;
    } else {
      beep();
      bell_owed_ = false;
    }
  }

  // Keys typed during the pause are kept for the next line.
  void Pace(Screen& screen, std::chrono::milliseconds pause) override {
    const Deadline deadline = Clock::now() + pause;
    if (WaitForKey(screen, deadline)) std::this_thread::sleep_until(deadline);
  }

  bool DeliversLines() const override { return false; }

  // A wait's word is on the last row while the wait lasts.
  void Notice(const std::string& message, NoticeSpan span) override {
    if (span == NoticeSpan::Run) messages_.push_back(message);
  }

  bool KeyWaiting() override { return !pending_.empty() || !typed_.Empty() || BytesWaiting(); }

 private:
  // One key within `timeout` milliseconds, or nullopt. A character without a CP932 form comes
  // as Other with `refused` set; a resize and F12 are handled here.
  std::optional<Key> Take(Screen& screen, int timeout, bool& refused) {
    if (hung_up_ || HangupArrived()) {
      hung_up_ = true;
      return Key{Key::Kind::EndOfInput, {}};
    }
    if (TakeInterrupt()) return Key{Key::Kind::EndOfInput, {}};
    if (const auto input = TakeTyped()) return Act(screen, *input, refused);
    if (!typed_.Empty()) return std::nullopt;  // a character whose last bytes still come
    wtimeout(stdscr, timeout);
    wint_t ch = 0;
    const int status = wget_wch(stdscr, &ch);
    if (status == ERR) {
      curses_holds_nothing_ = true;
      if (TerminalGone()) hung_up_ = true;
      return hung_up_ ? std::optional(Key{Key::Kind::EndOfInput, {}}) : std::nullopt;
    }
    // After an escape ncurses may keep bytes it has read ahead: they come before any other.
    if (status == KEY_CODE_YES || ch == 0x1B) curses_holds_nothing_ = false;
    return Act(screen, DecodeTerminalKey(status, ch), refused);
  }

  // A key decoded from the bytes read in blocks. ncurses waits for the first key of a burst;
  // the rest is read here, many bytes at a time.
  std::optional<TerminalInput> TakeTyped() {
    if (!curses_holds_nothing_) return std::nullopt;
    for (;;) {
      if (auto input = typed_.Next(false)) return input;
      // Nothing whole at the front: the sequence begun waits as long as ncurses would wait.
      if (!BytesWaiting(typed_.Empty() ? 0 : kEscapeDelayMilliseconds)) break;
      char block[kTypedBlockBytes];
      const ssize_t got = read(STDIN_FILENO, block, sizeof block);
      if (got <= 0) break;
      typed_.Add(std::string_view(block, static_cast<size_t>(got)));
    }
    return typed_.Next(true);
  }

  std::optional<Key> Act(Screen& screen, const TerminalInput& input, bool& refused) {
    switch (input.action) {
      case TerminalInput::Action::Deliver:
        ForgetKeyedNotice(screen);
        return input.key;
      case TerminalInput::Action::Refuse:
        ForgetKeyedNotice(screen);
        refused = true;
        return Key{Key::Kind::Other, {}};
      case TerminalInput::Action::Resize:
        painted_.reset();
        Draw(screen);
        break;
      case TerminalInput::Action::Screenshot:
        keyed_notice_ = SaveKeyedScreenshot(screen);
        messages_.push_back(*keyed_notice_);
        Draw(screen);
        break;
      case TerminalInput::Action::Suspend:
        if (!SuspendUntilContinued()) return Key{Key::Kind::Other, {}};
        clearok(curscr, TRUE);  // the shell has written over the terminal meanwhile
        painted_.reset();
        Draw(screen);
        break;
    }
    return std::nullopt;
  }

  // What F12 said stands on the last row until the next key.
  void ForgetKeyedNotice(const Screen& screen) {
    if (!keyed_notice_) return;
    keyed_notice_.reset();
    Draw(screen);
  }

  void Draw(const Screen& model) {
    const std::unique_ptr<const Screen> noticed =
        keyed_notice_ ? std::make_unique<const Screen>(WithNoticeRow(model, *keyed_notice_))
                      : nullptr;
    const Screen& screen = noticed ? *noticed : model;
    if (bell_owed_) Bell();
    const bool graphics = depth_ == ColourDepth::Indexed || depth_ == ColourDepth::Direct;
    if (graphics) graphics_.Update(screen);
    frame_ = BuildFrame(screen, graphics ? &graphics_ : nullptr, width_);
    caret_visible_ = screen.caret_visible;
    caret_row_ = screen.caret_row;
    caret_column_ = screen.caret_column;
    Paint();
  }

  void Paint() {
    if (LINES < Screen::kRows || COLS < Screen::kColumns) {
      AskForLargerTerminal();
      return;
    }
    if (!painted_) werase(stdscr);
    for (int r = 0; r < Screen::kRows; ++r) {
      for (int c = 0; c < Screen::kColumns; ++c) {
        const FrameCell& cell = frame_[r][c];
        if (cell.cells == 0) continue;
        if (painted_ && Unchanged(r, c, cell.cells)) continue;
        PaintCell(r, c, cell);
      }
    }
    painted_ = frame_;
    curs_set(caret_visible_ ? 1 : 0);
    wmove(stdscr, caret_row_ - 1, caret_column_ - 1);
    wnoutrefresh(stdscr);
    doupdate();
  }

  bool Unchanged(int r, int c, int cells) const {
    for (int i = 0; i < cells; ++i) {
      if ((*painted_)[r][c + i] != frame_[r][c + i]) return false;
    }
    return true;
  }

  void AskForLargerTerminal() {
    painted_.reset();
    const std::wstring request =
        WideText(Filled(_("Please enlarge the terminal to 80x25 (now {1}x{2})"),
                        {std::to_string(COLS), std::to_string(LINES)}));
    werase(stdscr);
    // Centred and cut by the cells the characters take, never inside a character.
    int width = 0;
    size_t characters = 0;
    for (; characters < request.size(); ++characters) {
      const int cells = std::max(wcwidth(request[characters]), 0);
      if (width + cells > COLS) break;
      width += cells;
    }
    mvwaddnwstr(stdscr, LINES / 2, (COLS - width) / 2, request.c_str(),
                static_cast<int>(characters));
    curs_set(0);
    wnoutrefresh(stdscr);
    doupdate();
  }

  void PaintCell(int r, int c, const FrameCell& cell) {
    const int text = TextColourNumber(depth_, cell.colour);
    const bool reverse = cell.colour & 8;
    if (cell.glyph == 0) {
      // Reverse video covers the whole cell; otherwise the graphics show.
      const int fore = GraphicsColourNumber(depth_, cell.fore);
      const int back = GraphicsColourNumber(depth_, cell.back);
      if (reverse) {
        Put(r, c, L' ', Pair(text, text), A_NORMAL);
      } else if (fore == back) {
        Put(r, c, L' ', Pair(text, back), A_NORMAL);
      } else {
        Put(r, c, static_cast<wchar_t>(HalfBlockOf(width_)), Pair(fore, back), A_NORMAL);
      }
      return;
    }
    const int pair = Pair(text, GraphicsColourNumber(depth_, cell.fore));
    const attr_t reverse_attribute = reverse ? A_REVERSE : A_NORMAL;
    const attr_t blink = (cell.colour & 16) ? A_BLINK : A_NORMAL;
    Put(r, c, static_cast<wchar_t>(cell.glyph), pair, blink | reverse_attribute);
    // A glyph one column narrower than its cells: the next column is drawn on its own, so
    // whatever follows stays in its cell.
    if (cell.tail != 0) {
      Put(r, c + 1, static_cast<wchar_t>(cell.tail), pair,
          (cell.tail == U' ' ? A_NORMAL : blink) | reverse_attribute);
    }
  }

  void Put(int r, int c, wchar_t glyph, int pair, attr_t attributes) {
    const wchar_t text[2] = {glyph, L'\0'};
    cchar_t character;
    setcchar(&character, text, attributes, 0, &pair);
    mvwadd_wch(stdscr, r, c, &character);
  }

  int Pair(int foreground, int background) {
    if (depth_ == ColourDepth::None) return 0;
    return std::max(alloc_pair(foreground, background), 0);
  }

  SCREEN* terminal_;
  ColourDepth depth_;
  bool alternate_screen_;             // the terminal switches to a screen of its own while we run
  AmbiguousWidth width_;              // how the terminal draws the ambiguous characters
  bool hung_up_ = false;              // the terminal is gone; every read is the end of input
  bool bell_owed_ = false;            // a bell came in a burst of keys
  TypedBytes typed_;                  // bytes read in a block, not yet taken as keys
  bool curses_holds_nothing_ = true;  // ncurses has no byte read ahead
  GraphicsBehind graphics_;           // the picture behind the text, summed per half cell
  Frame frame_{};                     // the screen as the last Show gave it
  std::optional<Frame> painted_;  // what stdscr holds; nullopt after a resize or the size request
  bool caret_visible_ = false;
  int caret_row_ = 1;
  int caret_column_ = 1;
  std::deque<Key> pending_;                  // keys seen by WaitForKey or Pace, not yet taken
  std::vector<std::string> messages_;        // said on stderr once the terminal is given back
  std::optional<std::string> keyed_notice_;  // what F12 said, on the last row until a key
};

// Whether the terminal draws ambiguous characters wide, asked before anything is drawn: an
// upper half-block (ambiguous) printed in the top left corner, the cursor's column reported.
// The corner is drawn over with the first screen; keys typed meanwhile go to `typed_ahead`.
AmbiguousWidth DetectAmbiguousWidth(std::string& typed_ahead) {
  if (!isatty(STDOUT_FILENO) || !HasCapability("u7")) return AmbiguousWidth::Narrow;
  std::string request = tiparm(tigetstr("cup"), 0, 0);
  request += "\u2580";
  request += tigetstr("u7");
  refresh();  // what ncurses has yet to write comes first
  const WidthProbe probe =
      ProbeAmbiguousWidth(STDIN_FILENO, STDOUT_FILENO, request, kCursorReportLimit);
  clearok(curscr, TRUE);
  typed_ahead = probe.typed;
  if (!probe.answered) {
    // A report that comes later is no key: the character was printed in the first column.
    for (const char* late : {"\033[1;2R", "\033[1;3R"}) {
      define_key(late, 0);
      define_key(late, kLateCursorReport);
    }
  }
  return probe.width;
}

}  // namespace

// The entry the program looks up when it loads this module; the caller owns the device.
extern "C" __attribute__((visibility("default"))) Device* PonirunOpenTerminal(
    const std::optional<AmbiguousWidth>* ambiguous_width_in, std::string* error_out) {
  const std::optional<AmbiguousWidth> ambiguous_width = *ambiguous_width_in;
  std::string& error = *error_out;
  std::setlocale(LC_ALL, "");
  if (!LocaleIsUtf8()) {
    error =
        _("the terminal needs a UTF-8 locale (LANG=C.UTF-8, for one); --plain reads and writes "
          "lines");
    return nullptr;
  }
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) {
    error = _("standard input is not a terminal");
    return nullptr;
  }
  SCREEN* terminal = newterm(nullptr, stdout, stdin);
  if (terminal == nullptr) {
    const char* name = std::getenv("TERM");
    error = name ? Filled(_("cannot use the terminal type {1}"), {name})
                 : std::string(_("cannot use the terminal: TERM is not set"));
    return nullptr;
  }
  set_term(terminal);
  if (!HasCapability("cup")) {
    endwin();
    delscreen(terminal);
    error = _("the terminal cannot place its cursor; --plain reads and writes lines");
    return nullptr;
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  typeahead(-1);
  set_escdelay(kEscapeDelayMilliseconds);
  DefineExtraKeys();
  ColourDepth depth = ColourDepth::None;
  if (has_colors() && start_color() == OK) {
    // Every cell of the screen gets its colours; beyond it the terminal keeps its own.
    use_default_colors();
    depth = ChooseColourDepth(COLORS);
  }
  InstallTerminalSignals(modes, RestoreSequence());
  std::string typed_ahead;
  const AmbiguousWidth width =
      ambiguous_width ? *ambiguous_width : DetectAmbiguousWidth(typed_ahead);
  return new TerminalDevice(terminal, depth, HasCapability("smcup"), width, typed_ahead);
}
