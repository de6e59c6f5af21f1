// The terminal front end end to end: the program in tmux at 80 × 25 with TERM=xterm-256color.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/process_state.h"
#include "support/temp_dir.h"
#include "terminal/tmux_session.h"
#include "text/charset.h"

namespace {

using namespace std::chrono_literals;
using Rows = std::vector<TerminalRow>;

// A knowledge file of a returning user: the name and the lines, in CP932.
std::string KnowledgeFileOf(const std::string& name, const std::vector<std::string>& lines) {
  std::string bytes(88, '\0');
  bytes[20] = static_cast<char>(name.size());
  bytes.replace(21, name.size(), name);
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// A returning user ひろし with two facts about ぽにるん.
std::string KnowledgeFile() {
  std::vector<std::string> lines;
  for (const char* line : {"ひろし　は　あなた", "あなた　は　ひろし", "☆ひろし　は　あなたの名前",
                           "あなたの名前　は　☆ひろし", "ぽにるん　は　鳥", "鳥　すき　タピオカ"}) {
    lines.push_back(*Utf8ToCp932(line));
  }
  return KnowledgeFileOf(*Utf8ToCp932("ひろし"), lines);
}

size_t Count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos;
       at = text.find(piece, at + piece.size()))
    ++n;
  return n;
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.rfind(start, 0) == 0;
}

// Where the graphics show through between words, the terminal holds half-blocks.
std::string WithoutHalfBlocks(std::string text) {
  for (size_t at; (at = text.find("▀")) != std::string::npos;) text.replace(at, 3, " ");
  return text;
}

// What a row shows from `column` on, without the blanks at its end.
std::string Shown(const TerminalRow& row, int column) {
  std::string text = WithoutHalfBlocks(row.From(column));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class TerminalFrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    WriteBytes(dir_.File("knowledge.dta"), KnowledgeFile());
  }

  void Start(int width = 80, int height = 25, const std::string& terminal = "xterm-256color") {
    // The shell remembers the terminal's modes, runs the program, and says how it ended.
    std::ofstream(dir_.File("run.sh"))
        << "cd '" << (dir_.Path() / folder_).string() << "'\n"
        << "modes=$(stty -g)\n"
        << "(" << (no_room_ ? "ulimit -f 0; " : "") << "TERM=" << terminal
        << " LOCPATH=" << PONIRUN_TEST_LOCALES << " LANG=" << locale_ << " LC_ALL=" << locale_
        << " exec '" << PONIRUN_BINARY << "' --file " << file_ << " --seed 1)"
        << (stderr_to_terminal_ ? "" : " 2> '" + dir_.File("stderr.txt") + "'") << "\n"
        << "echo \"EXIT=$?\"\n"
        << "[ \"$(stty -g)\" = \"$modes\" ] && echo RESTORED\n"
        << "exec sleep 600\n";
    session_ = std::make_unique<TmuxSession>(dir_.File("run.sh"), width, height);
  }

  // Waits for the first prompt, after the greeting and the loading bell.
  void StartAtPrompt(const std::string& terminal = "xterm-256color") {
    Start(80, 25, terminal);
    ASSERT_TRUE(session_->WaitFor([](const Rows& rows) {
      return rows.size() >= 11 && rows[10].At(7) == "＞";
    })) << Screen();
  }

  // Until tmux has heard `n` bells.
  bool WaitForBells(int n) {
    return session_->WaitFor([&](const Rows&) { return session_->Bells() >= n; });
  }

  // Types a line, presses Enter and waits until the program asks for the next one.
  void Say(const std::string& line) {
    const std::string before = Screen();
    session_->Type(line);
    session_->Keys({"Enter"});
    WaitForPromptAfter(before);
  }

  // Waits for a screen other than `before` with the cursor behind a prompt "＞".
  void WaitForPromptAfter(const std::string& before) {
    ASSERT_TRUE(session_->WaitFor([&](const Rows& rows) {
      const auto [row, column] = session_->Cursor();
      return column == 9 && row <= static_cast<int>(rows.size()) && rows[row - 1].At(7) == "＞" &&
             Screen() != before;
    })) << Screen();
  }

  // Presses Home as a mark behind the keys sent before it, and waits until the caret stands at
  // the start of the line in `row`: the program has taken every key before the mark.
  void WaitForKeysTaken(int row = 11) {
    session_->Keys({"Home"});
    ASSERT_TRUE(session_->WaitFor([&](const Rows&) {
      return session_->Cursor() == std::make_pair(row, 9);
    })) << Screen();
  }

  // Whether the program sleeps in a system call that waits for input.
  bool WaitsForInput() { return SleepsWaitingForInput(session_->Program()); }

  std::string Screen() {
    std::string text = "\n";
    for (const TerminalRow& row : session_->Rows()) text += WithoutHalfBlocks(row.Text()) + "\n";
    return text;
  }

  TempDir dir_;
  std::string file_ = "knowledge.dta";
  std::string folder_;    // where the program runs, inside dir_
  bool no_room_ = false;  // the program may write no byte to a file (ulimit -f 0)
  bool stderr_to_terminal_ = false;
  std::string locale_ = "C.UTF-8";
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(TerminalFrontEndTest, TheDialogueStandsInItsWindowUnderTheTitle) {
  StartAtPrompt();
  const Rows rows = session_->Rows();
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_TRUE(
      StartsWith(WithoutHalfBlocks(rows[2].From(14)), "ＰＯＮＩＲＵＮ.EXE --- Wobblequill v2.81"))
      << Screen();
  EXPECT_TRUE(StartsWith(WithoutHalfBlocks(rows[3].From(14)), "    Dialogue")) << Screen();
  EXPECT_TRUE(StartsWith(rows[6].From(7), "＞おーい！　ぽにるーん！")) << Screen();
  EXPECT_TRUE(StartsWith(rows[7].From(7), "まいどー！わたし　は　ぽにるん　でーす！"));
  EXPECT_TRUE(StartsWith(rows[8].From(7), "ほな、ひろし、きょうも禅問答始めよか～"));
  EXPECT_TRUE(StartsWith(rows[9].From(7), "ちょーっとまっててねー。。。"));
  EXPECT_EQ(rows[10].At(7), "＞");
  EXPECT_EQ(session_->Cursor(), std::make_pair(11, 9));
  EXPECT_TRUE(WaitForBells(1)) << "the opening call rings";

  // Japanese typed through the terminal, and the persona's answer from the knowledge.
  Say("ぽにるん　すき　タピオカ　なのです？");
  const Rows after = session_->Rows();
  EXPECT_EQ(Shown(after[10], 7), "＞ぽにるん　すき　タピオカ　なのです？") << Screen();
  EXPECT_TRUE(StartsWith(after[11].From(7), "はい、そう")) << Screen();
  EXPECT_EQ(after[12].At(7), "＞");
}

