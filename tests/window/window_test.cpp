// The window front end as a user meets it: the real program in a window on a virtual X display,
// a line typed into it, and the window's pixels held against the PNG renderer's picture. Every
// step waits for what it can see (the window at its size, each typed character's echo, the reply),
// never for a time.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "console/typed_text.h"
#include "picture/png_file.h"
#include "picture/renderer.h"
#include "support/failure_evidence.h"
#include "support/temp_dir.h"
#include "text/literal.h"
#include "window/virtual_display.h"
#include "window/window_device.h"

namespace {

using namespace std::chrono_literals;

// How long a condition may take to hold: a sanitized build on a busy machine is slow.
constexpr auto kPatience = 120s;

// Where the screen lies in the window's picture, at which whole factor.
struct Placement {
  int factor = 2;
  int left = 0;
  int top = 0;
};

// The window's pixels taken back to the 640 × 400 screen placed as given: every factor × factor
// block must be one colour and everything around the screen black. Nullopt, with `problem`, when
// the window does not show the screen so.
std::optional<DecodedPng> ScreenIn(const DecodedPng& big, Placement place, std::string& problem) {
  const int expected_width = 640 * place.factor + 2 * place.left;
  const int expected_height = 400 * place.factor + 2 * place.top;
  if (big.width != expected_width || big.height != expected_height) {
    problem = "the window is " + std::to_string(big.width) + "x" + std::to_string(big.height) +
              ", not " + std::to_string(expected_width) + "x" + std::to_string(expected_height);
    return std::nullopt;
  }
  // Row by row with memcmp where it can: a sanitized build would take seconds over the pixels
  // one by one, and a wait takes many pictures.
  const size_t row_bytes = static_cast<size_t>(big.width) * 3;
  const size_t left_bytes = static_cast<size_t>(place.left) * 3;
  const size_t screen_bytes = static_cast<size_t>(640 * place.factor) * 3;
  const std::vector<uint8_t> black(row_bytes, 0);
  const auto row_at = [&](int y) { return big.rgb.data() + static_cast<size_t>(y) * row_bytes; };
  // The x of the first pixel from byte `from` on where `row` and `like` differ.
  const auto first_not = [](const uint8_t* row, const uint8_t* like, size_t from) {
    size_t at = from;
    while (row[at] == like[at]) ++at;
    return std::to_string(at / 3) + ",";
  };
  DecodedPng screen;
  screen.width = 640;
  screen.height = 400;
  screen.rgb.resize(640 * 400 * 3);
  for (int y = 0; y < big.height; ++y) {
    const uint8_t* row = row_at(y);
    const int sy = (y - place.top) / place.factor;
    const size_t right = left_bytes + screen_bytes;
    const bool beside = y < place.top || sy >= 400;
    if (std::memcmp(row, black.data(), beside ? row_bytes : left_bytes) != 0) {
      problem = "the window is not black around the screen at " + first_not(row, black.data(), 0) +
                std::to_string(y);
      return std::nullopt;
    }
    if (beside) continue;
    if (std::memcmp(row + right, black.data(), row_bytes - right) != 0) {
      problem = "the window is not black around the screen at " +
                first_not(row, black.data(), right) + std::to_string(y);
      return std::nullopt;
    }
    if ((y - place.top) % place.factor != 0) {
      // The rows of a block repeat its first row.
      const uint8_t* block_row = row_at(y - (y - place.top) % place.factor);
      if (std::memcmp(row + left_bytes, block_row + left_bytes, screen_bytes) == 0) continue;
      problem = "the window is not the screen scaled by " + std::to_string(place.factor) + " at " +
                first_not(row, block_row, left_bytes) + std::to_string(y);
      return std::nullopt;
    }
    const uint8_t* pixels = row + left_bytes;
    uint8_t* out = screen.rgb.data() + static_cast<size_t>(sy) * 640 * 3;
    for (int sx = 0; sx < 640; ++sx) {
      const uint8_t* block = pixels + static_cast<size_t>(sx * place.factor) * 3;
      for (int k = 1; k < place.factor; ++k) {
        if (std::memcmp(block, block + 3 * k, 3) == 0) continue;
        problem = "the window is not the screen scaled by " + std::to_string(place.factor) +
                  " at " + std::to_string(place.left + sx * place.factor + k) + "," +
                  std::to_string(y);
        return std::nullopt;
      }
      std::memcpy(out + 3 * sx, block, 3);
    }
  }
  return screen;
}

// Cells where two pictures differ in rows `first_row` to `last_row`, columns `first_column` to
// `last_column`, as "row,column" (1-based), for a readable failure.
std::vector<std::string> DifferingCells(const DecodedPng& a, const DecodedPng& b, int first_row,
                                        int last_row, int first_column = 1, int last_column = 80) {
  std::vector<std::string> cells;
  for (int row = first_row; row <= last_row; ++row) {
    for (int column = first_column; column <= last_column; ++column) {
      bool differs = false;
      for (int y = 16 * (row - 1); y < 16 * row && !differs; ++y) {
        for (int x = 8 * (column - 1); x < 8 * column && !differs; ++x) {
          differs = a.At(x, y) != b.At(x, y);
        }
      }
      if (differs) cells.push_back(std::to_string(row) + "," + std::to_string(column));
    }
  }
  return cells;
}

std::string Listed(const std::vector<std::string>& cells) { return testing::PrintToString(cells); }

// A window of the display, watched: the picture of it that a wait first gave up on (else the
// last one taken) goes into the failure's report.
class WatchedWindow {
 public:
  WatchedWindow(const VirtualDisplay& display, WindowId window, FailureEvidence& evidence)
      : display_(display), window_(window), pictures_(std::make_shared<Pictures>()) {
    // The report comes after this window is gone, so it holds the pictures itself.
    evidence.AddBinary("window.png", [pictures = pictures_] {
      const auto& shown = pictures->given_up_on ? pictures->given_up_on : pictures->last;
      return shown ? EncodePng(*shown) : "";
    });
  }

