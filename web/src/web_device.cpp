#include "web_device.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/cursor_walk.h"
#include "picture/font.h"
#include "picture/live_picture.h"
#include "picture/renderer.h"
#include "picture/screenshot.h"
#include "platform/typed_text.h"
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
};

constexpr const char* kScreenshotPath = "/tmp/ponirun-screen.png";

// The page's side; `ponirunPage` is its script's object.
// The picture as RGBA, 640 × 400 × 4 bytes, as the canvas takes it.
EM_JS(void, PageDraw, (const uint8_t* rgba),
      { ponirunPage.draw(HEAPU8.subarray(rgba, rgba + 1024000)); });
EM_JS(void, PageText, (const char* utf8), { ponirunPage.text(UTF8ToString(utf8)); });
EM_JS(void, PageBell, (), { ponirunPage.bell(); });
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

// The rows of the text plane as lines of text; a blank cell and a NUL show as a space.
std::string ScreenText(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= Screen::kRows; ++row) {
    std::string bytes;
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const unsigned char byte = screen.At(row, column).byte;
      bytes += byte == 0 ? ' ' : static_cast<char>(byte);
    }
    std::string line = Cp932ToUtf8(bytes);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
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
  // The browser shows the canvas only once the program waits: the screen is drawn then, and
  // only when it differs from the one drawn last.
  Screen drawn_screen;
  BlinkPhase drawn_phase = BlinkPhase::Shown;
  bool drawn = false;
  std::vector<uint8_t> rgba = std::vector<uint8_t>(RgbImage::kWidth * RgbImage::kHeight * 4);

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

  static bool LooksTheSame(const Screen& a, const Screen& b) {
    return a.cells == b.cells && a.pixels == b.pixels && a.palette == b.palette &&
           a.caret_visible == b.caret_visible && a.caret_row == b.caret_row &&
           a.caret_column == b.caret_column && a.caret_in_composition == b.caret_in_composition;
  }

  void Redraw(const Screen& screen) {
    const BlinkPhase phase = blink.PhaseAt(Clock::now());
    if (drawn && phase == drawn_phase && LooksTheSame(screen, drawn_screen)) return;
    const bool text_changed = !drawn || screen.cells != drawn_screen.cells;
    drawn_screen.cells = screen.cells;
    drawn_screen.pixels = screen.pixels;
    drawn_screen.palette = screen.palette;
    drawn_screen.caret_visible = screen.caret_visible;
    drawn_screen.caret_row = screen.caret_row;
    drawn_screen.caret_column = screen.caret_column;
    drawn_screen.caret_in_composition = screen.caret_in_composition;
    drawn_phase = phase;
    drawn = true;
    const RgbImage picture = LivePicture(screen, SystemFont(), phase);
    for (size_t from = 0, to = 0; from < picture.bytes.size(); from += 3, to += 4) {
      rgba[to] = picture.bytes[from];
      rgba[to + 1] = picture.bytes[from + 1];
      rgba[to + 2] = picture.bytes[from + 2];
      rgba[to + 3] = 255;
    }
    PageDraw(rgba.data());
    if (text_changed) PageText(ScreenText(screen).c_str());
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