TEST_F(TerminalFrontEndTest, ThePictureShowsThroughInItsColours) {
  StartAtPrompt();
  const auto styled = session_->StyledRows();
  ASSERT_GE(styled.size(), 11u);
  const std::vector<CellStyle>& row2 = styled[1];
  ASSERT_GE(row2.size(), 13u) << Screen();
  // Cell (2, 1) lies on the outer panel: each of its 8 × 8 halves holds 47 pixels of grey 8
  // and 17 black ones, mean 47 × 8 / 64 × 17 ≈ 100 on both: a blank on grey 241 (98).
  EXPECT_EQ(row2[0].text, " ");
  EXPECT_EQ(row2[0].background, "241");
  // Cell (2, 13): its upper half is panel alike (241); its lower half holds 6 + 7 panel
  // pixels in rows 24 and 25, 17 more left of the bar, 16 of the bar's grey 11 and 8 of its
  // grey 10: (13 × 8 + 17 × 8 + 16 × 11 + 8 × 10) / 64 = 7.75, × 17 ≈ 132: grey 102 (135).
  EXPECT_EQ(row2[12].text, "▀");
  EXPECT_EQ(row2[12].foreground, "241");
  EXPECT_EQ(row2[12].background, "102");
  // The prompt "＞" covers a whole tile of the middle panel, 188 of 256 pixels grey 2: mean
  // 188 × 2 / 256 × 17 ≈ 25, grey 234 (28), under white text (231).
  const std::vector<CellStyle>& row11 = styled[10];
  ASSERT_GE(row11.size(), 8u) << Screen();
  EXPECT_EQ(row11[6].text, "＞");
  EXPECT_EQ(row11[6].foreground, "231");
  EXPECT_EQ(row11[6].background, "234");
  EXPECT_FALSE(row11[6].blinking);

  // A statement the persona does not know: the blinking status mark stays while it asks back.
  Say("ぽにるん　すき　りんご");
  EXPECT_TRUE(StartsWith(session_->Rows()[6].From(62), "【思考中‥ ‥ 】")) << Screen();
  const std::vector<CellStyle> row7 = session_->StyledRows()[6];
  ASSERT_GE(row7.size(), 75u);
  EXPECT_EQ(row7[61].text, "【");
  EXPECT_TRUE(row7[61].blinking);
  EXPECT_EQ(row7[61].foreground, "231");
  EXPECT_FALSE(row7[5].blinking);
  // Each "‥" (columns 70 and 72) is one terminal column wide: the cell after it is a blank on
  // the same background, and "】" keeps its columns 74 and 75.
  for (int column : {71, 73}) {
    EXPECT_EQ(row7[column - 1].text, " ") << column;
    EXPECT_EQ(row7[column - 1].background, row7[column - 2].background) << column;
  }
  EXPECT_EQ(row7[73].text, "】");
}

