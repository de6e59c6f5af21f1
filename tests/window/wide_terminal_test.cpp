// The terminal front end in xterm under Xvfb, once as xterm is by default and once drawing the
// characters of ambiguous width two columns wide (-cjk_width). xterm prints what its screen
// holds (the escape sequence ESC [ i to its printer command), one character per cell, so the
// test reads the screen as the terminal itself has it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cuchar>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/failure_evidence.h"
#include "support/process_state.h"
#include "support/temp_dir.h"
#include "terminal/ambiguous_width.h"
#include "text/utf8.h"
#include "window/virtual_display.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 60s;
// What xterm prints for the second cell of a character two columns wide.
constexpr char32_t kSecondCell = U'\uFFFF';

// UTF-8 text as code points; the process's locale is C.UTF-8.
std::u32string CodePoints(const std::string& text) {
  std::u32string out;
  std::mbstate_t state{};
  for (size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const size_t length = std::mbrtoc32(&c, text.data() + at, text.size() - at, &state);
    if (length == 0 || length > text.size() - at) {  // a NUL, or bytes that are not UTF-8
      out += U'\uFFFD';
      state = {};
      ++at;
      continue;
    }
    out += c;
    at += length;
  }
  return out;
}

// The program in an xterm of 80 × 25 with 256 colours on `display`, a fresh user's knowledge
// file, a fixed seed.
class XtermRun {
 public:
  XtermRun(const VirtualDisplay& display, const TempDir& dir, const std::string& name,
           bool cjk_width)
      : dir_(dir), name_(name) {
    std::vector<std::string> argv = {"xterm"};
    if (cjk_width) argv.push_back("-cjk_width");
    const std::string printed = dir.File(name + ".printed");
    for (const std::string& option : std::vector<std::string>{
             "-geometry", "80x25", "-tn", "xterm-256color", "-xrm",
             "XTerm*printerCommand: cat > '" + printed + ".part' && mv '" + printed + ".part' '" +
                 printed + "'",
             "-xrm", "XTerm*printAttributes: 0", "-e", "/bin/sh", "-c",
             "echo $$ > \"$1\"; tty > \"$2\"; exec \"$3\" --file \"$4\" --seed 1", "sh",
             dir.File(name + ".pid"), dir.File(name + ".tty"), PONIRUN_BINARY,
             dir.File(name + ".dta")}) {
      argv.push_back(option);
    }
    xterm_.emplace(
        argv, dir.Path().string(),
        std::vector<std::string>{"DISPLAY=" + display.Name(), "LANG=C.UTF-8", "LC_ALL=C.UTF-8"},
        "/dev/null", dir.File(name + ".out"), dir.File(name + ".err"));
  }

  // Waits until the program waits for a key with the screen `shown` holds, and gives the screen
  // as xterm has it then: its rows, one character per cell.
  std::vector<std::u32string> ScreenOnceIdle(bool (*shown)(const std::u32string& screen)) {
    std::vector<std::u32string> rows;
    const bool idle = WaitUntil(
        [&] {
          const pid_t program = std::atoi(ReadBytes(dir_.File(name_ + ".pid")).c_str());
          if (!SleepsWaitingForInput(program)) return false;
          // All the program has written lies before the request: it sleeps outside write().
          rows = Print();
          std::u32string screen;
          for (const auto& row : rows) screen += row + U'\n';
          return shown(screen);
        },
        kPatience);
    EXPECT_TRUE(idle) << name_ << ": the screen never came";
    return rows;
  }

  std::string PrintedText() const { return ReadBytes(dir_.File(name_ + ".printed")); }

 private:
  // Asks xterm to print its screen and reads what it printed.
  std::vector<std::u32string> Print() {
    std::string tty = ReadBytes(dir_.File(name_ + ".tty"));
    tty.erase(tty.find_last_not_of('\n') + 1);
    const std::string printed = dir_.File(name_ + ".printed");
    std::filesystem::remove(printed);
    const int fd = open(tty.c_str(), O_WRONLY | O_NOCTTY);
    if (fd < 0) return {};
    const bool asked = write(fd, "\033[i", 3) == 3;
    close(fd);
    if (!asked || !WaitUntil([&] { return std::filesystem::exists(printed); }, kPatience))
      return {};
    std::vector<std::u32string> rows;
    const std::string text = ReadBytes(printed);
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      rows.push_back(CodePoints(text.substr(start, end - start)));
      start = end + 1;
    }
    return rows;
  }

  const TempDir& dir_;
  std::string name_;
  std::optional<Child> xterm_;
};

// The greeting of a fresh start asks the name, and the next row waits for it behind "＞".
bool AsksTheName(const std::u32string& screen) {
  std::u32string text;
  for (const char32_t c : screen) {
    if (c != kSecondCell) text += c;
  }
  const size_t question = text.find(U"なん　てーの？");
  if (question == std::u32string::npos) return false;
  const size_t next_row = text.find(U'\n', question);
  return next_row != std::u32string::npos &&
         text.substr(next_row + 1, text.find(U'\n', next_row + 1) - next_row).find(U"＞") !=
             std::u32string::npos;
}

// The rows with the picture's half-blocks taken for blanks and no blanks at their ends: the
// text where it stands, cell by cell.
std::vector<std::u32string> TextCells(std::vector<std::u32string> rows) {
  for (std::u32string& row : rows) {
    std::replace(row.begin(), row.end(), U'\u2580', U' ');
    std::replace(row.begin(), row.end(), U'\u2590', U' ');
    row.erase(row.find_last_not_of(U' ') + 1);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

std::string Utf8Rows(const std::vector<std::u32string>& rows) {
  std::string text = "\n";
  for (const std::u32string& row : rows) {
    for (const char32_t c : row) AppendUtf8(text, c == kSecondCell ? U'·' : c);
    text += "\n";
  }
  return text;
}

TEST(WideTerminal, AnXtermThatDrawsAmbiguousCharactersWideKeepsTheScreensColumns) {
  for (const char* tool : {"xterm", "Xvfb"}) {
    if (!HaveCommand(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
  TempDir dir;
  FailureEvidence evidence;
  VirtualDisplay display(dir);
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start: " << ReadBytes(dir.File("xvfb.err"));
  XtermRun narrow(display, dir, "narrow", false);
  XtermRun wide(display, dir, "wide", true);
  const auto narrow_rows = narrow.ScreenOnceIdle(AsksTheName);
  const auto wide_rows = wide.ScreenOnceIdle(AsksTheName);
  for (const char* name : {"narrow", "wide"}) {
    evidence.AddFile(std::string(name) + ".printed", dir.File(std::string(name) + ".printed"));
    evidence.AddFile(std::string(name) + ".err", dir.File(std::string(name) + ".err"));
  }
  ASSERT_FALSE(narrow_rows.empty());
  ASSERT_FALSE(wide_rows.empty());

  // Every text stands in the same cells in both terminals: nothing has moved or wrapped.
  EXPECT_EQ(Utf8Rows(TextCells(wide_rows)), Utf8Rows(TextCells(narrow_rows)));
  // The wide terminal got no character whose width it chooses, and its picture is drawn.
  size_t blocks = 0;
  for (const std::u32string& row : wide_rows) {
    EXPECT_LE(row.size(), 80u) << Utf8Rows({row});
    for (const char32_t c : row) {
      EXPECT_FALSE(IsAmbiguousWidth(c)) << "U+" << std::hex << static_cast<uint32_t>(c);
      blocks += c == U'\u2590';
    }
  }
  EXPECT_GT(blocks, 0u) << "the picture shows through in right half-blocks";
}

}  // namespace
