// EncodePng without libpng, for the browser's build: the rows go into one deflate block of the
// format's fixed codes, which needs no code tables of its own.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/png_writer.h"

namespace {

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

void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  PutBigEndian(out, Crc32(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

// Bits into bytes, the first bit into the lowest bit, as deflate packs them.
class BitWriter {
 public:
  void Put(uint32_t bits, int count) {
    for (int i = 0; i < count; ++i) {
      if (used_ == 0) out_ += '\0';
      if ((bits >> i) & 1) out_.back() = static_cast<char>(out_.back() | (1 << used_));
      used_ = (used_ + 1) % 8;
    }
  }
  // A Huffman code goes with its first bit the code's highest.
  void PutCode(uint32_t code, int length) {
    uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1) << (length - 1 - i);
    Put(reversed, length);
  }
  std::string& Bytes() { return out_; }

 private:
  std::string out_;
  int used_ = 0;  // bits used of the last byte
};

// The fixed Huffman code of a literal, a length symbol (257 to 285) or the block's end (256).
void PutSymbol(BitWriter& bits, int symbol) {
  if (symbol < 144) {
    bits.PutCode(0x30 + symbol, 8);
  } else if (symbol < 256) {
    bits.PutCode(0x190 + symbol - 144, 9);
  } else if (symbol < 280) {
    bits.PutCode(symbol - 256, 7);
  } else {
    bits.PutCode(0xC0 + symbol - 280, 8);
  }
}

// A match of `length` (3 to 258) bytes `distance` (1 to 32768) bytes back.
void PutMatch(BitWriter& bits, int length, int distance) {
  static constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
  static constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  static constexpr std::array<int, 30> kDistanceBase = {
      1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
      193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  int code = 28;
  while (kLengthBase[static_cast<size_t>(code)] > length) --code;
  PutSymbol(bits, 257 + code);
  bits.Put(static_cast<uint32_t>(length - kLengthBase[static_cast<size_t>(code)]),
           kLengthExtra[static_cast<size_t>(code)]);
  code = 29;
  while (kDistanceBase[static_cast<size_t>(code)] > distance) --code;
  bits.PutCode(static_cast<uint32_t>(code), 5);
  bits.Put(static_cast<uint32_t>(distance - kDistanceBase[static_cast<size_t>(code)]),
           code < 4 ? 0 : code / 2 - 1);
}

// The zlib stream of `raw`: one block of fixed Huffman codes, the repeats found through chains
// of earlier places with the same three bytes (a screen is mostly runs of a few colours).
std::string DeflatedZlib(const std::string& raw) {
  constexpr int kWindow = 32768;
  constexpr int kLongest = 258;
  constexpr int kChainSteps = 64;
  const auto byte = [&](size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(raw[at])); };
  const auto hash = [&](size_t at) {
    return (byte(at) << 10 ^ byte(at + 1) << 5 ^ byte(at + 2)) & 0x7FFF;
  };
  std::vector<int> head(0x8000, -1);
  std::vector<int> previous(raw.size(), -1);
  const auto remember = [&](size_t at) {
    if (at + 2 >= raw.size()) return;
    const uint32_t h = hash(at);
    previous[at] = head[h];
    head[h] = static_cast<int>(at);
  };
  BitWriter bits;
  bits.Put(1, 1);  // the last block
  bits.Put(1, 2);  // of fixed codes
  for (size_t at = 0; at < raw.size();) {
    int best_length = 0;
    int best_distance = 0;
    if (at + 2 < raw.size()) {
      const int most = static_cast<int>(std::min<size_t>(kLongest, raw.size() - at));
      int steps = kChainSteps;
      for (int from = head[hash(at)]; from >= 0 && steps-- > 0;
           from = previous[static_cast<size_t>(from)]) {
        const int distance = static_cast<int>(at) - from;
        if (distance > kWindow) break;
        int length = 0;
        while (length < most &&
               raw[static_cast<size_t>(from + length)] == raw[at + static_cast<size_t>(length)])
          ++length;
        if (length > best_length) {
          best_length = length;
          best_distance = distance;
          if (length == most) break;
        }
      }
    }
    if (best_length >= 3) {
      PutMatch(bits, best_length, best_distance);
      for (int i = 0; i < best_length; ++i) remember(at + static_cast<size_t>(i));
      at += static_cast<size_t>(best_length);
    } else {
      PutSymbol(bits, static_cast<int>(byte(at)));
      remember(at);
      ++at;
    }
  }
  PutSymbol(bits, 256);
  std::string out = "\x78\x01" + bits.Bytes();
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
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
  std::string rows;
  const size_t row_bytes = RgbImage::kWidth * 3;
  for (size_t y = 0; y < RgbImage::kHeight; ++y) {
    rows += '\0';  // no filter
    rows.append(reinterpret_cast<const char*>(image.bytes.data()) + y * row_bytes, row_bytes);
  }
  std::string png = "\x89PNG\r\n\x1A\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", DeflatedZlib(rows));
  PutChunk(png, "IEND", "");
  return png;
}