  // Takes pictures of the window until `mismatch` finds nothing wrong with the screen it shows
  // (an empty answer); false after the patience has run out, with the last answer in Problem().
  bool WaitFor(Placement place, const std::function<std::string(const DecodedPng&)>& mismatch) {
    const bool seen = WaitUntil(
        [&] {
          pictures_->last = display_.Pixels(window_);
          if (!pictures_->last) {
            problem_ = "the window's pixels cannot be read";
            return false;
          }
          const auto screen = ScreenIn(*pictures_->last, place, problem_);
          if (screen) problem_ = mismatch(*screen);
          return screen && problem_.empty();
        },
        kPatience);
    if (!seen && !pictures_->given_up_on) pictures_->given_up_on = pictures_->last;
    return seen;
  }
  const std::string& Problem() const { return problem_; }

 private:
  struct Pictures {
    std::optional<DecodedPng> last;         // the last picture taken
    std::optional<DecodedPng> given_up_on;  // the last picture of the first wait that failed
  };
  const VirtualDisplay& display_;
  WindowId window_;
  std::shared_ptr<Pictures> pictures_;
  std::string problem_;
};

// The columns a typed text takes on the screen: one for a half-width character, two for a
// full-width one, as its CP932 form has bytes.
int Columns(const std::string& utf8) {
  int dropped = 0;
  return static_cast<int>(ByteLength(TypedText(utf8, dropped)));
}

// The UTF-8 characters of a text.
std::vector<std::string> Characters(const std::string& utf8) {
  std::vector<std::string> characters;
  for (const char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) characters.emplace_back();
    characters.back() += c;
  }
  return characters;
}

