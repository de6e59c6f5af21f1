/*
 * Builds, joins and cuts byte strings while keeping them within the size limit. Cuts take a view
 * of the bytes and copy the part into a new string; a count larger than the text gives what is
 * there, while a negative one stops the run.
 */
#include "text/sjis_string.h"

#include "text/run_stop.h"

SjisString::SjisString(std::string_view bytes) : bytes_(bytes) {
  if (bytes_.size() > static_cast<size_t>(kMaxBytes))
    StopRun(FatalCause::NoRoomForTexts, "SjisString");
}

SjisString operator+(const SjisString& a, const SjisString& b) {
  // Checked here because the bytes are filled in directly, without the constructor's check; the
  // cause reported also differs from the constructor's.
  if (a.bytes_.size() + b.bytes_.size() > static_cast<size_t>(SjisString::kMaxBytes)) {
    StopRun(FatalCause::ArgumentOutOfRange, "concatenation");
  }
  SjisString joined;
  joined.bytes_.reserve(a.bytes_.size() + b.bytes_.size());
  joined.bytes_ = a.bytes_;
  joined.bytes_ += b.bytes_;
  return joined;
}

int ByteLength(const SjisString& s) { return static_cast<int>(s.Bytes().size()); }

SjisString LeftPart(const SjisString& s, int n) {
  if (n < 0) StopRun(FatalCause::ArgumentOutOfRange, "LeftPart");
  return SjisString(s.View().substr(0, static_cast<size_t>(n)));
}

SjisString RightPart(const SjisString& s, int n) {
  if (n < 0) StopRun(FatalCause::ArgumentOutOfRange, "RightPart");
  const int length = ByteLength(s);
  // Returns early so that the offset below cannot be negative; for 5 bytes and n = 2 it is 3.
  if (n >= length) return s;
  return SjisString(s.View().substr(static_cast<size_t>(length - n)));
}

SjisString MiddlePart(const SjisString& s, int p, int n) {
  if (n < 0 || p < 1) StopRun(FatalCause::ArgumentOutOfRange, "MiddlePart");
  // substr throws for a start beyond the end, so such a position gives an empty text first. For
  // "abc", p = 2 and n = 5 give "bc".
  if (p > ByteLength(s)) return SjisString();
  return SjisString(s.View().substr(static_cast<size_t>(p - 1), static_cast<size_t>(n)));
}

bool StartsWith(const SjisString& s, const SjisString& prefix) {
  return s.View().starts_with(prefix.View());
}

bool EndsWith(const SjisString& s, const SjisString& suffix) {
  return s.View().ends_with(suffix.View());
}
