/*
 * Runs the plain device over string streams: bytes put into the input come back as keys, and text
 * printed to the console comes out as bytes in the stream's encoding. Printed text gathers in the
 * model's flow, which the device writes out on Show and also before NextKey waits for a line. The
 * tests go from single lines and their length limit through control characters and notices to
 * whole dialogues read with ReadLine.
 */
#include "plain/plain_device.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/bell_and_pause.h"
#include "console/line_input.h"
#include "console/text_plane.h"
#include "text/literal.h"
#include "text/run_stop.h"

namespace {

// Six NUL bytes, not blanks: the device writes a NUL as a blank, so the indented lines of the
// transcripts below start with six spaces.
const SjisString kIndent(std::string(6, '\0'));

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// A console on the plain device over string streams.
struct PlainRun {
  explicit PlainRun(const std::string& input, StreamEncoding encoding = StreamEncoding::Utf8)
      : in(input), device(MakePlainDevice(in, out, encoding)) {
    // The console gets a bare pointer; the device stays owned by this struct.
    console.device = device.get();
  }
  Key Next() { return device->NextKey(console.model); }
  void Say(const char* text) {
    PrintText(console, kIndent);
    PrintTextLine(console, Sjis(text));
  }
  // Both streams stand before the device because members are built in the order of their
  // declaration, and the device is made from them.
  std::istringstream in;
  std::ostringstream out;
  std::unique_ptr<Device> device;
  Console console;
};

TEST(PlainDevice, LinesFromTheStream) {
  struct Case {
    std::string input;
    Key::Kind kind;
    std::string line;  // UTF-8
  };
  // A CR is dropped right before the LF, so "abc" with CR LF gives "abc", while a CR inside the
  // text gets the line refused. An empty line is still a Line; a stream with nothing left gives
  // EndOfInput.
  const Case cases[] = {
      {"たろう\n", Key::Kind::Line, "たろう"},
      {"abc\r\n", Key::Kind::Line, "abc"},
      {"a\tb\n", Key::Kind::Line, "a\tb"},
      {"a\rb\n", Key::Kind::RefusedLine, ""},  // a CR would end a learned line early
      {"a\x01\n", Key::Kind::RefusedLine, ""},
      {"\n", Key::Kind::Line, ""},
      {"no line end", Key::Kind::Line, "no line end"},
      {"\xE3\x80\x9C\n", Key::Kind::Line, "～"},  // U+301C, typed by input methods
      {"bad \xFF\n", Key::Kind::RefusedLine, ""},
      {"😀\n", Key::Kind::RefusedLine, ""},
      {"", Key::Kind::EndOfInput, ""},
  };
  for (const Case& c : cases) {
    PlainRun run(c.input);
    const Key key = run.Next();
    EXPECT_EQ(key.kind, c.kind) << c.input;
    EXPECT_EQ(key.text, Sjis(c.line)) << c.input;
  }
}

TEST(PlainDevice, WaveDashBecomesItsCp932Code) {
  PlainRun run("\xE3\x80\x9C\n");
  // The expected bytes are spelled out here, since the table above compares with a literal that
  // goes through a conversion itself.
  EXPECT_EQ(run.Next().text, SjisString("\x81\x60"));
}

TEST(PlainDevice, LongLinesAreCutAtTheLastWholeCharacterWithin255Bytes) {
  struct Case {
    std::string input;
    std::string line;
  };
  // The limit counts CP932 bytes, not those of the stream: 128 あ arrive as 384 UTF-8 bytes, would
  // take 256 in CP932, and are cut to 127 characters, 254 bytes.
  const Case cases[] = {
      {std::string(255, 'a'), std::string(255, 'a')},
      {std::string(300, 'a'), std::string(255, 'a')},
      {Repeat("あ", 128), Repeat("あ", 127)},                  // 256 bytes: 254 kept
      {"a" + Repeat("あ", 128), "a" + Repeat("あ", 127)},      // 257 bytes: 255 kept
      {std::string(254, 'a') + "あb", std::string(254, 'a')},  // あ would end at byte 256
  };
  for (const Case& c : cases) {
    PlainRun run(c.input + "\n");
    EXPECT_EQ(run.Next().text, Sjis(c.line)) << c.input.size();
  }
}

TEST(PlainDevice, Cp932StreamsPassBytesAsTheyAre) {
  // A CP932 stream is not checked for valid characters, so the lone FF gets through where a UTF-8
  // stream refuses the line. The cut at a whole character still holds: 256 bytes become 254.
  PlainRun run("\x82\xa0\xff\r\n" + Repeat("\x82\xa0", 128) + "\n", StreamEncoding::Cp932);
  EXPECT_EQ(run.Next().text, SjisString("\x82\xa0\xff"));
  EXPECT_EQ(run.Next().text, SjisString(Repeat("\x82\xa0", 127)));
  PrintText(run.console, Sjis("あ"));
  Show(run.console);
  EXPECT_EQ(run.out.str(), "\x82\xa0");
}

TEST(PlainDevice, EndOfStreamStaysEnded) {
  PlainRun run("last");
  EXPECT_EQ(run.Next().kind, Key::Kind::Line);
  // The first line ended with the stream instead of an LF, so the end is reported by the next
  // call, and again by each one after it here.
  EXPECT_EQ(run.Next().kind, Key::Kind::EndOfInput);
  EXPECT_EQ(run.Next().kind, Key::Kind::EndOfInput);
}

TEST(PlainDevice, ShowWritesTheFlowOnceAndNothingElse) {
  PlainRun run("");
  PrintTextLine(run.console, Sjis("あい"));
  // Text put at a place on the screen after a cursor move is not part of the flow, so "status"
  // must not reach the output.
  MoveCursor(run.console, 20, 1);
  PrintText(run.console, Sjis("status"));
  Show(run.console);
  Show(run.console);
  EXPECT_EQ(run.out.str(), "あい\n");
  EXPECT_TRUE(run.console.model.flow.empty());
}

TEST(PlainDevice, FlowIsWrittenBeforeWaitingForALine) {
  PlainRun run("x\n");
  PrintText(run.console, Sjis("＞"));
  // No Show comes before this call: NextKey has to write the prompt itself, or a user would be
  // asked for a line without seeing it.
  run.Next();
  EXPECT_EQ(run.out.str(), "＞");
}

TEST(PlainDevice, NeitherPausesNorSounds) {
  PlainRun run("key\n");
  EXPECT_TRUE(run.device->DeliversLines());
  const auto before = std::chrono::steady_clock::now();
  PauseSeconds(run.console, 5);
  Pace(run.console, std::chrono::milliseconds(2000));
  SoundBell(run.console);
  // The calls above ask for seven seconds in all, so finishing within one shows that they did not
  // wait.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
  EXPECT_EQ(run.Next().text, Sjis("key"));  // the pause took no line
}

TEST(PlainDevice, EachPrintedTextIsConvertedOnItsOwnAndControlBytesShowAsStandIns) {
  struct Case {
    std::vector<std::string> texts;  // CP932, each printed with PrintText
    std::string utf8;
    std::string cp932;
  };
  // In UTF-8 a control byte is shown as U+2400 plus its value, so 1B gives U+241B, with U+2421 for
  // 7F. In CP932 it is a caret and the byte with bit 40 hex flipped: 1B gives ^[ and 7F gives ^?.
  const Case cases[] = {
      // A lead byte that ends a text stands alone; the next text starts afresh.
      {{"X\x81", "\x81\x41"}, "X\uFFFD、", "X\x81\x81\x41"},
      {{"X\x81\x81\x41"}, "X＝A", "X\x81\x81\x41"},  // inside one text the pair holds
      {{"Y\x81", "\n"}, "Y\uFFFD\n", "Y\x81\n"},
      {{"\x81"}, "\uFFFD", "\x81"},
      {{"\x80\xFD"}, "\uFFFD\uFFFD", "\x80\xFD"},
      {{"a\x1B[2Jb"}, "a\u241B[2Jb", "a^[[2Jb"},
      {{"\x01\t\x1F\x7F"}, "\u2401\u2409\u241F\u2421", "^A^I^_^?"},
      {{"\x81\x1B"}, "\uFFFD", "\x81^["},                      // a pair whose second byte is ESC
      {{std::string("\0a\x81\0", 4)}, " a\uFFFD", " a\x81 "},  // NUL shows as a blank
      {{"a\x07"
        "b"},
       "ab",
       "ab"},  // BEL sounds and shows nothing
      {{"\r", "\n"}, "\n\n", "\n\n"},
  };
  for (const Case& c : cases) {
    for (const StreamEncoding encoding : {StreamEncoding::Utf8, StreamEncoding::Cp932}) {
      PlainRun run("", encoding);
      // One PrintText for each text keeps the boundaries: joined into one string, the first case
      // would turn into the second.
      for (const std::string& text : c.texts) PrintText(run.console, SjisString(text));
      Show(run.console);
      EXPECT_EQ(run.out.str(), encoding == StreamEncoding::Utf8 ? c.utf8 : c.cp932)
          << c.utf8 << (encoding == StreamEncoding::Utf8 ? " in UTF-8" : " in CP932");
    }
  }
}

TEST(PlainDevice, ARefusedLineShowsItsControlBytesAsStandIns) {
  struct Case {
    std::string line;
    StreamEncoding encoding;
    std::string shown;
  };
  // Some literals are split after a hex escape because a hex digit right behind it would be read
  // as part of the escape.
  const Case cases[] = {
      {"\x1B]0;x\x07ね\n", StreamEncoding::Utf8, "\u241B]0;x\u2407ね\n"},
      {"\x1B[2J\x82\xcb\r\n", StreamEncoding::Cp932, "^[[2J\x82\xcb\n"},
      {"\xFF\x01\n", StreamEncoding::Utf8, "\xFF\u2401\n"},  // other bytes as they came
      // C1 controls (U+0080 to U+009F): CSI, NEL and the last one, beside text and C0 controls.
      {"\xC2\x9B"
       "2J\xC2\x85ね\xC2\x9F\x1B\n",
       StreamEncoding::Utf8, "<9B>2J<85>ね<9F>\u241B\n"},
      {"\xC2\x80\xC2\xA0\x01\n", StreamEncoding::Utf8, "<80>\u00A0\u2401\n"},
  };
  for (const Case& c : cases) {
    PlainRun run(c.line, c.encoding);
    EXPECT_EQ(run.Next().kind, Key::Kind::RefusedLine) << c.shown;
    // The device shows a refused line without a line end; the LF in the expected text comes from
    // here.
    MakeLineEnd(run.console);
    Show(run.console);
    EXPECT_EQ(run.out.str(), c.shown);
  }
}

// A notice on stderr, as the lock's names the file, shows the file's controls as stand-ins; a
// wait's notice goes there too, since no screen shows it.
TEST(PlainDevice, ANoticeShowsControlsAsStandIns) {
  for (const NoticeSpan span : {NoticeSpan::Run, NoticeSpan::Wait}) {
    PlainRun run("");
    // Capturing starts anew for each span, since GetCapturedStderr ends it.
    testing::internal::CaptureStderr();
    run.device->Notice(
        "/tmp/a\x1B[2J\xC2\x9B"
        "1mb is in use",
        span);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ponirun: /tmp/a\u241B[2J<9B>1mb is in use\n");
  }
}

TEST(PlainDevice, TranscriptOfARegistration) {
  PlainRun run("たろう\n");
  // Graphics mode, clearing and the text window leave no trace in a plain transcript.
  SetGraphicsMode(run.console);
  ClearScreen(run.console);
  SetTextWindow(run.console, 7, 22);
  run.Say("＞おーい！　ぽにるーん！");
  run.Say("はじめましてぇー！　わたし　は　ぽにるん　でーす！");
  run.Say("あなたの名前　は　なん　てーの？");
  // The prompt has no line end, so the line read is echoed right behind it.
  PrintText(run.console, kIndent + Sjis("＞"));
  EXPECT_EQ(ReadLine(run.console, SjisString()), Sjis("たろう"));
  Show(run.console);
  EXPECT_EQ(run.out.str(),
            "      ＞おーい！　ぽにるーん！\n"
            "      はじめましてぇー！　わたし　は　ぽにるん　でーす！\n"
            "      あなたの名前　は　なん　てーの？\n"
            "      ＞たろう\n");
}

TEST(PlainDevice, TranscriptOfRefusedLinesAndTheEndOfInput) {
  // The device refuses the second line for its invalid byte and the third for a character without
  // a CP932 form; the first is turned down by ReadLine.
  PlainRun run("a,b\n\xFF\r\nねこ😀\n");
  PrintText(run.console, kIndent);
  // The indent was printed once, outside ReadLine, so the repeated prompts start at the left edge.
  // After three refusals the stream is empty and the fourth try throws.
  EXPECT_THROW(ReadLine(run.console, Sjis("＞")), InputEnded);
  Show(run.console);
  EXPECT_EQ(run.out.str(),
            "      ＞a,b\n"
            "\n"
            "再入力してください\n"
            "＞\xFF\n"  // a line the screen cannot hold is still shown as it was read
            "\n"
            "再入力してください\n"
            "＞ねこ😀\n"
            "\n"
            "再入力してください\n"
            "＞\n");
}

}  // namespace
