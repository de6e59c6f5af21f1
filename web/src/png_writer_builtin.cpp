// EncodePng without libpng, for the browser's build: the rows go into stored (uncompressed)
// deflate blocks, which every PNG reader takes and which need no compressor.
#include <algorithm>
#include <array>
#include <cstdint>

#include "picture/png_writer.h"

namespace {

// Takes a byte at a time through a table built at the first call. The inversions at both ends let
// a sum be continued: passing the result for one piece as `crc` with the next piece gives the sum
// of both joined.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// `type` must have four characters. The length counts the data alone while the checksum covers
// type and data, so IEND has length 0 and a checksum over its four letters.
void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  PutBigEndian(out, Crc32(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

// The zlib stream of `raw` in stored blocks of at most 65535 bytes each.
std::string StoredZlib(const std::string& raw) {
  // The two header bytes, read as one number, must divide by 31: 0x7801 is 30721, or 31 × 991.
  std::string out = "\x78\x01";
  constexpr size_t kBlock = 65535;
  for (size_t at = 0; at < raw.size(); at += kBlock) {
    const size_t size = std::min(kBlock, raw.size() - at);
    const bool last = at + size >= raw.size();
    // Each block opens with its last-block flag, then its size and the size's complement, low byte
    // first. 70000 bytes give 00 FF FF 00 00 before 65535 bytes, then 01 71 11 8E EE before the
    // other 4465.
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(size & 0xFF);
    out += static_cast<char>(size >> 8);
    out += static_cast<char>(~size & 0xFF);
    out += static_cast<char>((~size >> 8) & 0xFF);
    out.append(raw, at, size);
  }
  // Adler-32, stored high byte first unlike the block sizes; the remainders keep both halves
  // within 16 bits.
  uint32_t a = 1;
  uint32_t b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(out, (b << 16) | a);
  return out;
}

}  // namespace

std::optional<std::string> EncodePng(const RgbImage& image, std::string&) {
  std::string header;
  PutBigEndian(header, RgbImage::kWidth);
  PutBigEndian(header, RgbImage::kHeight);
  // The explicit length keeps the NULs, at the first of which a C string would end.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
  std::string rows;
  const size_t row_bytes = RgbImage::kWidth * 3;
  for (size_t y = 0; y < RgbImage::kHeight; ++y) {
    rows += '\0';  // no filter
    rows.append(reinterpret_cast<const char*>(image.bytes.data()) + y * row_bytes, row_bytes);
  }
  std::string png = "\x89PNG\r\n\x1A\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(rows));
  PutChunk(png, "IEND", "");
  return png;
}
