#include "console/outside_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "screen_rows.h"
#include "support/scripted_device.h"
#include "text/literal.h"
#include "text/run_stop.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Ready once `after` has passed since the wait began; notes the last row as the wait left it
// in `row_seen` each time it is asked.
struct ReadyAfter {
  Console& console;
  std::chrono::milliseconds after;
  Clock::time_point start = Clock::now();
  std::string row_seen{};
  int colour_seen = 0;
  bool operator()() {
    row_seen = RowText(console.model, 25);
    colour_seen = console.model.At(25, 1).colour;
    return Clock::now() - start >= after;
  }
};

TEST(WaitOutside, AShortWaitIsNotTold) {
  ScriptedDevice device;
  Console console;
  console.device = &device;
  int asked = 0;
  WaitOutside(console, "busy", [&] { return ++asked == 3; });
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(device.notices, "");
  EXPECT_EQ(RowText(console.model, 25), "");
  EXPECT_EQ(device.end_waits.size(), 2u);
}

// Told on the last row, in reverse video, cut at the screen's edge on a whole character, and
// whole to a stream device, once; the row is as it was afterwards.
TEST(WaitOutside, ALongerWaitIsToldOnTheLastRowUntilItEnds) {
  const std::string long_notice = std::string(77, 'x') + "ああ";
  struct Case {
    std::string notice;
    std::string row;     // UTF-8, as the row shows it while waiting
    std::string stream;  // UTF-8, as a stream device is given it, uncut
  };
  const Case cases[] = {{"file.dta is in use", "file.dta is in use", "file.dta is in use"},
                        {long_notice, std::string(77, 'x') + "あ", long_notice},
                        {"bad \xff byte", "bad ? byte", "bad ? byte"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ScriptedDevice device;
    Console console;
    console.device = &device;
    console.model.At(25, 3) = Cell{'Q', 3};
    ReadyAfter ready{console, 250ms};
    WaitOutside(console, c.notice, std::ref(ready));
    EXPECT_EQ(ready.row_seen, c.row);
    EXPECT_EQ(ready.colour_seen, 15);
    EXPECT_EQ(Cp932ToUtf8(device.notices), c.stream + "\n");
    EXPECT_EQ(device.notice_spans, std::vector<NoticeSpan>{NoticeSpan::Wait});
    EXPECT_EQ(RowText(console.model, 25), "  Q");
    EXPECT_EQ(console.model.At(25, 3).colour, 3);
    EXPECT_EQ(console.model.At(25, 1).colour, 7);
  }
}

// The end of input ends the wait as it ends a line: the farewell follows.
TEST(WaitOutside, TheEndOfInputEndsTheWait) {
  ScriptedDevice device(ScriptedDevice::Delivery::Keys);
  device.Press(Key::Kind::EndOfInput);
  Console console;
  console.device = &device;
  int asked = 0;
  EXPECT_THROW(WaitOutside(console, "busy", [&] { return ++asked > 100; }), InputEnded);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(device.ScriptDone());
}

}  // namespace
