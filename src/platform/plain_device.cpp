// The plain device: whole lines from a stream, the flow of the dialogue to a stream. Pauses
// do not wait and the bell is silent, so a run over files is quick and repeatable.
#include <ostream>
#include <string>

#include "console/flow.h"
#include "platform/charset.h"
#include "platform/devices.h"
#include "platform/stream_line.h"

namespace {

class PlainDevice : public Device {
 public:
  PlainDevice(std::istream& in, std::ostream& out, StreamEncoding encoding)
      : in_(in), out_(out), encoding_(encoding) {}

  void Show(Screen& screen) override {
    if (screen.flow.empty()) return;
    out_ << (encoding_ == StreamEncoding::Utf8 ? Cp932ToUtf8(screen.flow) : screen.flow);
    out_.flush();
    screen.flow.clear();
  }

  Key NextKey(Screen& screen) override {
    Show(screen);
    StreamLine line = ReadStreamLine(in_, encoding_);
    switch (line.kind) {
      case StreamLine::Kind::Line:
        return Key{Key::Kind::Line, SjisString(std::move(line.text))};
      case StreamLine::Kind::Refused:
        return Refuse(screen, line.read);
      case StreamLine::Kind::Ended:
        break;
    }
    return Key{Key::Kind::EndOfInput, {}};
  }

  bool WaitForKey(Screen&, Deadline) override { return false; }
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
  StreamEncoding encoding_;
};

}  // namespace

std::unique_ptr<Device> MakePlainDevice(std::istream& in, std::ostream& out,
                                        StreamEncoding encoding) {
  return std::make_unique<PlainDevice>(in, out, encoding);
}