TEST_F(TerminalFrontEndTest, ATrueColourTerminalShowsTheMeansExactly) {
  if (!RunProgram({"sh", "-c", "infocmp xterm-direct >/dev/null 2>&1 && echo yes"})
           .starts_with("yes")) {
    GTEST_SKIP() << "no terminal description xterm-direct (Debian's ncurses-term)";
  }
  StartAtPrompt("xterm-direct");
  const auto styled = session_->StyledRows();
  const std::vector<CellStyle>& row2 = styled[1];
  const std::vector<CellStyle>& row11 = styled[10];
  ASSERT_GE(row2.size(), 13u) << Screen();
  ASSERT_GE(row11.size(), 8u) << Screen();
  // The means worked out for the 256 colours, as themselves: 100, 132 and 25.
  EXPECT_EQ(row2[0].background, "#646464");
  EXPECT_EQ(row2[12].foreground, "#646464");
  EXPECT_EQ(row2[12].background, "#848484");
  EXPECT_EQ(row11[6].foreground, "#ffffff");
  EXPECT_EQ(row11[6].background, "#191919");
}

TEST_F(TerminalFrontEndTest, EightColoursShowTheTextOnBlackWithoutThePicture) {
  StartAtPrompt("xterm");
  const auto styled = session_->StyledRows();
  const std::vector<CellStyle>& row3 = styled[2];
  const std::vector<CellStyle>& row11 = styled[10];
  ASSERT_GE(row3.size(), 14u) << Screen();
  ASSERT_GE(row11.size(), 8u) << Screen();
  EXPECT_EQ(row3[0].background, "0");
  EXPECT_EQ(row3[13].text, "Ｐ");
  EXPECT_EQ(row3[13].foreground, "7");
  EXPECT_EQ(row11[6].text, "＞");
  EXPECT_EQ(row11[6].foreground, "7");
  EXPECT_EQ(row11[6].background, "0");
  EXPECT_EQ(TmuxSession::RowWith(session_->Rows(), "▀"), 0) << Screen();
}

TEST_F(TerminalFrontEndTest, EditingKeysWorkOnWholeCharacters) {
  StartAtPrompt();
  const auto line = [&] { return Shown(session_->Rows()[10], 9); };
  session_->Type("abcdef");
  session_->Keys({"Left", "Left", "BSpace", "Home", "DC"});
  session_->Type("Z");
  session_->Keys({"End"});
  session_->Type("Q");
  ASSERT_TRUE(session_->WaitFor([&](const Rows&) { return line() == "ZbcefQ"; })) << Screen();
  EXPECT_EQ(session_->Cursor(), std::make_pair(11, 15));
  session_->Keys({"Home", "Right"});
  ASSERT_TRUE(session_->WaitFor([&](const Rows&) { return session_->Cursor().second == 10; }));

  session_->Keys({"C-u"});
  session_->Type("あいう");
  session_->Keys({"Left", "BSpace"});
  ASSERT_TRUE(session_->WaitFor([&](const Rows&) { return line() == "あう"; })) << Screen();
  EXPECT_EQ(session_->Cursor(), std::make_pair(11, 11)) << "the caret stands before う";
  // "☆" takes two cells but one terminal column; what follows keeps its cells.
  session_->Keys({"C-u"});
  session_->Type("☆a");
  ASSERT_TRUE(session_->WaitFor([&](const Rows&) { return line() == "☆ a"; })) << Screen();
  EXPECT_EQ(session_->Cursor(), std::make_pair(11, 12));
  session_->Keys({"C-u"});
  ASSERT_TRUE(session_->WaitFor([&](const Rows&) { return line().empty(); })) << Screen();
  EXPECT_EQ(session_->Cursor(), std::make_pair(11, 9));
}

