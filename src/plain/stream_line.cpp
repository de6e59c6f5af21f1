#include "plain/stream_line.h"

#include <algorithm>
#include <istream>
#include <optional>
#include <string_view>

#include "console/cursor_walk.h"
#include "console/line_editor.h"
#include "text/charset.h"

namespace {

// Enough of the converted line to cut it: the character that may end past byte 255 is whole.
constexpr size_t kCutWindowBytes = 2 * kMaxLineBytes;
// The typed bytes converted at a time.
constexpr size_t kPieceBytes = 4096;

bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The longest run of whole characters from the start of `text` within the line limit.
std::string CutToLimit(std::string_view text) {
  size_t kept = 0;
  while (kept < text.size()) {
    const size_t length = CharacterLength(text, kept);
    if (kept + length > kMaxLineBytes) break;
    kept += length;
  }
  return std::string(text.substr(0, kept));
}

// Takes the bytes of one line as they come and keeps what its outcome needs.
class LineCollector {
 public:
  explicit LineCollector(StreamEncoding encoding) : encoding_(encoding) {}

  void Add(std::string_view bytes) {
    if (read_.size() < kStreamLineEchoBytes) {
      read_ += bytes.substr(0, kStreamLineEchoBytes - read_.size());
    }
    if (std::any_of(bytes.begin(), bytes.end(), IsControlByte)) refused_ = true;
    if (refused_) return;
    if (encoding_ == StreamEncoding::Cp932) {
      Keep(bytes);
      return;
    }
    pending_ += bytes;
    if (pending_.size() >= kPieceBytes) ConvertPending(false);
  }

  StreamLine Finish() {
    if (!refused_ && encoding_ == StreamEncoding::Utf8) ConvertPending(true);
    if (refused_) return {StreamLine::Kind::Refused, {}, std::move(read_)};
    return {StreamLine::Kind::Line, CutToLimit(converted_), {}};
  }

 private:
  void Keep(std::string_view text) {
    if (converted_.size() < kCutWindowBytes) {
      converted_ += text.substr(0, kCutWindowBytes - converted_.size());
    }
  }

  // Converts the pending bytes up to the last character that starts in them (all of them at
  // the end of the line), so that no character is split between two conversions.
  void ConvertPending(bool last) {
    size_t end = pending_.size();
    if (!last) {
      while (end > 0 && IsUtf8Continuation(pending_[end - 1])) --end;
      if (end > 0) --end;  // the last character may go on in the next bytes
      if (end == 0) {
        // Nothing but continuation bytes since the last character began: not UTF-8.
        if (pending_.size() > kPieceBytes) refused_ = true;
        return;
      }
    }
    const std::optional<std::string> piece = Utf8ToCp932(std::string_view(pending_).substr(0, end));
    if (!piece) {
      refused_ = true;
      return;
    }
    Keep(*piece);
    pending_.erase(0, end);
  }

  StreamEncoding encoding_;
  bool refused_ = false;
  std::string read_;       // the line as read, up to the echo limit
  std::string pending_;    // typed UTF-8 not yet converted
  std::string converted_;  // the start of the line in CP932
};

}  // namespace

StreamLine ReadStreamLine(std::istream& in, StreamEncoding encoding) {
  std::streambuf& source = *in.rdbuf();
  LineCollector line(encoding);
  std::string piece;
  bool any = false;
  bool carriage_return = false;  // a CR was read; it is dropped if the line ends behind it
  for (;;) {
    const auto next = source.sbumpc();
    if (next == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      break;
    }
    any = true;
    const char byte = std::char_traits<char>::to_char_type(next);
    if (byte == '\n') break;
    if (carriage_return) piece += '\r';
    carriage_return = byte == '\r';
    if (!carriage_return) piece += byte;
    if (piece.size() >= kPieceBytes) {
      line.Add(piece);
      piece.clear();
    }
  }
  if (!any) {
    in.setstate(std::ios::failbit);
    return {};
  }
  line.Add(piece);
  return line.Finish();
}
