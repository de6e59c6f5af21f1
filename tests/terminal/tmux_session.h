// terminal/tmux_session.h — the real program in a detached tmux session of its own, typed at
// with send-keys and read with capture-pane.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Runs a program with its arguments; its standard output, or "" when it fails.
inline std::string RunProgram(const std::vector<std::string>& arguments, bool* ok = nullptr) {
  int out[2];
  if (pipe(out) != 0) return "";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (ok) *ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return text;
}

inline bool HaveTmux() {
  bool ok = false;
  RunProgram({"tmux", "-V"}, &ok);
  return ok;
}

// One row of the terminal as capture-pane gives it, addressed by terminal column.
class TerminalRow {
 public:
  explicit TerminalRow(std::string utf8) : utf8_(std::move(utf8)) {
    std::mbstate_t state{};
    int column = 1;
    for (size_t i = 0; i < utf8_.size();) {
      wchar_t wide = 0;
      const size_t length = std::mbrtowc(&wide, utf8_.data() + i, utf8_.size() - i, &state);
      if (length == 0 || length > utf8_.size() - i) break;
      starts_.push_back({column, i, length});
      column += std::max(wcwidth(wide), 1);
      i += length;
    }
  }
  const std::string& Text() const { return utf8_; }
  // The character that starts in `column` (1-based), or "" when none starts there.
  std::string At(int column) const {
    for (const Start& s : starts_) {
      if (s.column == column) return utf8_.substr(s.offset, s.length);
    }
    return "";
  }
  // The text from `column` on: the row's text after the characters before it.
  std::string From(int column) const {
    for (const Start& s : starts_) {
      if (s.column >= column) return utf8_.substr(s.offset);
    }
    return "";
  }

 private:
  struct Start {
    int column;
    size_t offset;
    size_t length;
  };
  std::string utf8_;
  std::vector<Start> starts_;
};

// The colours and blinking of one terminal cell as capture-pane -e describes them: a colour
// number ("241"), a 24-bit colour ("#646464"), or "" for the terminal's default.
struct CellStyle {
  std::string text;
  std::string foreground;
  std::string background;
  bool blinking = false;
};

// The cells of an escaped row by terminal column (index 0 is column 1), up to its last
// character. capture-pane carries the colours from one row into the next, so `style` holds
// them from the rows before.
inline std::vector<CellStyle> StyledCells(const std::string& line, CellStyle& style) {
  std::vector<CellStyle> cells;
  std::mbstate_t state{};
  for (size_t i = 0; i < line.size();) {
    if (line[i] == '\033' && i + 1 < line.size() && line[i + 1] == '[') {
      const size_t end = line.find('m', i);
      std::vector<int> codes;
      std::istringstream parameters(line.substr(i + 2, end - i - 2));
      for (std::string code; std::getline(parameters, code, ';');) {
        codes.push_back(code.empty() ? 0 : std::stoi(code));
      }
      if (codes.empty()) codes.push_back(0);
      for (size_t k = 0; k < codes.size(); ++k) {
        const int c = codes[k];
        std::string* colour = (c / 10 == 3 || c == 38) ? &style.foreground : &style.background;
        if (c == 0) {
          style = CellStyle{};
        } else if (c == 5) {
          style.blinking = true;
        } else if (c == 25) {
          style.blinking = false;
        } else if ((c == 38 || c == 48) && k + 2 < codes.size() && codes[k + 1] == 5) {
          *colour = std::to_string(codes[k + 2]);
          k += 2;
        } else if ((c == 38 || c == 48) && k + 4 < codes.size() && codes[k + 1] == 2) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "#%02x%02x%02x", codes[k + 2], codes[k + 3], codes[k + 4]);
          *colour = hex;
          k += 4;
        } else if ((c >= 30 && c <= 37) || (c >= 40 && c <= 47)) {
          *colour = std::to_string(c % 10);
        } else if (c == 39 || c == 49) {
          colour->clear();
        }
      }
      i = end + 1;
      continue;
    }
    wchar_t wide = 0;
    const size_t length = std::mbrtowc(&wide, line.data() + i, line.size() - i, &state);
    if (length == 0 || length > line.size() - i) break;
    style.text = line.substr(i, length);
    cells.push_back(style);
    if (wcwidth(wide) == 2) cells.push_back(style);
    i += length;
  }
  return cells;
}

// How long a condition may take to hold: a sanitized build on a busy machine is slow.
constexpr std::chrono::milliseconds kTmuxPatience = std::chrono::seconds(120);