TEST_F(TerminalFrontEndTest, TheLineHoldsAtMost255BytesAndOnlyCp932Characters) {
  StartAtPrompt();
  // The echo of the line, from the prompt's row down.
  const auto typed = [&] {
    std::string text;
    const Rows rows = session_->Rows();
    for (size_t r = 10; r < rows.size(); ++r) text += rows[r].Text();
    return text;
  };
  int bells = session_->Bells();
  session_->Type(std::string(255, 'a'));
  ASSERT_TRUE(session_->WaitFor([&](const Rows&) { return Count(typed(), "a") == 255; }))
      << Screen();
  EXPECT_EQ(session_->Bells(), bells) << "the 255th byte still fits";
  session_->Type("aa");
  EXPECT_TRUE(WaitForBells(bells + 1)) << "a key past the limit beeps";
  WaitForKeysTaken();
  EXPECT_EQ(Count(typed(), "a"), 255u);

  session_->Keys({"C-u"});
  std::string japanese;
  for (int i = 0; i < 130; ++i) japanese += "ぬ";
  session_->Type(japanese + "b");  // 127 × 2 bytes fit; then one byte
  session_->Type("c");
  ASSERT_TRUE(session_->WaitFor([&](const Rows&) { return Count(typed(), "b") == 1; })) << Screen();
  WaitForKeysTaken();
  EXPECT_EQ(Count(typed(), "ぬ"), 127u);
  EXPECT_EQ(Count(typed(), "c"), 0u);

  // A character without a CP932 form beeps and is not inserted.
  session_->Keys({"C-u"});
  bells = session_->Bells();
  session_->Type("x😀y");
  ASSERT_TRUE(session_->WaitFor([&](const Rows& rows) { return Shown(rows[10], 9) == "xy"; }))
      << Screen();
  EXPECT_TRUE(WaitForBells(bells + 1));
}

// What a paste may take at most: at terminal speed; the instrumented build is slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr auto kMegabytePasteLimit = 20s;
#else
constexpr auto kMegabytePasteLimit = 2s;
#endif

TEST_F(TerminalFrontEndTest, AMegabytePasteIsTakenAtTerminalSpeedAndCutAt255Bytes) {
  StartAtPrompt();
  const int bells = session_->Bells();
  std::string pasted;
  for (int i = 0; pasted.size() < 1024 * 1024; ++i) pasted += i % 7 == 0 ? "ぬ" : "a";
  const std::string kept = pasted.substr(0, 263);  // 36 × ぬ and 219 × a: 255 bytes of CP932
  const std::string before = Screen();
  const auto start = std::chrono::steady_clock::now();
  session_->Paste(pasted + "\n", dir_.File("paste"));
  WaitForPromptAfter(before);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kMegabytePasteLimit);
  const Rows rows = session_->Rows();
  const int echo = TmuxSession::RowWith(rows, "＞ぬ");
  ASSERT_GT(echo, 0) << Screen();
  std::string typed = rows[echo - 1].From(9);
  for (int r = echo; r < echo + 3; ++r) typed += rows[r].Text();
  EXPECT_TRUE(StartsWith(typed, kept)) << Screen();
  EXPECT_EQ(typed.find(kept + "a"), std::string::npos) << "more than 255 bytes were kept";
  const int rang = session_->Bells() - bells;
  EXPECT_GE(rang, 1) << "the bytes past the limit beep";
  EXPECT_LE(rang, 100) << "one bell for each burst of keys, not each key";
}

TEST_F(TerminalFrontEndTest, PastedKeysEditTheLineAsTypedKeysDo) {
  struct Case {
    std::string pasted;
    std::string shown;  // the prompt's row from the prompt on
  };
  const Case cases[] = {
      {"ab\x1bOD"
       "c",
       "＞acb"},  // Left, as the keypad sends it, amid the text
      {std::string(100, 'x') + "\x1b[Hy", "＞y" + std::string(71, 'x')},  // past the first block
      {"あいう\x7f", "＞あい"},                                           // DEL erases
      {"x😀z", "＞xz"},  // no CP932 form: refused, the rest goes on
      {"abc\x15"
       "def",
       "＞def"},  // Ctrl-U
      {"a\x1b"
       "bc",
       "＞abc"},  // a lone escape
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    StartAtPrompt();
    session_->Paste(c.pasted, dir_.File("paste"));
    WaitForKeysTaken();
    EXPECT_EQ(Shown(session_->Rows()[10], 7), c.shown) << Screen();
    session_.reset();
  }
}

TEST_F(TerminalFrontEndTest, APasteOfSeveralLinesIsAnsweredLineByLine) {
  StartAtPrompt();
  session_->Paste("ぽにるん　は　鳥\nabc\n", dir_.File("paste"));
  ASSERT_TRUE(session_->WaitFor([](const Rows& rows) {
    const int first = TmuxSession::RowWith(rows, "＞ぽにるん　は　鳥");
    const int second = TmuxSession::RowWith(rows, "＞abc");
    return first > 0 && second > first + 1 && rows.size() > static_cast<size_t>(second) &&
           rows[second].At(7) != "";
  })) << Screen();
}

