#include "console/outside_wait.h"

#include <array>
#include <chrono>
#include <optional>
#include <thread>

#include "console/bell_and_pause.h"
#include "console/cursor_walk.h"
#include "console/device.h"
#include "console/notice.h"
#include "console/notice_row.h"
#include "text/charset.h"
#include "text/run_stop.h"

namespace {

using Clock = std::chrono::steady_clock;

// Waits shorter than this pass unsaid: another run's append holds the lock for a flush.
constexpr std::chrono::milliseconds kUnsaidWait{100};
// How often `ready` is asked.
constexpr std::chrono::milliseconds kPoll{20};

constexpr int kNoticeRow = Screen::kRows;

// The notice on the last row while it lives; the row as it was afterwards.
class ShownNotice {
 public:
  ShownNotice(Console& console, std::string_view utf8)
      : console_(console), saved_(console.model.cells[kNoticeRow - 1]) {
    const std::string notice = Utf8ToCp932Marked(utf8);
    WriteNoticeRow(console_.model.cells[kNoticeRow - 1], notice);
    // Said as the row shows it, whole.
    Notice(console_, Cp932ToUtf8(notice), NoticeSpan::Wait);
    Show(console_);
  }
  ~ShownNotice() {
    console_.model.cells[kNoticeRow - 1] = saved_;
    Show(console_);
  }
  ShownNotice(const ShownNotice&) = delete;
  ShownNotice& operator=(const ShownNotice&) = delete;

 private:
  Console& console_;
  std::array<Cell, Screen::kColumns> saved_;
};

}  // namespace

void WaitOutside(Console& console, std::string_view notice, const std::function<bool()>& ready) {
  const Clock::time_point say_at = Clock::now() + kUnsaidWait;
  std::optional<ShownNotice> shown;
  while (!ready()) {
    if (!shown && Clock::now() >= say_at) shown.emplace(console, notice);
    const Deadline next = Clock::now() + kPoll;
    if (!console.device) {
      std::this_thread::sleep_until(next);
    } else if (console.device->WaitForEnd(console.model, next)) {
      throw InputEnded{};
    }
  }
}
