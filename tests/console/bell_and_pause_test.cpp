/*
 * These tests drive the bell, the pause and the pacing against a scripted device that counts or
 * records each call, and also against a console with no device at all. Real time is only compared,
 * never slept through, by looking at the deadline the device was handed.
 */
#include "console/bell_and_pause.h"

#include <gtest/gtest.h>

#include <chrono>

#include "console/text_plane.h"
#include "support/scripted_device.h"
#include "text/literal.h"

namespace {

using std::chrono::steady_clock;

// Without a device, Show leaves the flow undelivered: the printed x must still be in the model
// afterwards.
TEST(BellAndPause, WithoutADeviceNothingHappens) {
  Console console;
  SoundBell(console);
  PauseSeconds(console, 1);
  Pace(console, std::chrono::milliseconds(50));
  Show(console);
  PrintText(console, Sjis("x"));
  Show(console);
  EXPECT_EQ(console.model.flow, "x");
}

// Pacing adds up, 30 ms and 20 ms giving 50, and Show empties the flow once the device has it. The
// cursor ends in column 3 because あ takes two cells.
TEST(BellAndPause, ReachTheDevice) {
  ScriptedDevice device;
  Console console;
  console.device = &device;
  SoundBell(console);
  Pace(console, std::chrono::milliseconds(30));
  Pace(console, std::chrono::milliseconds(20));
  PrintText(console, Sjis("あ"));
  Show(console);
  EXPECT_EQ(device.bells, 1);
  EXPECT_EQ(device.paced, std::chrono::milliseconds(50));
  EXPECT_EQ(device.Transcript(), "あ");
  EXPECT_TRUE(console.model.flow.empty());
  EXPECT_EQ(CursorColumn(console), 3);  // the bell moved nothing
}

// The clock is read on both sides of the call, so the recorded deadline must lie between the two
// readings plus one second.
TEST(BellAndPause, PauseWaitsUntilNSecondsFromNow) {
  ScriptedDevice device;
  device.TypeLine("next");
  Console console;
  console.device = &device;
  const auto before = steady_clock::now();
  PauseSeconds(console, 1);
  ASSERT_EQ(device.waits.size(), 1u);
  EXPECT_GE(device.waits[0], before + std::chrono::seconds(1));
  EXPECT_LE(device.waits[0], steady_clock::now() + std::chrono::seconds(1));
  EXPECT_FALSE(device.ScriptDone());  // a stream device ends no pause: the line is still there
}

// The key is consumed by the pause, so it cannot answer a later prompt.
TEST(BellAndPause, KeyPressedDuringAPauseIsTaken) {
  ScriptedDevice keys(ScriptedDevice::Delivery::Keys);
  keys.Press(Key::Kind::Other);
  Console console;
  console.device = &keys;
  PauseSeconds(console, 1);
  EXPECT_TRUE(keys.ScriptDone());
}

}  // namespace