TEST_F(TerminalFrontEndTest, ALongLineWrapsAndTheWindowScrollsBelowTheTitle) {
  StartAtPrompt();
  const Rows first = session_->Rows();
  session_->Type(std::string(100, 'x'));
  ASSERT_TRUE(session_->WaitFor([&](const Rows&) {
    return session_->Cursor() == std::make_pair(12, 29);
  })) << Screen();
  const Rows wrapped = session_->Rows();
  EXPECT_EQ(Shown(wrapped[10], 9), std::string(72, 'x'));
  EXPECT_EQ(Shown(wrapped[11], 1), std::string(28, 'x')) << Screen();
  const std::string before = Screen();
  session_->Keys({"Enter"});
  WaitForPromptAfter(before);
  // Empty lines, each answered, until the window has scrolled the greeting away.
  for (int turn = 0; turn < 8; ++turn) Say("");
  const Rows rows = session_->Rows();
  EXPECT_EQ(TmuxSession::RowWith(rows, "おーい"), 0) << Screen();
  EXPECT_EQ(rows[21].At(7), "＞") << Screen();
  EXPECT_EQ(session_->Cursor(), std::make_pair(22, 9));
  for (int r : {0, 1, 2, 3, 4, 5, 22, 23, 24}) {
    EXPECT_EQ(rows[r].Text(), first[r].Text()) << "row " << r + 1 << " stays" << Screen();
  }
}

TEST_F(TerminalFrontEndTest, ALeadByteThatEndsAPrintedPieceShowsAsOneBlankCell) {
  // The name ひろ and a stored word X, each ending in the lead byte 0x81.
  WriteBytes(dir_.File("knowledge.dta"),
             KnowledgeFileOf(*Utf8ToCp932("ひろ") + "\x81", {*Utf8ToCp932("あ　は　") + "X\x81"}));
  StartAtPrompt();
  EXPECT_TRUE(StartsWith(WithoutHalfBlocks(session_->Rows()[8].From(7)),
                         "ほな、ひろ 、きょうも禅問答始めよか～"))
      << Screen();
  Say("あ　は　なに　でしょうか？");
  EXPECT_TRUE(StartsWith(WithoutHalfBlocks(session_->Rows()[11].From(7)), "あ　は　X 　"))
      << Screen();
}

TEST_F(TerminalFrontEndTest, ASmallTerminalAsksForRoomAndComesBackWhenResized) {
  StartAtPrompt();
  session_->Resize(60, 20);
  ASSERT_TRUE(session_->WaitFor([](const Rows& rows) {
    return rows.size() == 20 &&
           rows[10].Text().find("Please enlarge the terminal to 80x25 (now 60x20)") !=
               std::string::npos;
  })) << Screen();
  session_->Type("abc");
  session_->Resize(80, 25);
  ASSERT_TRUE(session_->WaitFor([](const Rows& rows) {
    return rows.size() == 25 && Shown(rows[10], 7) == "＞abc";
  })) << Screen();
  EXPECT_TRUE(StartsWith(session_->Rows()[7].From(7), "まいどー！")) << Screen();
}

// Under a Japanese locale the request is Japanese, centred and cut by the cells its characters
// take: in 30 columns the 29 cells of whole characters that fit, never half a character.
TEST_F(TerminalFrontEndTest, TheRequestForRoomIsCutBetweenCharacters) {
  locale_ = "ja_JP.UTF-8";
  Start(30, 20);
  ASSERT_TRUE(session_->WaitFor([](const Rows& rows) {
    return rows.size() == 20 && rows[10].Text().find("端末を") != std::string::npos;
  })) << Screen();
  EXPECT_EQ(session_->Rows()[10].Text(), "端末を 80x25 以上に広げてくだ") << Screen();
  // In 60 columns its 49 cells stand in the middle, behind 5 blank cells.
  session_->Resize(60, 20);
  ASSERT_TRUE(session_->WaitFor([](const Rows& rows) {
    return rows.size() == 20 &&
           rows[10].Text() == "     端末を 80x25 以上に広げてください（いまは 60x20）";
  })) << Screen();
}

struct Ending {
  const char* name;
  std::vector<std::string> keys;  // tmux key names; none: SIGHUP
};