class TmuxSession {
 public:
  // Runs the shell script `script` in a session of `width` × `height`. The bells the session
  // hears are counted by tmux itself: a tmux command that follows one that saw the screen
  // counts every bell rung before that screen.
  explicit TmuxSession(const std::string& script, int width = 80, int height = 25)
      : socket_("ponirun-test-" + std::to_string(getpid()) + "-" + std::to_string(counter_++)) {
    Tmux({"new-session", "-d", "-s", "run", "-x", std::to_string(width), "-y",
          std::to_string(height), "sh " + script, ";", "set-option", "-g", "@bells", "0", ";",
          "set-hook", "-g", "alert-bell", "set-option -gF @bells '#{e|+:#{@bells},1}'"});
  }
  ~TmuxSession() { Tmux({"kill-server"}); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Keys by their tmux names ("Enter", "Left", "C-u").
  void Keys(const std::vector<std::string>& names) {
    std::vector<std::string> arguments{"send-keys", "-t", "run"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    Tmux(arguments);
  }
  // Text as the terminal receives it when typed or pasted.
  void Type(const std::string& utf8) { Tmux({"send-keys", "-t", "run", "-l", utf8}); }
  // Bytes pasted from a tmux buffer loaded from `file` (each LF goes as a CR, as a paste has it).
  void Paste(const std::string& bytes, const std::string& file) {
    std::ofstream(file, std::ios::binary) << bytes;
    Tmux({"load-buffer", file});
    Tmux({"paste-buffer", "-t", "run"});
  }

  std::vector<TerminalRow> Rows() {
    std::vector<TerminalRow> rows;
    std::istringstream lines(Tmux({"capture-pane", "-p", "-t", "run"}));
    for (std::string line; std::getline(lines, line);) rows.emplace_back(line);
    return rows;
  }
  // The rows with the colours and attributes of their cells.
  std::vector<std::vector<CellStyle>> StyledRows();
  // The cursor as 1-based row and column.
  std::pair<int, int> Cursor() {
    std::istringstream in(Tmux({"display-message", "-p", "-t", "run", "#{cursor_y} #{cursor_x}"}));
    int y = 0, x = 0;
    in >> y >> x;
    return {y + 1, x + 1};
  }
  void Resize(int width, int height) {
    Tmux({"resize-window", "-t", "run", "-x", std::to_string(width), "-y", std::to_string(height)});
  }
  // The process the pane's shell runs: the program while it runs.
  pid_t Program() {
    const std::string pane = Tmux({"display-message", "-p", "-t", "run", "#{pane_pid}"});
    return static_cast<pid_t>(
        std::atoi(RunProgram({"pgrep", "-P", pane.substr(0, pane.find('\n'))}).c_str()));
  }

  // The bells heard so far (tmux counts several that come at once as one).
  int Bells() { return std::atoi(Tmux({"display-message", "-p", "#{@bells}"}).c_str()); }

  // Polls the screen until `seen` holds for it; false after the timeout.
  bool WaitFor(const std::function<bool(const std::vector<TerminalRow>&)>& seen,
               std::chrono::milliseconds timeout = kTmuxPatience) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
      if (seen(Rows())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    } while (std::chrono::steady_clock::now() < deadline);
    return seen(Rows());
  }
  // Until some row holds `text`.
  bool WaitForText(const std::string& text, std::chrono::milliseconds timeout = kTmuxPatience) {
    return WaitFor([&](const std::vector<TerminalRow>& rows) { return RowWith(rows, text) > 0; },
                   timeout);
  }
  // The 1-based number of the first row holding `text`, 0 when none does.
  static int RowWith(const std::vector<TerminalRow>& rows, const std::string& text) {
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].Text().find(text) != std::string::npos) return static_cast<int>(i) + 1;
    }
    return 0;
  }

 private:
  std::string Tmux(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"tmux", "-u", "-L", socket_, "-f", "/dev/null"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram(command);
  }

  static inline std::atomic<int> counter_{0};
  std::string socket_;
};

inline std::vector<std::vector<CellStyle>> TmuxSession::StyledRows() {
  std::vector<std::vector<CellStyle>> rows;
  std::istringstream lines(Tmux({"capture-pane", "-p", "-e", "-t", "run"}));
  CellStyle style;
  for (std::string line; std::getline(lines, line);) rows.push_back(StyledCells(line, style));
  return rows;
}
