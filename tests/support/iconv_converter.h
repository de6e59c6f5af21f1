// support/iconv_converter.h — a conversion between two charsets by the C library's iconv, which
// the CP932 table is held to.
#pragma once

#include <iconv.h>

#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class IconvConverter {
 public:
  // Throws std::runtime_error when the C library cannot convert between the two.
  IconvConverter(const char* to, const char* from);
  ~IconvConverter();
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  // The whole of `in`, or nullopt where iconv refuses any of it. Each call starts afresh: the
  // descriptor's shift state is reset.
  std::optional<std::string> Convert(std::string_view in);

 private:
  iconv_t cd_;
  std::mutex mutex_;
};

inline IconvConverter::IconvConverter(const char* to, const char* from)
    : cd_(iconv_open(to, from)) {
  if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
}

inline IconvConverter::~IconvConverter() { iconv_close(cd_); }

inline std::optional<std::string> IconvConverter::Convert(std::string_view in) {
  std::lock_guard lock(mutex_);
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  std::string out(in.size() * 4 + 8, '\0');
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  if (iconv(cd_, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1)) return std::nullopt;
  out.resize(out.size() - dst_left);
  return out;
}
