#include "web_device.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/cursor_walk.h"
#include "console/notice.h"
#include "console/typed_text.h"
#include "picture/font.h"
#include "picture/live_picture.h"
#include "picture/renderer.h"
#include "picture/screenshot.h"
#include "text/charset.h"

namespace {

using Clock = std::chrono::steady_clock;

// The events of the page, as its script numbers them (web/site/page.js).
enum PageEvent {
  kText = 0,  // committed text, UTF-8
  kEnter,
  kBackspace,
  kDelete,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kClearLine,
  kEndOfInput,
  kEndOrDelete,
  kOtherKey,
  kComposing,  // the input method's composition: its caret, a blank, its text (UTF-8)
  kScreenshot = 20,
  kUpload,
  kForget,
  kTalkAgain,
  kLost,
  kSaveText,
  kTeachText,
  kShowMap,
};

constexpr const char* kScreenshotPath = "/tmp/ponirun-screen.png";

// The page's side; `ponirunPage` is its script's object.
// The picture's lines `top` to `top + height` on the canvas, out of `rgba`, the whole picture as
// RGBA (640 × 4 bytes a line), as the canvas takes it.
EM_JS(void, PageDraw, (const uint8_t* rgba, int top, int height), {
  ponirunPage.draw(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 400 * 4), top, height);
});
EM_JS(void, PageText, (const char* utf8), { ponirunPage.text(UTF8ToString(utf8)); });
EM_JS(void, PageBell, (), { ponirunPage.bell(); });
EM_JS(void, PageMakeSoundWhenIdle, (), { ponirunPage.makeSoundWhenIdle(); });
EM_JS(void, PageDropKeys, (), { ponirunPage.dropKeys(); });
EM_JS(void, PageSaveScreenshot, (const char* path),
      { ponirunPage.saveScreenshot(UTF8ToString(path)); });
// The next event, its text into `text` (UTF-8, at most `size` bytes with the NUL); -1 for none.
EM_JS(int, PageNextEvent, (char* text, int size), {
  const event = ponirunPage.nextEvent();
  if (!event) return -1;
  stringToUTF8(event.text || "", text, size);
  return event.kind;
});
// Sleeps until an event comes or `ms` have passed.
EM_ASYNC_JS(void, PageWait, (int ms), { await ponirunPage.wait(ms); });

// One row of the text plane as a line of text (UTF-8, no line end); a blank cell and a NUL show
// as a space, and the spaces at its end are left out (no second byte of a pair is a space, so
// they go before the conversion).
std::string RowText(const std::array<Cell, Screen::kColumns>& cells) {
  std::array<char, Screen::kColumns> bytes;
  size_t length = 0;
  for (size_t column = 0; column < cells.size(); ++column) {
    const uint8_t byte = cells[column].byte;
    bytes[column] = byte == 0 ? ' ' : static_cast<char>(byte);
    if (bytes[column] != ' ') length = column + 1;
  }
  return Cp932ToUtf8(std::string_view(bytes.data(), length));
}

// Whether `size` bytes from `a` and `b` are the same, eight at a time: the picture's planes are
// compared at every drawing, and the browser's memcmp takes a byte at a time.
bool SameBytes(const uint8_t* a, const uint8_t* b, size_t size) {
  size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, a + at, 8);
    std::memcpy(&y, b + at, 8);
    if (x != y) return false;
  }
  return std::equal(a + at, a + size, b + at);
}

std::optional<Key::Kind> KeyOf(int event) {
  switch (event) {
    case kEnter:
      return Key::Kind::Enter;
    case kBackspace:
      return Key::Kind::Backspace;
    case kDelete:
      return Key::Kind::Delete;
    case kLeft:
      return Key::Kind::Left;
    case kRight:
      return Key::Kind::Right;
    case kHome:
      return Key::Kind::Home;
    case kEnd:
      return Key::Kind::End;
    case kClearLine:
      return Key::Kind::ClearLine;
    case kEndOfInput:
      return Key::Kind::EndOfInput;
    case kEndOrDelete:
      return Key::Kind::EndOrDelete;
    case kOtherKey:
      return Key::Kind::Other;
    default:
      return std::nullopt;
  }
}

std::optional<PageRequest> RequestOf(int event) {
  switch (event) {
    case kUpload:
      return PageRequest::Upload;
    case kForget:
      return PageRequest::Forget;
    case kTalkAgain:
      return PageRequest::TalkAgain;
    case kLost:
      return PageRequest::Lost;
    case kSaveText:
      return PageRequest::SaveText;
    case kTeachText:
      return PageRequest::TeachText;
    case kShowMap:
      return PageRequest::ShowMap;
    default:
      return std::nullopt;
  }
}

}  // namespace