TEST_F(TerminalFrontEndTest, EveryEndingLeavesTheBannerOnARestoredTerminal) {
  const Ending endings[] = {{"Ctrl-D", {"C-d"}}, {"Ctrl-C", {"C-c"}}, {"SIGHUP", {}}};
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.name);
    StartAtPrompt();
    if (ending.keys.empty()) {
      kill(session_->Program(), SIGHUP);
    } else {
      session_->Keys(ending.keys);
      EXPECT_TRUE(session_->WaitForText("ほな、さいなら～")) << Screen();
    }
    ASSERT_TRUE(session_->WaitForText("RESTORED")) << Screen();
    const Rows rows = session_->Rows();
    EXPECT_EQ(rows[0].Text(), "ＰＯＮＩＲＵＮ.EXE Wobblequill v2.81") << Screen();
    EXPECT_TRUE(StartsWith(rows[1].Text(), "    ")) << "the credit line";
    EXPECT_EQ(rows[2].Text(), "EXIT=0");
    EXPECT_EQ(rows[3].Text(), "RESTORED");
    EXPECT_EQ(ReadBytes(dir_.File("stderr.txt")), "");
    session_.reset();
  }
}

// Both runs are timed from the moment Ctrl-D is sent, before the pause can begin. The key sent
// with Ctrl-D waits when the pause begins, so it ends the pause at once: that run ends a second
// sooner than the one without, whatever else slows both.
TEST_F(TerminalFrontEndTest, TheFarewellPausesForASecondOrUntilAKey) {
  std::chrono::steady_clock::duration alone{};
  for (const bool press : {false, true}) {
    SCOPED_TRACE(press ? "a key pressed" : "no key");
    StartAtPrompt();
    const auto sent = std::chrono::steady_clock::now();
    session_->Keys(press ? std::vector<std::string>{"C-d", "x"} : std::vector<std::string>{"C-d"});
    ASSERT_TRUE(session_->WaitForText("RESTORED")) << Screen();
    const auto took = std::chrono::steady_clock::now() - sent;
    if (press) {
      EXPECT_LT(took, alone - 500ms) << "the key did not end the pause";
    } else {
      EXPECT_GE(took, 1s);
      alone = took;
    }
    session_.reset();
  }
}

TEST_F(TerminalFrontEndTest, AFatalErrorWaitsForAKeyAndStaysReadable) {
  // Opening the knowledge file fails: no room to write the header of the empty file.
  file_ = "empty.dta";
  WriteBytes(dir_.File(file_), "");
  no_room_ = true;
  Start();
  ASSERT_TRUE(session_->WaitForText("何かキーを押してください")) << Screen();
  // The report waits for a key: the program sits in a wait for input, or it has ended.
  ASSERT_TRUE(session_->WaitFor([&](const Rows& rows) {
    return WaitsForInput() || TmuxSession::RowWith(rows, "EXIT=") > 0;
  })) << Screen();
  EXPECT_EQ(TmuxSession::RowWith(session_->Rows(), "EXIT="), 0) << "the report waits for a key";
  session_->Type("x");
  ASSERT_TRUE(session_->WaitForText("RESTORED")) << Screen();
  const Rows rows = session_->Rows();
  const int message = TmuxSession::RowWith(rows, "(stopped in OpenKnowledgeFile)");
  ASSERT_GT(message, 1) << Screen();
  EXPECT_TRUE(StartsWith(rows[0].Text(), "             ＰＯＮＩＲＵＮ.EXE --- Wobblequill v2.81"))
      << Screen();
  EXPECT_NE(rows[message - 2].Text(), "") << "the system's message";
  EXPECT_EQ(rows[message].Text(), "何かキーを押してください");
  EXPECT_EQ(rows[message + 1].Text(), "EXIT=1");
  EXPECT_EQ(rows[message + 2].Text(), "RESTORED");
}

