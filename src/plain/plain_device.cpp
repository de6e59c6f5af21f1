// The plain device: whole lines from a stream, the flow of the dialogue to a stream. Pauses
// do not wait and the bell is silent, so a run over files is quick and repeatable.
#include "plain/plain_device.h"

#include <ostream>
#include <string>
#include <thread>

#include "console/cursor_walk.h"
#include "console/flow.h"
#include "console/notice.h"
#include "plain/stream_line.h"
#include "text/charset.h"
#include "text/utf8.h"

namespace {

// Bytes that would steer the terminal that shows the stream: the C0 controls but the line end,
// and DEL.
bool IsControlByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b < 0x20 && b != '\n') || b == 0x7F;
}

// A control byte as the stream shows it: its control picture (U+2400 + byte, U+2421 for DEL),
// or in CP932, which has no such signs, caret notation (^[ for ESC, ^? for DEL).
void AppendStandIn(std::string& out, char c, StreamEncoding encoding) {
  const auto b = static_cast<unsigned char>(c);
  if (encoding == StreamEncoding::Cp932) {
    out += '^';
    out += b == 0x7F ? '?' : static_cast<char>(b + 0x40);
    return;
  }
  AppendUtf8(out, b == 0x7F ? 0x2421 : 0x2400 + b);
}

// Whether `bytes` holds a C1 control at `at` in UTF-8 (U+0080 to U+009F: C2 80 to C2 9F), which
// some terminals act on as on an escape sequence (C2 9B is CSI).
bool IsC1ControlAt(std::string_view bytes, size_t at) {
  if (at + 1 >= bytes.size() || static_cast<unsigned char>(bytes[at]) != 0xC2) return false;
  const auto next = static_cast<unsigned char>(bytes[at + 1]);
  return next >= 0x80 && next <= 0x9F;
}

// A C1 control's stand-in: its code in hex between angle brackets ("<9B>" for CSI), as Unicode
// has no pictures of them.
void AppendC1StandIn(std::string& out, char second_byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  const auto code = static_cast<unsigned char>(second_byte);
  out += '<';
  out += kDigits[code >> 4];
  out += kDigits[code & 15];
  out += '>';
}

// Bytes as they are, but every control byte as its stand-in, and in UTF-8 every C1 control.
void AppendWithStandIns(std::string& out, std::string_view bytes, StreamEncoding encoding) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (IsControlByte(bytes[i])) {
      AppendStandIn(out, bytes[i], encoding);
    } else if (encoding == StreamEncoding::Utf8 && IsC1ControlAt(bytes, i)) {
      AppendC1StandIn(out, bytes[++i]);
    } else {
      out += bytes[i];
    }
  }
}

// The flow as the stream shows it, character by character, so that a lead byte that stood
// alone takes nothing after it. In UTF-8 it is U+FFFD, as any byte or pair without a character
// is; the characters between control bytes and such lead bytes are converted in one go.
std::string StreamText(std::string_view flow, StreamEncoding encoding) {
  std::string out;
  if (encoding == StreamEncoding::Cp932) {
    ForEachCharacter(flow, [&](std::string_view character) {
      if (IsLoneLeadInFlow(character)) character.remove_suffix(1);
      AppendWithStandIns(out, character, encoding);
    });
    return out;
  }
  size_t run = 0;  // the first byte not yet written
  size_t at = 0;
  ForEachCharacter(flow, [&](std::string_view character) {
    const bool lone_lead = IsLoneLeadInFlow(character);
    if (lone_lead || (character.size() == 1 && IsControlByte(character[0]))) {
      out += Cp932ToUtf8(flow.substr(run, at - run));
      if (lone_lead) {
        out += "\uFFFD";
      } else {
        AppendStandIn(out, character[0], encoding);
      }
      run = at + character.size();
    }
    at += character.size();
  });
  out += Cp932ToUtf8(flow.substr(run));
  return out;
}

class PlainDevice : public Device {
 public:
  PlainDevice(std::istream& in, std::ostream& out, StreamEncoding encoding)
      : in_(in), out_(out), encoding_(encoding) {}

  void Show(Screen& screen) override {
    if (screen.flow.empty()) return;
    out_ << StreamText(screen.flow, encoding_);
    out_.flush();
    screen.flow.clear();
  }

  bool ShowsPicture() const override { return false; }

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
  bool WaitForEnd(Screen&, Deadline deadline) override {
    std::this_thread::sleep_until(deadline);
    return false;
  }
  void DiscardPendingKeys() override {}
  void Bell() override {}
  void Pace(Screen&, std::chrono::milliseconds) override {}
  bool DeliversLines() const override { return true; }
  // A word about the run (a file's path in it) reaches stderr with the stand-ins of the stream,
  // a wait's too, since no screen shows it.
  void Notice(const std::string& message, NoticeSpan) override {
    std::string shown;
    AppendWithStandIns(shown, message, StreamEncoding::Utf8);
    SayOnStderr(shown);
  }

 private:
  // The screen cannot hold such a line; the transcript still shows it as it was read, its
  // control bytes as their stand-ins.
  Key Refuse(Screen& screen, const std::string& line) {
    if (AtFlowPosition(screen)) {
      std::string shown;
      AppendWithStandIns(shown, line, encoding_);
      out_ << shown << std::flush;
    }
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