// Types `text` behind the prompt of `row` key by key, each key once the previous one shows: the
// row's cells up to the caret as `typed` has them (the whole text typed) and the rest of the
// row, the caret's cell aside, as `before` showed it.
void TypeWatched(const VirtualDisplay& display, WatchedWindow& window, Placement place, int row,
                 const std::string& text, const DecodedPng& typed, const DecodedPng& before) {
  constexpr int kFirstColumn = 9;  // behind the prompt "＞" in columns 7 and 8
  std::string so_far;
  for (const std::string& character : Characters(text)) {
    display.Run("xdotool type '" + character + "'");
    so_far += character;
    const int caret = kFirstColumn + Columns(so_far);
    ASSERT_TRUE(window.WaitFor(place, [&](const DecodedPng& shown) {
      auto cells = DifferingCells(shown, typed, row, row, 1, caret - 1);
      for (const std::string& cell : DifferingCells(shown, before, row, row, caret + 1)) {
        cells.push_back(cell);
      }
      return cells.empty() ? std::string()
                           : "after " + so_far + " cells " + Listed(cells) + " differ";
    })) << window.Problem();
  }
}

// The screenshot of a plain run of the window's dialogue on `input`, taken at the farewell.
std::optional<DecodedPng> PlainScreenshot(const TempDir& dir, const std::string& name,
                                          const std::string& knowledge, const std::string& input) {
  std::filesystem::copy_file(knowledge, dir.File(name + ".dta"));
  WriteBytes(dir.File(name + ".in"), input);
  Child plain({PONIRUN_BINARY, "--plain", "--seed", "1", "--file", name + ".dta", "--screenshot",
               name + ".png"},
              dir.Path().string(), {}, dir.File(name + ".in"), dir.File(name + ".out"),
              dir.File(name + ".err"));
  EXPECT_EQ(plain.Wait(kPatience), 0) << ReadBytes(dir.File(name + ".err"));
  return ReadPng(dir.File(name + ".png"));
}

const std::string kKnowledge = std::string(PONIRUN_TEST_DATA) + "/window/knowledge.dta";
const std::string kLine = "ぽにるん　すき　タピオカ　なのです？";
const std::string kFarewell = "ばいばい";

TEST(WindowDevice, FailsAtOnceWithoutADisplay) {
  TempDir dir;
  std::filesystem::copy_file(kKnowledge, dir.File("k.dta"));
  Child program({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", PONIRUN_BINARY, "--window",
                 "--file", "k.dta"},
                dir.Path().string(), {}, "/dev/null", dir.File("out"), dir.File("err"));
  EXPECT_EQ(program.Wait(kPatience), 1);
  EXPECT_NE(ReadBytes(dir.File("err")).find("display"), std::string::npos)
      << ReadBytes(dir.File("err"));
}