// Another program holds the knowledge file's lock at the start: the last row says so at
// once, Ctrl-C still says goodbye, and once the lock is free the run goes on to its prompt
// with the row as it was.
TEST_F(TerminalFrontEndTest, ALockedFileIsWaitedForOnTheLastRow) {
  const std::string notice = "in use by another program, waiting until it is free: knowledge.dta";
  for (const bool leave : {true, false}) {
    SCOPED_TRACE(leave ? "Ctrl-C while waiting" : "the lock given back");
    const std::string file = ReadBytes(dir_.File("knowledge.dta"));
    const int holder = open(dir_.File("knowledge.dta").c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    Start();
    ASSERT_TRUE(session_->WaitFor([&](const Rows& rows) {
      return rows.size() == 25 && StartsWith(rows[24].Text(), notice);
    })) << Screen();
    if (leave) {
      session_->Keys({"C-c"});
      ASSERT_TRUE(session_->WaitForText("RESTORED")) << Screen();
      const Rows rows = session_->Rows();
      EXPECT_EQ(rows[0].Text(), "ＰＯＮＩＲＵＮ.EXE Wobblequill v2.81") << Screen();
      EXPECT_EQ(rows[2].Text(), "EXIT=0");
      EXPECT_TRUE(ReadBytes(dir_.File("knowledge.dta")) == file);
    } else {
      flock(holder, LOCK_UN);
      ASSERT_TRUE(session_->WaitFor([](const Rows& rows) {
        return rows.size() >= 11 && rows[10].At(7) == "＞";
      })) << Screen();
      EXPECT_EQ(TmuxSession::RowWith(session_->Rows(), "in use by another program"), 0) << Screen();
    }
    close(holder);
    EXPECT_EQ(ReadBytes(dir_.File("stderr.txt")), "");
    session_.reset();
  }
}

TEST_F(TerminalFrontEndTest, TerminateRestoresTheTerminalAndEndsWith143) {
  StartAtPrompt();
  session_->Type("abc");
  kill(session_->Program(), SIGTERM);
  ASSERT_TRUE(session_->WaitForText("RESTORED")) << Screen();
  const Rows rows = session_->Rows();
  EXPECT_EQ(rows[0].Text(), "EXIT=143");
}

// `text` cut after `columns` terminal columns, between characters: the characters here are
// ASCII or two columns wide.
std::string CutAtColumns(const std::string& text, int columns) {
  int used = 0;
  size_t at = 0;
  while (at < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const int width = lead < 0x80 ? 1 : 2;
    if (used + width > columns) break;
    used += width;
    at += length;
  }
  return text.substr(0, at);
}

// F12 keeps the screen as a picture in the working directory. The last row says so in the
// user's language, with the path last and cut at the 80th column, until the next key brings
// the row back; after the run stderr says it again.
TEST_F(TerminalFrontEndTest, F12SaysOnTheLastRowWhereThePictureWentUntilTheNextKey) {
  struct Case {
    const char* what;
    std::string locale;
    std::string folder;  // where the program runs, inside the test's folder
    bool removed;        // the folder is gone when F12 is pressed
    std::string said;    // what comes before the path
  };
  // Twenty characters two columns wide: the path passes column 80 with a character that
  // would take the 80th and 81st.
  std::string long_folder;
  for (int i = 0; i < 20; ++i) long_folder += "写";
  const Case cases[] = {
      {"saved", "C.UTF-8", "", false, "screenshot saved to "},
      {"saved, in Japanese, a long path", "ja_JP.UTF-8", long_folder, false,
       "画面を保存しました: "},
      {"the folder gone", "C.UTF-8", "gone", true, "cannot write the screenshot "},
  };
  file_ = dir_.File("knowledge.dta");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    locale_ = c.locale;
    folder_ = c.folder;
    std::filesystem::create_directories(dir_.Path() / folder_);
    StartAtPrompt();
    if (c.removed) std::filesystem::remove(dir_.Path() / folder_);
    const std::string last_row = session_->Rows()[24].Text();
    const std::string where =
        c.removed ? std::string("ponirun-") : (dir_.Path() / folder_ / "ponirun-").string();
    const std::string shown = CutAtColumns(c.said + where, 80);
    session_->Keys({"F12"});
    ASSERT_TRUE(session_->WaitFor([&](const Rows& rows) {
      return rows.size() == 25 && StartsWith(rows[24].Text(), shown);
    })) << Screen();
    const std::string row = Shown(session_->Rows()[24], 1);
    if (shown.size() < (c.said + where).size()) {
      EXPECT_EQ(row, shown) << "cut before the character that would pass column 80";
    } else {
      EXPECT_EQ(row.size(), shown.size() + std::string("YYYYMMDD-HHMMSS.png").size()) << row;
    }
    session_->Type("abc");
    ASSERT_TRUE(session_->WaitFor([&](const Rows& rows) {
      return Shown(rows[10], 7) == "＞abc" && rows[24].Text() == last_row;
    })) << Screen();
    EXPECT_TRUE(ReadBytes(dir_.File("stderr.txt")).empty())
        << "nothing is said on stderr while the screen is up";
    session_->Keys({"C-d"});  // deletes nothing at the end of a line that holds text
    session_->Keys({"C-u"});
    session_->Keys({"C-d"});
    ASSERT_TRUE(session_->WaitForText("RESTORED")) << Screen();
    const std::string said = ReadBytes(dir_.File("stderr.txt"));
    ASSERT_TRUE(StartsWith(said, "ponirun: " + c.said + where)) << said;
    const std::string path = said.substr(9 + c.said.size(), said.find('\n') - 9 - c.said.size());
    EXPECT_TRUE(StartsWith(row, CutAtColumns(c.said + path, 80))) << row;
    const std::string name = std::filesystem::path(path).filename().string();
    EXPECT_EQ(name.size(), std::string("ponirun-YYYYMMDD-HHMMSS.png").size()) << name;
    if (c.removed) {
      EXPECT_FALSE(std::filesystem::exists(path));
    } else {
      EXPECT_EQ(ReadBytes(path).substr(0, 8), "\x89PNG\r\n\x1a\n");
    }
    session_.reset();
    std::filesystem::remove(dir_.File("stderr.txt"));
  }
}

