// tests/support/scripted_device.h — a Device for unit tests that plays back a script of keys.
//
// Two kinds, as the real devices come:
//
//   ScriptedDevice lines(ScriptedDevice::Delivery::Lines);  // like the plain device
//   lines.TypeLine("たろう");        // a Key::Line (UTF-8 here, CP932 in the key)
//   lines.RefuseLine();              // a Key::RefusedLine
//
//   ScriptedDevice keys(ScriptedDevice::Delivery::Keys);    // like a keyboard: the line editor
//   runs keys.Type("たろう");             // one Text key per character keys.Paste("あいう"); //
//   one Text key holding all of it keys.Press(Key::Kind::Left);     // any single key
//   keys.TypeLine("はい");           // Type, then Enter (Lines: one Key::Line)
//   keys.Burst([&] { keys.Type("はい"); });  // keys that come at once, as a terminal's paste
//
//   Console console;
//   console.device = &lines;
//
// When the script has run out, NextKey gives EndOfInput (so ReadLine throws InputEnded).
// What the device saw: `bells`, `shows`, `discards`, `waits` (deadlines of WaitForKey),
// `end_waits` (deadlines of WaitForEnd), `notices` (the words about the run it was given),
// `paced` (total of Pace), `carets` (row, column of the caret at every Show while the line
// editor shows one), and `transcript`: the flow, CP932, taken from the model at every Show
// and before every key, just as the plain device writes it out (Transcript() gives UTF-8;
// call Show(console) at the end to take what came after the last key).
// WaitForKey says a key is waiting when the script has one left, on a key device only: a
// stream device never ends a pause. KeyWaiting says so only inside a burst. DiscardPendingKeys only
// counts: the script holds keys still to come, not keys typed before.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "console/cursor_walk.h"
#include "console/device.h"
#include "text/charset.h"
#include "text/literal.h"

class ScriptedDevice : public Device {
 public:
  enum class Delivery { Keys, Lines };

  explicit ScriptedDevice(Delivery delivery = Delivery::Lines) : delivery_(delivery) {}

  // --- the script ---
  ScriptedDevice& Press(Key::Kind kind) { return Add(Key{kind, {}}); }
  ScriptedDevice& Add(Key key) {
    script_.push_back(std::move(key));
    follows_.push_back(in_burst_ && script_.size() > burst_start_);
    return *this;
  }
  // The keys the script adds come together: each one is waiting once the one before it is taken.
  template <typename Script>
  ScriptedDevice& Burst(Script script) {
    in_burst_ = true;
    burst_start_ = script_.size() + 1;
    script();
    in_burst_ = false;
    return *this;
  }
  // One Text key per character of a UTF-8 text.
  ScriptedDevice& Type(std::string_view utf8) {
    const SjisString text = Sjis(utf8);
    for (const std::string_view character : SplitCharacters(text.View())) {
      Add(Key{Key::Kind::Text, SjisString(character)});
    }
    return *this;
  }
  // One Text key holding the whole UTF-8 text, as a paste or an input method delivers it.
  ScriptedDevice& Paste(std::string_view utf8) { return Add(Key{Key::Kind::Text, Sjis(utf8)}); }
  // A whole line: a Key::Line on a line device, the characters and Enter on a key device.
  ScriptedDevice& TypeLine(std::string_view utf8) {
    if (delivery_ == Delivery::Lines) return Add(Key{Key::Kind::Line, Sjis(utf8)});
    return Type(utf8).Press(Key::Kind::Enter);
  }
  ScriptedDevice& RefuseLine() { return Press(Key::Kind::RefusedLine); }
  bool ScriptDone() const { return script_.empty(); }

  // --- what the device saw ---
  bool shows_picture = true;  // false: a device of text only, as the plain stream is
  int bells = 0;
  int shows = 0;
  int discards = 0;
  std::vector<Deadline> waits;
  std::vector<Deadline> end_waits;  // deadlines of WaitForEnd
  std::chrono::milliseconds paced{0};
  std::vector<std::pair<int, int>> carets;
  std::string transcript;                // CP932
  std::string notices;                   // CP932, each notice given to Notice and a line end
  std::vector<NoticeSpan> notice_spans;  // the span of each
  std::string Transcript() const { return Cp932ToUtf8(transcript); }

  // --- Device ---
  void Show(Screen& screen) override {
    ++shows;
    if (screen.caret_visible) carets.emplace_back(screen.caret_row, screen.caret_column);
    transcript += screen.flow;
    screen.flow.clear();
  }
  void Notice(const std::string& message, NoticeSpan span) override {
    notices += Utf8ToCp932Marked(message) + "\n";
    notice_spans.push_back(span);
  }
  Key NextKey(Screen& screen) override {
    transcript += screen.flow;  // written before waiting, as the plain device does
    screen.flow.clear();
    if (script_.empty()) return Key{Key::Kind::EndOfInput, {}};
    Key key = std::move(script_.front());
    script_.pop_front();
    follows_.pop_front();
    return key;
  }
  bool WaitForKey(Screen&, Deadline deadline) override {
    waits.push_back(deadline);
    return delivery_ == Delivery::Keys && !script_.empty();
  }
  // A key device ends the wait when the script's next key is the end of input, and takes it;
  // else the deadline passes.
  bool WaitForEnd(Screen&, Deadline deadline) override {
    end_waits.push_back(deadline);
    if (delivery_ == Delivery::Keys && !script_.empty() &&
        script_.front().kind == Key::Kind::EndOfInput) {
      script_.pop_front();
      return true;
    }
    std::this_thread::sleep_until(deadline);
    return false;
  }
  void DiscardPendingKeys() override { ++discards; }
  void Bell() override { ++bells; }
  void Pace(Screen&, std::chrono::milliseconds pause) override { paced += pause; }
  bool DeliversLines() const override { return delivery_ == Delivery::Lines; }
  bool KeyWaiting() override { return !follows_.empty() && follows_.front(); }
  bool ShowsPicture() const override { return shows_picture; }

 private:
  Delivery delivery_;
  std::deque<Key> script_;
  std::deque<bool> follows_;  // for each key: it comes in a burst with the one before it
  bool in_burst_ = false;
  size_t burst_start_ = 0;  // the first key of the burst being added follows none
};