// The keys are real X key events, typed by xdotool through a keyboard map that holds every
// character of the dialogue before the program starts.
TEST(WindowDevice, ShowsTheScreenPixelForPixelWhileALineIsTyped) {
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (!HaveCommand(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  TempDir dir;
  FailureEvidence evidence;
  VirtualDisplay display(dir);
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start: " << ReadBytes(dir.File("xvfb.err"));
  std::string error;
  ASSERT_TRUE(display.BindCharacters(kLine + kFarewell, error)) << error;

  // The same dialogue in plain mode, its screenshot taken at the farewell: the one that the end
  // of input after the line brings, and the one after the farewell typed.
  const auto plain_png = PlainScreenshot(dir, "plain", kKnowledge, kLine + "\n");
  const auto farewell_png =
      PlainScreenshot(dir, "farewell", kKnowledge, kLine + "\n" + kFarewell + "\n");
  ASSERT_TRUE(plain_png && farewell_png);

  std::filesystem::copy_file(kKnowledge, dir.File("window.dta"));
  // The display libraries keep a few allocations until the process ends, which a sanitized
  // build would report as leaks.
  const std::vector<std::string> environment = {
      "DISPLAY=" + display.Name(), "SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS=detect_leaks=0"};
  display.WatchShownWindows();
  Child program({PONIRUN_BINARY, "--window", "--seed", "1", "--file", "window.dta"},
                dir.Path().string(), environment, "/dev/null", dir.File("window.out"),
                dir.File("window.err"));
  evidence.AddFile("window.err", dir.File("window.err"));
  evidence.AddFile("window.out", dir.File("window.out"));
  evidence.AddFile("xvfb.err", dir.File("xvfb.err"));
  WindowId id = 0;
  ASSERT_TRUE(WaitUntil([&] { return (id = display.WindowOf(program.Pid())) != 0; }, kPatience))
      << "the program mapped no window";
  // The window's first size and place, before any picture of it is judged.
  std::optional<WindowGeometry> geometry;
  ASSERT_TRUE(WaitUntil(
      [&] {
        geometry = display.Geometry(id);
        return geometry && geometry->width == 1280 && geometry->height == 800;
      },
      kPatience))
      << (geometry ? std::to_string(geometry->width) + "x" + std::to_string(geometry->height)
                   : "the window is gone");
  display.Focus(id);
  WatchedWindow window(display, id, evidence);

  // The first prompt: the title and the opening as in the plain run, the prompt in row 11.
  DecodedPng at_prompt;
  ASSERT_TRUE(window.WaitFor({}, [&](const DecodedPng& shown) {
    at_prompt = shown;
    auto cells = DifferingCells(shown, *plain_png, 1, 10);
    for (const std::string& cell : DifferingCells(shown, *plain_png, 11, 11, 1, 8)) {
      cells.push_back(cell);
    }
    return cells.empty() ? std::string() : "at the first prompt cells " + Listed(cells) + " differ";
  })) << window.Problem();
  // Her one window is the first shown: none flashed on the desktop before it.
  EXPECT_EQ(display.ShownWindows(), std::vector<WindowId>{id});
  TypeWatched(display, window, {}, 11, kLine, *plain_png, at_prompt);
  if (HasFatalFailure()) return;
  display.Run("xdotool key Return");

  // The picture, the title and the dialogue down to the reply are those of the plain run; the
  // prompt of the next turn stands in columns 7 and 8 of row 13 in both.
  ASSERT_TRUE(window.WaitFor({}, [&](const DecodedPng& shown) {
    auto cells = DifferingCells(shown, *plain_png, 1, 12);
    for (const std::string& cell : DifferingCells(shown, *plain_png, 13, 13, 1, 8)) {
      cells.push_back(cell);
    }
    return cells.empty() ? std::string() : "after the reply cells " + Listed(cells) + " differ";
  })) << window.Problem();

  display.Run("xdotool key F12");
  std::filesystem::path saved;
  std::optional<DecodedPng> saved_png;
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
          const std::string name = entry.path().filename().string();
          if (name.starts_with("ponirun-") && name.ends_with(".png")) saved = entry.path();
        }
        saved_png = saved.empty() ? std::nullopt : ReadPng(saved.string());  // once it is whole
        return saved_png.has_value();
      },
      kPatience))
      << "F12 saved no picture";

  // The window and the picture F12 made of the same screen agree in every cell but the caret's
  // (row 13, behind the prompt), which blinks in the window only: it shows and hides while the
  // program waits for a key.
  const std::vector<std::string> caret_cell = {"13,9"};
  const auto differs_from_f12 = [&](const DecodedPng& shown) {
    const auto cells = DifferingCells(shown, *saved_png, 1, 25);
    return cells.empty() || cells == caret_cell ? std::string()
                                                : "cells " + Listed(cells) + " differ from F12's";
  };
  // Until the next key the last row says, in reverse video over the whole row, where the
  // picture went; Shift, which types nothing, gives the row back.
  EXPECT_TRUE(window.WaitFor({}, [&](const DecodedPng& shown) {
    const auto above = DifferingCells(shown, *saved_png, 1, 24);
    if (!above.empty() && above != caret_cell) {
      return "cells " + Listed(above) + " above the last row differ from F12's";
    }
    return DifferingCells(shown, *saved_png, 25, 25).size() == 80
               ? std::string()
               : std::string("the last row does not say where the picture went");
  })) << window.Problem();
  display.Run("xdotool key shift");
  bool caret_seen = false;
  bool caret_gone = false;
  EXPECT_TRUE(window.WaitFor({}, [&](const DecodedPng& shown) {
    if (std::string differs = differs_from_f12(shown); !differs.empty()) return differs;
    const bool caret = !DifferingCells(shown, *saved_png, 13, 13, 9, 9).empty();
    caret_seen = caret_seen || caret;
    caret_gone = caret_gone || !caret;
    return caret_seen && caret_gone ? std::string() : "the caret has not blinked";
  })) << window.Problem();

  // A resized window shows the screen at the largest whole factor that fits, centred on black.
  const std::vector<std::pair<WindowGeometry, Placement>> sizes = {
      {{0, 0, 1400, 900}, {2, 60, 50}},
      {{0, 0, 1000, 700}, {1, 180, 150}},
      {{0, 0, 1300, 1000}, {2, 10, 100}}};
  for (const auto& [size, place] : sizes) {
    display.Place(id, size);
    EXPECT_TRUE(window.WaitFor(place, differs_from_f12))
        << size.width << "x" << size.height << ": " << window.Problem();
  }

  // The farewell, typed as the line was; the program ends.
  const Placement last_place = sizes.back().second;
  DecodedPng before_farewell;
  ASSERT_TRUE(window.WaitFor(last_place, [&](const DecodedPng& shown) {
    before_farewell = shown;
    return differs_from_f12(shown);
  })) << window.Problem();
  TypeWatched(display, window, last_place, 13, kFarewell, *farewell_png, before_farewell);
  if (HasFatalFailure()) return;
  display.Run("xdotool key Return");
  ASSERT_EQ(program.Wait(kPatience), 0);
  const std::string err = ReadBytes(dir.File("window.err"));
  EXPECT_NE(err.find("screenshot saved to " + saved.string()), std::string::npos) << err;
}

