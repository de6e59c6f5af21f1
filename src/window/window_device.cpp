// The screen in an SDL2 window: the rendered 640 × 400 picture scaled by a whole factor, keys
// from SDL's keyboard and text input, the bell as a beep.
#include "window/window_device.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/line_keys.h"
#include "console/notice_row.h"
#include "console/typed_text.h"
#include "picture/font.h"
#include "picture/live_picture.h"
#include "picture/renderer.h"
#include "picture/screenshot_name.h"
#include "text/translation.h"
#include "window/window_modifiers.h"

namespace {

using Clock = std::chrono::steady_clock;

// The longest sleep in one wait for events: a quit that a signal asks for wakes no wait.
constexpr int kLongestWaitMs = 250;

// Sends stderr to /dev/null while it lives: the sound library reports a missing sound card
// there on its own, and a bell without sound is no error.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

// The bell: about 0.1 s of a 2 kHz tone; silent where no audio device opens.
class Beeper {
 public:
  Beeper() {
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) return;
    const int count = kRate / 10;
    tone_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      // A short fade at both ends keeps the tone from clicking.
      const double fade = std::min({1.0, i / 240.0, (count - i) / 240.0});
      tone_[static_cast<size_t>(i)] =
          static_cast<int16_t>(9000.0 * fade * std::sin(2.0 * M_PI * 2000.0 * i / kRate));
    }
    SDL_PauseAudioDevice(device_, 0);
  }
  ~Beeper() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;

  void Beep() {
    if (device_ == 0 || SDL_GetQueuedAudioSize(device_) > 0) return;
    SDL_QueueAudio(device_, tone_.data(), static_cast<Uint32>(tone_.size() * sizeof(int16_t)));
  }

 private:
  static constexpr int kRate = 48000;
  SDL_AudioDeviceID device_ = 0;
  std::vector<int16_t> tone_;
};

// The keys that edit a line, as in the terminal: the named keys and their Ctrl letters.
std::optional<Key::Kind> EditingKey(const SDL_Keysym& key) {
  if ((key.mod & KMOD_CTRL) && key.sym >= SDLK_a && key.sym <= SDLK_z) {
    if (const auto kind = LineKeyOfLetter(static_cast<char>('a' + (key.sym - SDLK_a)))) return kind;
  }
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Kind::Enter;
    case SDLK_BACKSPACE:
      return Key::Kind::Backspace;
    case SDLK_DELETE:
      return Key::Kind::Delete;
    case SDLK_LEFT:
      return Key::Kind::Left;
    case SDLK_RIGHT:
      return Key::Kind::Right;
    case SDLK_HOME:
      return Key::Kind::Home;
    case SDLK_END:
      return Key::Kind::End;
    default:
      return std::nullopt;
  }
}

// The role of a key that delivers nothing by itself (console/line_keys.h); nullopt for one that
// ends a pause.
std::optional<SilentKey> SilentRoleOf(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
      return SilentKey::Modifier;
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
      return SilentKey::Lock;
    default:
      break;
  }
  const bool types = key.sym >= 0x20 && key.sym < 0x7F && !(key.mod & (KMOD_CTRL | KMOD_ALT));
  const bool keypad_types = key.sym >= SDLK_KP_DIVIDE && key.sym <= SDLK_KP_PERIOD;
  if (types || keypad_types) return SilentKey::Typing;
  return std::nullopt;
}

class WindowDevice : public Device {
 public:
  WindowDevice(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture)
      : window_(window), renderer_(renderer), texture_(texture) {
    SDL_StartTextInput();
  }
  ~WindowDevice() override {
    SDL_StopTextInput();
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    beeper_.reset();
    SDL_Quit();
    for (const std::string& message : messages_) std::cerr << "ponirun: " << message << "\n";
  }
  WindowDevice(const WindowDevice&) = delete;
  WindowDevice& operator=(const WindowDevice&) = delete;

  void Show(Screen& screen) override {
    TakeEvents(screen);
    Redraw(screen);
  }

  Key NextKey(Screen& screen) override {
    Wait(screen, std::nullopt, true);
    if (keys_.empty()) return Key{Key::Kind::EndOfInput, {}};
    Key key = std::move(keys_.front());
    keys_.pop_front();
    return key;
  }

  bool WaitForKey(Screen& screen, Deadline deadline) override {
    Wait(screen, deadline, true);
    return !keys_.empty() || closed_;
  }

