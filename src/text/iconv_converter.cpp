/*
 * Keeps one iconv descriptor for the object's lifetime and sends each text through it under a
 * lock, because the descriptor holds conversion state that simultaneous calls would mix.
 */
#include "text/iconv_converter.h"

#include <stdexcept>

IconvConverter::IconvConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
  if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
}

IconvConverter::~IconvConverter() { iconv_close(cd_); }

std::optional<std::string> IconvConverter::Convert(std::string_view in) {
  std::lock_guard lock(mutex_);
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  // Four output bytes per input byte and eight to spare: iconv fails when the output runs out of
  // room, which would look like text it refuses.
  std::string out(in.size() * 4 + 8, '\0');
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  if (iconv(cd_, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1)) return std::nullopt;
  out.resize(out.size() - dst_left);
  return out;
}