// SDL's own events, as the keyboard and an input method send them, pushed into a window device
// of this process.
class WindowEvents : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveCommand("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    display_.emplace(dir_);
    ASSERT_FALSE(display_->Name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", display_->Name().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
#if defined(__SANITIZE_ADDRESS__)
    // The display libraries keep a few allocations until the process ends.
    __lsan_disable();
    leak_checks_paused_ = true;
#endif
    std::string error;
    device_ = MakeWindowDevice(2, error);
    ASSERT_TRUE(device_) << error;
    ASSERT_TRUE(WaitUntil([&] { return (window_ = display_->WindowOf(getpid())) != 0; }, kPatience))
        << "the device mapped no window";
    screen_.palette.fill(0x444);
  }
  void TearDown() override {
    device_.reset();
#if defined(__SANITIZE_ADDRESS__)
    if (leak_checks_paused_) __lsan_enable();
#endif
    unsetenv("DISPLAY");
    unsetenv("SDL_AUDIODRIVER");
  }

  static void Push(SDL_Event event) { SDL_PushEvent(&event); }
  static void PushText(Uint32 type, const char* utf8) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_TEXTINPUT) {
      std::snprintf(event.text.text, sizeof event.text.text, "%s", utf8);
    } else {
      std::snprintf(event.edit.text, sizeof event.edit.text, "%s", utf8);
    }
    Push(event);
  }
  static void PushKey(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    Push(event);
  }
  // The keys the device has taken from the events pushed so far: they are all in SDL's queue
  // already, and a wait that has passed its deadline still takes the events waiting.
  std::vector<Key> KeysWaiting() {
    std::vector<Key> keys;
    while (device_->WaitForKey(screen_, std::chrono::steady_clock::now())) {
      keys.push_back(device_->NextKey(screen_));
    }
    return keys;
  }

  TempDir dir_;
  std::optional<VirtualDisplay> display_;
  std::unique_ptr<Device> device_;
  WindowId window_ = 0;
  Screen screen_;
  bool leak_checks_paused_ = false;
};

TEST_F(WindowEvents, EditingKeysAndTextBecomeKeys) {
  PushText(SDL_TEXTINPUT, "aあ\xF0\x9F\x98\x80");  // the emoji has no CP932 form: dropped
  PushKey(SDLK_a);                                 // its character came as text already
  PushKey(SDLK_LSHIFT);
  PushKey(SDLK_BACKSPACE);
  PushKey(SDLK_LEFT);
  PushKey(SDLK_e, KMOD_LCTRL);
  PushKey(SDLK_u, KMOD_LCTRL);
  PushKey(SDLK_F1);
  PushKey(SDLK_KP_ENTER);
  const std::vector<Key> keys = KeysWaiting();
  ASSERT_EQ(keys.size(), 7u);
  EXPECT_EQ(keys[0].kind, Key::Kind::Text);
  EXPECT_EQ(keys[0].text, SjisString("a\x82\xA0"));
  const Key::Kind kinds[] = {Key::Kind::Backspace, Key::Kind::Left,  Key::Kind::End,
                             Key::Kind::ClearLine, Key::Kind::Other, Key::Kind::Enter};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(keys[i + 1].kind, kinds[i]) << i;
}