struct WebDevice::Impl {
  std::function<bool(PageRequest)> ends_run;
  BlinkClock blink;
  std::deque<Key> keys;              // keys from the page, not yet delivered
  std::deque<PageRequest> requests;  // requests that came between runs
  bool in_run = true;                // false while AwaitRequest waits
  bool bell_owed = false;            // a bell came in a burst of keys
  bool sound_asked = false;          // the page was asked to make its sound
  // The browser shows the canvas only once the program waits: the screen is drawn then, and
  // only when it differs from the one drawn last.
  Screen drawn_screen;
  BlinkPhase drawn_phase = BlinkPhase::Shown;
  bool drawn = false;
  RgbaImage picture;  // the picture drawn last, row by row as rows change
  std::array<std::string, Screen::kRows> row_texts;  // the text mirror's rows, as drawn last

  void TakeEvents(const Screen& screen) {
    char text_buffer[1024];
    for (int event; (event = PageNextEvent(text_buffer, sizeof text_buffer)) >= 0;) {
      if (event == kText) {
        TakeText(text_buffer);
      } else if (event == kComposing) {
        TakeComposition(text_buffer);
      } else if (const auto kind = KeyOf(event)) {
        if (in_run) keys.push_back(Key{*kind, {}});
      } else if (event == kScreenshot) {
        SaveScreenshotForPage(screen);
      } else if (const auto request = RequestOf(event)) {
        if (!in_run) {
          requests.push_back(*request);
        } else if (*request != PageRequest::TalkAgain && ends_run(*request)) {
          throw RunInterrupted{*request};
        }
      }
    }
  }

  // Committed or pasted text comes character by character, as from a terminal: the line editor
  // takes what fits its limit, and the rest rings once for the whole paste.
  void TakeText(const char* utf8) {
    int dropped = 0;
    const SjisString typed = TypedText(utf8, dropped);
    if (dropped > 0) Ring();
    if (!in_run) return;
    for (const std::string_view character : SplitCharacters(typed.View())) {
      keys.push_back(Key{Key::Kind::Text, SjisString(std::string(character))});
    }
  }

  void TakeComposition(const char* event) {
    char* text = nullptr;
    const long caret = std::strtol(event, &text, 10);
    if (!in_run || *text != ' ') return;
    keys.push_back(
        Key{Key::Kind::Composing, {}, ComposingText(text + 1, static_cast<int>(caret), 0)});
  }

  // In a burst of keys the bells are one, rung when the burst has been taken.
  void Ring() {
    if (keys.empty()) {
      PageBell();
      bell_owed = false;
    } else {
      bell_owed = true;
    }
  }

  void RingOwedBell() {
    if (bell_owed && keys.empty()) Ring();
  }

  // The same picture as a screenshot of the native program: blinking text in its shown phase.
  static void SaveScreenshotForPage(const Screen& screen) {
    if (SaveScreenshot(screen, kScreenshotPath)) {
      PageSaveScreenshot(kScreenshotPath);
    } else {
      SayOnStderr(std::string("cannot write the screenshot ") + kScreenshotPath);
    }
  }

  // The text rows (from 1) that look different from what was drawn last, as the first and the
  // last of them; {0, -1} for none. A row shows its cells, its 16 lines of pixels and the caret;
  // in the other phase of the blinking, its blinking cells and the caret's line change.
  std::pair<int, int> ChangedRows(const Screen& screen, BlinkPhase phase) const {
    if (!drawn || screen.palette != drawn_screen.palette) return {1, Screen::kRows};
    const bool caret_moved = screen.caret_visible != drawn_screen.caret_visible ||
                             screen.caret_row != drawn_screen.caret_row ||
                             screen.caret_column != drawn_screen.caret_column ||
                             screen.caret_in_composition != drawn_screen.caret_in_composition;
    const auto caret_on = [](const Screen& s, int row) {
      return s.caret_visible && s.caret_row == row;
    };
    const size_t band = static_cast<size_t>(16 * Screen::kWidth);
    int first = 0;
    int last = -1;
    for (int row = 1; row <= Screen::kRows; ++row) {
      const auto& cells = screen.cells[static_cast<size_t>(row - 1)];
      const size_t from = band * static_cast<size_t>(row - 1);
      const bool blinks = std::any_of(cells.begin(), cells.end(),
                                      [](const Cell& cell) { return cell.colour & 16; });
      const bool changed =
          cells != drawn_screen.cells[static_cast<size_t>(row - 1)] ||
          !SameBytes(screen.pixels.data() + from, drawn_screen.pixels.data() + from, band) ||
          (caret_moved && (caret_on(screen, row) || caret_on(drawn_screen, row))) ||
          (phase != drawn_phase && (blinks || caret_on(screen, row)));
      if (!changed) continue;
      if (first == 0) first = row;
      last = row;
    }
    return {first, last};
  }

