// text/sjis_string.h — Shift-JIS byte strings, their cuts and concatenation.
#pragma once

#include <string>
#include <string_view>

// A Shift-JIS (CP932) text of 0 to 32767 bytes. Positions are 1-based byte positions and
// cuts may split a two-byte character.
class SjisString {
 public:
  static constexpr int kMaxBytes = 32767;

  SjisString() = default;
  // Takes raw bytes; more than kMaxBytes stops the run (no room for texts).
  explicit SjisString(std::string_view bytes);

  const std::string& Bytes() const { return bytes_; }
  std::string_view View() const { return bytes_; }
  bool Empty() const { return bytes_.empty(); }
  // The byte at 1-based position p (1 ≤ p ≤ length).
  unsigned char At(int p) const { return static_cast<unsigned char>(bytes_[p - 1]); }

  friend bool operator==(const SjisString&, const SjisString&) = default;
  friend SjisString operator+(const SjisString& a, const SjisString& b);

 private:
  std::string bytes_;
};

[[nodiscard]] int ByteLength(const SjisString& s);
[[nodiscard]] SjisString LeftPart(const SjisString& s, int n);
[[nodiscard]] SjisString RightPart(const SjisString& s, int n);
[[nodiscard]] SjisString MiddlePart(const SjisString& s, int p, int n);
// Whether s starts with the bytes of prefix (a comparison of LeftPart(s, n) with a text of n
// bytes).
[[nodiscard]] bool StartsWith(const SjisString& s, const SjisString& prefix);
[[nodiscard]] bool EndsWith(const SjisString& s, const SjisString& suffix);

// Lead bytes of two-byte characters: 0x81–0x9F and 0xE0–0xFC.
[[nodiscard]] inline bool IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