TEST_F(TerminalFrontEndTest, TheOverCapacityWarningWaitsUntilTheScreenIsGivenBack) {
  stderr_to_terminal_ = true;
  StartAtPrompt();
  const std::string usual = Screen();
  session_.reset();

  std::string file = KnowledgeFile();
  while (file.size() < 88 + 10241 + 100) file += *Utf8ToCp932("ＡＢＣＤ") + "\r\n";
  WriteBytes(dir_.File("knowledge.dta"), file);
  StartAtPrompt();
  EXPECT_EQ(Screen(), usual) << "nothing is written over the screen";
  session_->Keys({"C-d"});
  ASSERT_TRUE(session_->WaitForText("RESTORED")) << Screen();
  const Rows rows = session_->Rows();
  const int warning = TmuxSession::RowWith(rows, "ponirun: the text area is longer");
  EXPECT_GT(warning, TmuxSession::RowWith(rows, "ＰＯＮＩＲＵＮ.EXE")) << Screen();
  // It fills two rows of the terminal, once.
  EXPECT_EQ(TmuxSession::RowWith(rows, "EXIT=0"), warning + 2) << Screen();
  EXPECT_EQ(Count(Screen(), "text area"), 1u) << Screen();
}

TEST_F(TerminalFrontEndTest, CtrlZStopsTheRunOnARestoredTerminalAndFgGoesOn) {
  // An interactive shell with job control, where the program is typed in.
  std::ofstream(dir_.File("shell.sh"))
      << "cd '" << dir_.Path().string() << "'\n"
      << "export TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ '\n"
      << "exec bash --norc --noprofile -i\n";
  session_ = std::make_unique<TmuxSession>(dir_.File("shell.sh"));
  const auto row_is = [&](const std::string& text) {
    return session_->WaitFor([&](const Rows& rows) {
      return std::any_of(rows.begin(), rows.end(),
                         [&](const TerminalRow& row) { return row.Text() == text; });
    });
  };
  const auto run = [&](const std::string& command) {
    session_->Type(command);
    session_->Keys({"Enter"});
  };
  ASSERT_TRUE(row_is("$")) << Screen();
  run("modes=$(stty -g)");
  run(std::string("'") + PONIRUN_BINARY + "' --file knowledge.dta --seed 1 2> stderr.txt");
  ASSERT_TRUE(session_->WaitFor([](const Rows& rows) {
    return rows.size() >= 11 && rows[10].At(7) == "＞";
  })) << Screen();
  session_->Type("abc");
  ASSERT_TRUE(session_->WaitFor([](const Rows& rows) { return Shown(rows[10], 7) == "＞abc"; }))
      << Screen();
  const std::string running = Screen();

  session_->Keys({"C-z"});
  ASSERT_TRUE(session_->WaitForText("Stopped")) << Screen();
  EXPECT_EQ(TmuxSession::RowWith(session_->Rows(), "ＰＯＮＩＲＵＮ"), 0)
      << "the shell's own screen is back" << Screen();
  run("[ \"$(stty -g)\" = \"$modes\" ] && echo RESTORED");
  EXPECT_TRUE(row_is("RESTORED")) << Screen();

  run("fg");
  EXPECT_TRUE(session_->WaitFor([&](const Rows&) { return Screen() == running; })) << Screen();
  EXPECT_EQ(session_->Cursor(), std::make_pair(11, 12));
  const std::string before = Screen();
  session_->Type("d");
  session_->Keys({"Enter"});
  WaitForPromptAfter(before);
  EXPECT_EQ(TmuxSession::RowWith(session_->Rows(), "＞abcd"), 11) << Screen();

  session_->Keys({"C-d"});
  ASSERT_TRUE(session_->WaitForText("ほな、さいなら～")) << Screen();
  ASSERT_TRUE(row_is("$")) << Screen();
  run("echo EXIT=$?");
  EXPECT_TRUE(row_is("EXIT=0")) << Screen();
  EXPECT_EQ(ReadBytes(dir_.File("stderr.txt")), "");
}

}  // namespace