// The input method's text being composed goes to the line editor whole, with its caret and
// clause: a short one in SDL_TEXTEDITING, a long one in SDL_TEXTEDITING_EXT; meanwhile the
// editing keys are the input method's.
TEST_F(WindowEvents, ComposedTextComesWholeWithItsCaretAndClause) {
  SDL_Event edit{};
  edit.type = SDL_TEXTEDITING;
  std::snprintf(edit.edit.text, sizeof edit.edit.text, "%s", "きょうは");
  edit.edit.start = 1;
  edit.edit.length = 2;
  Push(edit);
  PushKey(SDLK_RETURN);  // while composing, Enter is the input method's
  SDL_Event long_edit{};
  long_edit.type = SDL_TEXTEDITING_EXT;
  long_edit.editExt.text = SDL_strdup("ぽにるんすきにんじんですか");  // 39 bytes
  long_edit.editExt.start = 13;
  long_edit.editExt.length = -1;
  Push(long_edit);
  PushText(SDL_TEXTINPUT, "仮名");  // committed: the composition is gone
  PushKey(SDLK_RETURN);
  const std::vector<Key> keys = KeysWaiting();
  ASSERT_EQ(keys.size(), 5u);
  EXPECT_EQ(keys[0].kind, Key::Kind::Composing);
  EXPECT_EQ(keys[0].composition.text, Sjis("きょうは"));
  EXPECT_EQ(keys[0].composition.caret, 1u);
  EXPECT_EQ(keys[0].composition.clause, 1u);
  EXPECT_EQ(keys[0].composition.clause_end, 3u);
  EXPECT_EQ(keys[1].composition.text, Sjis("ぽにるんすきにんじんですか"));
  EXPECT_EQ(keys[1].composition.caret, 13u);
  EXPECT_EQ(keys[1].composition.clause_end, 13u);
  EXPECT_EQ(keys[2].kind, Key::Kind::Composing);
  EXPECT_EQ(ByteLength(keys[2].composition.text), 0);
  EXPECT_EQ(keys[3].text, SjisString("\x89\xBC\x96\xBC"));
  EXPECT_EQ(keys[4].kind, Key::Kind::Enter);
}

// A wait outside the dialogue ends on Ctrl-C or when the window is closed (as SIGTERM closes
// it); the keys typed meanwhile stay for the next line.
TEST_F(WindowEvents, AWaitEndsOnCtrlCOrTheClosedWindowAndKeepsTheKeys) {
  // Each wait has passed its deadline at once and handles the events pushed before it.
  const auto now = [] { return std::chrono::steady_clock::now(); };
  PushText(SDL_TEXTINPUT, "a");
  EXPECT_FALSE(device_->WaitForEnd(screen_, now()));
  PushKey(SDLK_c, KMOD_LCTRL);
  PushKey(SDLK_LEFT);
  EXPECT_TRUE(device_->WaitForEnd(screen_, now()));
  const std::vector<Key> keys = KeysWaiting();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].text, SjisString("a"));
  EXPECT_EQ(keys[1].kind, Key::Kind::Left);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_TRUE(device_->WaitForEnd(screen_, now()));
}

TEST_F(WindowEvents, ClosingTheWindowEndsTheInputForGood) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_EQ(device_->NextKey(screen_).kind, Key::Kind::EndOfInput);
  // The farewell's pause ends at once and its key is the end again.
  EXPECT_TRUE(device_->WaitForKey(screen_, std::chrono::steady_clock::now() + 5s));
  device_->DiscardPendingKeys();
  EXPECT_EQ(device_->NextKey(screen_).kind, Key::Kind::EndOfInput);
}

}  // namespace
