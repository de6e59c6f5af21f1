// text/iconv_converter.h — a conversion between two charsets by the C library's iconv.
#pragma once

#include <iconv.h>

#include <mutex>
#include <optional>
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
