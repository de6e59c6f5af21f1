#include "console/notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_device.h"

namespace {

// A device that keeps Device's own notices: it shows a screen, whose last row holds a wait's.
class ScreenDevice : public ScriptedDevice {
 public:
  void Notice(const std::string& message, NoticeSpan span) override {
    Device::Notice(message, span);
  }
};

// A word for the run reaches stderr at once, from a screen device as from none; a wait's word
// does not, since the screen's last row shows it while the wait lasts.
TEST(Notice, OnlyAWordForTheRunReachesStderrFromAScreen) {
  struct Case {
    NoticeSpan span;
    std::string stderr_text;
  };
  const Case cases[] = {{NoticeSpan::Run, "ponirun: file.dta is long\n"}, {NoticeSpan::Wait, ""}};
  for (const Case& c : cases) {
    for (const bool with_device : {true, false}) {
      SCOPED_TRACE(with_device ? "a screen device" : "no device");
      ScreenDevice device;
      Console console;
      if (with_device) console.device = &device;
      testing::internal::CaptureStderr();
      Notice(console, "file.dta is long", c.span);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stderr_text);
    }
  }
}

// A device that takes the notices gets each with its span.
TEST(Notice, TheDeviceIsGivenTheWordAndItsSpan) {
  ScriptedDevice device;
  Console console;
  console.device = &device;
  Notice(console, "one");
  Notice(console, "two", NoticeSpan::Wait);
  EXPECT_EQ(device.notices, "one\ntwo\n");
  EXPECT_EQ(device.notice_spans, (std::vector<NoticeSpan>{NoticeSpan::Run, NoticeSpan::Wait}));
}

}  // namespace