  // Draws only the rows that changed, and puts only their lines on the canvas; the text mirror
  // is made again from the rows of text that changed.
  void Redraw(const Screen& screen) {
    const BlinkPhase phase = blink.PhaseAt(Clock::now());
    const auto [first, last] = ChangedRows(screen, phase);
    bool text_changed = false;
    if (!drawn || screen.cells != drawn_screen.cells) {
      // A row that scrolled keeps its text from the row it was drawn in.
      const auto drawn_texts = row_texts;
      for (size_t row = 0; row < row_texts.size(); ++row) {
        const auto& cells = screen.cells[row];
        if (drawn && cells == drawn_screen.cells[row]) continue;
        const auto was =
            drawn ? std::find(drawn_screen.cells.begin(), drawn_screen.cells.end(), cells)
                  : drawn_screen.cells.end();
        row_texts[row] = was != drawn_screen.cells.end()
                             ? drawn_texts[static_cast<size_t>(was - drawn_screen.cells.begin())]
                             : RowText(cells);
      }
      text_changed = true;
    }
    drawn_screen.cells = screen.cells;
    if (first <= last) {
      // The rows outside these hold the same pixels.
      const size_t from = static_cast<size_t>(16 * (first - 1) * Screen::kWidth);
      const size_t to = static_cast<size_t>(16 * last * Screen::kWidth);
      std::copy(screen.pixels.begin() + static_cast<std::ptrdiff_t>(from),
                screen.pixels.begin() + static_cast<std::ptrdiff_t>(to),
                drawn_screen.pixels.begin() + static_cast<std::ptrdiff_t>(from));
    }
    drawn_screen.palette = screen.palette;
    drawn_screen.caret_visible = screen.caret_visible;
    drawn_screen.caret_row = screen.caret_row;
    drawn_screen.caret_column = screen.caret_column;
    drawn_screen.caret_in_composition = screen.caret_in_composition;
    drawn_phase = phase;
    drawn = true;
    if (first <= last) {
      DrawLiveRows(screen, SystemFont(), phase, first, last, picture);
      PageDraw(picture.bytes.data(), 16 * (first - 1), 16 * (last - first + 1));
    }
    if (text_changed) {
      std::string text;
      text.reserve(4 * Screen::kColumns * Screen::kRows);
      for (const std::string& row : row_texts) text.append(row).push_back('\n');
      PageText(text.c_str());
    }
  }

  bool EndAsked() const {
    return std::any_of(keys.begin(), keys.end(),
                       [](const Key& key) { return key.kind == Key::Kind::EndOfInput; });
  }

  // Takes events until a key is waiting (when `until_key`), the end is asked for (when
  // `until_end`), a request waits (between runs) or `until` has passed, drawing meanwhile so
  // blinking text keeps blinking.
  void Wait(const Screen& screen, std::optional<Deadline> until, bool until_key,
            bool until_end = false) {
    for (;;) {
      TakeEvents(screen);
      if (until_key && !keys.empty()) return;
      if (until_end && EndAsked()) return;
      if (!in_run && !requests.empty()) return;
      if (until && Clock::now() >= *until) return;
      RingOwedBell();
      Redraw(screen);
      const auto now = Clock::now();
      auto wake = blink.NextPhaseChange(now);
      if (until) wake = std::min(wake, *until);
      const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wake - now).count();
      PageWait(static_cast<int>(std::clamp<long long>(ms, 1, 500)));
    }
  }
};

WebDevice::WebDevice(std::function<bool(PageRequest)> ends_run) : impl_(std::make_unique<Impl>()) {
  impl_->ends_run = std::move(ends_run);
}

WebDevice::~WebDevice() = default;

void WebDevice::Show(Screen& screen) {
  impl_->TakeEvents(screen);
  impl_->RingOwedBell();
}

Key WebDevice::NextKey(Screen& screen) {
  if (!impl_->sound_asked) {
    // The first prompt is on the screen: the sound can be made once the page is idle.
    impl_->sound_asked = true;
    PageMakeSoundWhenIdle();
  }
  impl_->Wait(screen, std::nullopt, true);
  Key key = std::move(impl_->keys.front());
  impl_->keys.pop_front();
  return key;
}

bool WebDevice::WaitForKey(Screen& screen, Deadline deadline) {
  impl_->Wait(screen, deadline, true);
  return !impl_->keys.empty();
}

bool WebDevice::WaitForEnd(Screen& screen, Deadline deadline) {
  impl_->Wait(screen, deadline, false, true);
  const auto end = std::find_if(impl_->keys.begin(), impl_->keys.end(),
                                [](const Key& key) { return key.kind == Key::Kind::EndOfInput; });
  if (end == impl_->keys.end()) return false;
  impl_->keys.erase(end);
  return true;
}

bool WebDevice::KeyWaiting() { return !impl_->keys.empty(); }

void WebDevice::DiscardPendingKeys() {
  PageDropKeys();
  impl_->keys.clear();
}

void WebDevice::Bell() { impl_->Ring(); }

void WebDevice::Pace(Screen& screen, std::chrono::milliseconds pause) {
  impl_->Wait(screen, Clock::now() + pause, false);
}

PageRequest WebDevice::AwaitRequest(Screen& screen) {
  impl_->in_run = false;
  impl_->keys.clear();
  impl_->Wait(screen, std::nullopt, false);
  impl_->in_run = true;
  const PageRequest request = impl_->requests.front();
  impl_->requests.pop_front();
  return request;
}