  bool WaitForEnd(Screen& screen, Deadline deadline) override {
    Wait(screen, deadline, false);
    const auto end = std::find_if(keys_.begin(), keys_.end(),
                                  [](const Key& key) { return key.kind == Key::Kind::EndOfInput; });
    if (end == keys_.end()) return false;
    keys_.erase(end);
    return true;
  }

  void DiscardPendingKeys() override {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
    SDL_FlushEvent(SDL_TEXTINPUT);
    keys_.clear();
    // Keys typed before are gone; a closed window stays closed, and what the input method
    // composes stays.
    if (closed_) keys_.push_back(Key{Key::Kind::EndOfInput, {}});
    if (Composing()) keys_.push_back(Key{Key::Kind::Composing, {}, composition_});
  }

  void Bell() override {
    if (!beeper_) beeper_.emplace();
    beeper_->Beep();
  }

  void Pace(Screen& screen, std::chrono::milliseconds pause) override {
    Wait(screen, Clock::now() + pause, false);
  }

  bool DeliversLines() const override { return false; }

 private:
  // Handles events until a key is waiting (when `until_key`) or `until` has passed, drawing
  // meanwhile so blinking text keeps blinking.
  void Wait(Screen& screen, std::optional<Deadline> until, bool until_key) {
    for (;;) {
      TakeEvents(screen);
      Redraw(screen);
      if (until_key && (!keys_.empty() || closed_)) return;
      const auto now = Clock::now();
      if (until && now >= *until) return;
      auto wake = blink_.NextPhaseChange(now);
      if (until) wake = std::min(wake, *until);
      const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wake - now).count();
      const int timeout = static_cast<int>(std::clamp<long long>(ms, 1, kLongestWaitMs));
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, timeout)) Handle(event, screen);
    }
  }

  void TakeEvents(Screen& screen) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, screen);
  }

  void Handle(const SDL_Event& event, Screen& screen) {
    switch (event.type) {
      case SDL_QUIT:
        Close();
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) Close();
        stale_ = true;
        break;
      case SDL_TEXTEDITING:
        TakeComposition(event.edit.text, event.edit.start, event.edit.length);
        break;
      case SDL_TEXTEDITING_EXT:
        TakeComposition(event.editExt.text, event.editExt.start, event.editExt.length);
        SDL_free(event.editExt.text);
        break;
      case SDL_TEXTINPUT:
        if (Composing()) TakeComposition("", 0, 0);
        TakeText(event.text.text);
        break;
      case SDL_KEYDOWN:
        TakeKeyDown(event.key.keysym, screen);
        break;
      default:
        break;
    }
  }

  void Close() {
    if (!closed_) keys_.push_back(Key{Key::Kind::EndOfInput, {}});
    closed_ = true;
  }

  // The input method's text being composed, whole (SDL asked for whole texts, not pieces),
  // for the line editor to show at the caret.
  void TakeComposition(const char* utf8, int start, int length) {
    Composition composition = ComposingText(utf8 ? utf8 : "", start, length);
    if (composition == composition_) return;
    keyed_notice_.reset();
    composition_ = std::move(composition);
    keys_.push_back(Key{Key::Kind::Composing, {}, composition_});
  }

  bool Composing() const { return ByteLength(composition_.text) > 0; }

  // Committed text; a character without a CP932 form rings and is dropped.
  void TakeText(std::string_view utf8) {
    keyed_notice_.reset();
    int dropped = 0;
    SjisString cp932 = TypedText(utf8, dropped);
    if (dropped > 0) Bell();
    if (ByteLength(cp932) > 0) keys_.push_back(Key{Key::Kind::Text, std::move(cp932)});
  }

  void TakeKeyDown(const SDL_Keysym& key, const Screen& screen) {
    if (key.sym == SDLK_F12) {
      keyed_notice_ = SaveKeyedScreenshot(screen);
      messages_.push_back(*keyed_notice_);
      return;
    }
    keyed_notice_.reset();
    // While the input method composes, the editing keys are its own.
    if (Composing()) return;
    if (const auto kind = EditingKey(key)) {
      keys_.push_back(Key{*kind, {}});
    } else if (!SilentRoleOf(key)) {
      keys_.push_back(Key{Key::Kind::Other, {}});
    }
  }

  // The largest whole factor that fits the window, centred; a window smaller than the screen
  // gets the screen shrunk with its aspect kept.
  SDL_Rect Placement() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const int whole = std::min(width / Screen::kWidth, height / Screen::kHeight);
    int w = Screen::kWidth * whole;
    int h = Screen::kHeight * whole;
    if (whole < 1) {
      const double fit = std::min(static_cast<double>(width) / Screen::kWidth,
                                  static_cast<double>(height) / Screen::kHeight);
      w = std::max(1, static_cast<int>(Screen::kWidth * fit));
      h = std::max(1, static_cast<int>(Screen::kHeight * fit));
    }
    return SDL_Rect{(width - w) / 2, (height - h) / 2, w, h};
  }

  void Redraw(const Screen& screen) {
    const std::unique_ptr<const Screen> noticed =
        keyed_notice_ ? std::make_unique<const Screen>(WithNoticeRow(screen, *keyed_notice_))
                      : nullptr;
    RgbImage image =
        LivePicture(noticed ? *noticed : screen, SystemFont(), blink_.PhaseAt(Clock::now()));
    if (!stale_ && image.bytes == shown_.bytes) return;
    shown_ = std::move(image);
    stale_ = false;
    SDL_UpdateTexture(texture_, nullptr, shown_.bytes.data(), RgbImage::kWidth * 3);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect place = Placement();
    SDL_RenderCopy(renderer_, texture_, nullptr, &place);
    SDL_RenderPresent(renderer_);
    // The input method's candidates appear next to the caret.
    const int factor = std::max(1, place.w / Screen::kWidth);
    SDL_Rect caret{place.x + 8 * (screen.caret_column - 1) * factor,
                   place.y + 16 * (screen.caret_row - 1) * factor, 8 * factor, 16 * factor};
    SDL_SetTextInputRect(&caret);
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  std::optional<Beeper> beeper_;  // opened at the first bell
  BlinkClock blink_;
  std::deque<Key> keys_;               // keys taken from SDL, not yet delivered
  Composition composition_;            // what the input method composes, not yet typed
  bool closed_ = false;                // the window was closed: the end of input
  bool stale_ = true;                  // the window needs drawing even if the picture is unchanged
  RgbImage shown_;                     // the picture last presented
  std::vector<std::string> messages_;  // said on stderr once the window is gone
  std::optional<std::string> keyed_notice_;  // what F12 said, on the last row until a key
};

