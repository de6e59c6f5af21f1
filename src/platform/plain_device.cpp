// The plain device: whole lines from a stream, the flow of the dialogue to a stream. Pauses
// do not wait and the bell is silent, so a run over files is quick and repeatable.
#include <algorithm>
#include <istream>
#include <ostream>
#include <string>
#include <thread>

#include "console/cursor_walk.h"
#include "console/flow.h"
#include "platform/charset.h"
#include "platform/devices.h"

namespace {

constexpr size_t kMaxLineBytes = 255;

// The longest run of whole characters from the start of `line` within the line limit.
std::string CutToLimit(const std::string& line) {
  size_t kept = 0;
  for (const std::string_view character : SplitCharacters(line)) {
    if (kept + character.size() > kMaxLineBytes) break;
    kept += character.size();
  }
  return line.substr(0, kept);
}

class PlainDevice : public Device {
 public:
  PlainDevice(std::istream& in, std::ostream& out, StreamEncoding encoding, std::ostream& err)
      : in_(in), out_(out), err_(err), encoding_(encoding) {}

  void Show(Screen& screen) override {
    for (size_t start = 0, end; (end = screen.notices.find('\n', start)) != std::string::npos;
         start = end + 1) {
      err_ << "ponirun: "
           << Cp932ToUtf8(std::string_view(screen.notices).substr(start, end - start)) << "\n"
           << std::flush;
    }
    screen.notices.clear();
    if (screen.flow.empty()) return;
    out_ << (encoding_ == StreamEncoding::Utf8 ? Cp932ToUtf8(screen.flow) : screen.flow);
    out_.flush();
    screen.flow.clear();
  }

  Key NextKey(Screen& screen) override {
    Show(screen);
    std::string line;
    if (!std::getline(in_, line)) return Key{Key::Kind::EndOfInput, {}};
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A keyboard types no control characters; a CR inside a learned line would end it early.
    const bool control = std::any_of(line.begin(), line.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 && c != '\t';
    });
    if (control) return Refuse(screen, line);
    if (encoding_ == StreamEncoding::Utf8) {
      auto converted = Utf8ToCp932(line);
      if (!converted) return Refuse(screen, line);
      line = std::move(*converted);
    }
    return Key{Key::Kind::Line, SjisString(CutToLimit(line))};
  }

  bool WaitForKey(Screen&, Deadline) override { return false; }
  bool WaitForEnd(Screen&, Deadline deadline) override {
    std::this_thread::sleep_until(deadline);
    return false;
  }
  void DiscardPendingKeys() override {}
  void Bell() override {}
  void Pace(Screen&, std::chrono::milliseconds) override {}
  bool DeliversLines() const override { return true; }

 private:
  // The screen cannot hold such a line; the transcript still shows it as it was read.
  Key Refuse(Screen& screen, const std::string& line) {
    if (AtFlowPosition(screen)) out_ << line << std::flush;
    return Key{Key::Kind::RefusedLine, {}};
  }

  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  StreamEncoding encoding_;
};

}  // namespace

std::unique_ptr<Device> MakePlainDevice(std::istream& in, std::ostream& out,
                                        StreamEncoding encoding, std::ostream& err) {
  return std::make_unique<PlainDevice>(in, out, encoding, err);
}