// SDL's first renderer draws with OpenGL. Given a window made without it, SDL destroys that
// window, already shown, and opens a second: a flash on the desktop, and a window that a
// program watching the display may take for hers. So the window is made for OpenGL at once,
// and only a display without OpenGL gets a plain one (then drawn by SDL's software renderer).
SDL_Window* OpenWindowForTheRenderer(int scale) {
  for (const Uint32 flags :
       {Uint32{SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL}, Uint32{SDL_WINDOW_RESIZABLE}}) {
    if (SDL_Window* window =
            SDL_CreateWindow("ぽにるん", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             Screen::kWidth * scale, Screen::kHeight * scale, flags)) {
      return window;
    }
  }
  return nullptr;
}

}  // namespace

// The entry the program looks up when it loads this module; the caller owns the device.
extern "C" __attribute__((visibility("default"))) Device* PonirunOpenWindow(
    int scale, std::string* error_out) {
  std::string& error = *error_out;
  if (scale < 1) {
    error = _("the window's scale must be a whole number of 1 or more");
    return nullptr;
  }
  // Without a chosen driver SDL falls back to drawing off screen, which nobody would see.
  const bool driver_chosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
  if (!driver_chosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
    error = _("no display for the window: neither DISPLAY nor WAYLAND_DISPLAY is set");
    return nullptr;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = Filled(_("no display for the window: {1}"), {SDL_GetError()});
    return nullptr;
  }
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (!driver_chosen && (driver == "offscreen" || driver == "dummy")) {
    SDL_Quit();
    error = _("no display for the window: cannot reach the display");
    return nullptr;
  }
  FollowDisplayModifiers();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  // A long composition whole in one event, with its caret and clause, not in pieces.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  SDL_Window* window = OpenWindowForTheRenderer(scale);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                   Screen::kWidth, Screen::kHeight)
               : nullptr;
  if (!texture) {
    error = Filled(_("cannot open the window: {1}"), {SDL_GetError()});
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  return new WindowDevice(window, renderer, texture);
}
