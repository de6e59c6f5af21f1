#include "knowledge/foreign_file.h"

#include <algorithm>

#include "text/translation.h"

namespace {

struct Signature {
  std::string_view bytes;
  const char* reason;
};

// The first bytes of formats a knowledge file is mistaken for.
constexpr Signature kSignatures[] = {
    {"\x89PNG\r\n\x1a\n", N_("starts as a PNG picture does")},
    {"\x1f\x8b", N_("starts as gzip-compressed data does")},
    {"PK\x03\x04", N_("starts as a zip archive does")},
    {"PK\x05\x06", N_("starts as a zip archive does")},
    {"%PDF-", N_("starts as a PDF document does")},
    {"\x7f"
     "ELF",
     N_("starts as an ELF program does")},
    {"\xef\xbb\xbf", N_("starts with a UTF-8 byte-order mark")},
};

}  // namespace

std::string WhyNotAKnowledgeFile(std::string_view file_start) {
  if (!file_start.empty() && file_start.size() < static_cast<size_t>(kHeaderBytes)) {
    return Filled(file_start.size() == 1 ? _("is {1} byte long, shorter than its {2}-byte header")
                                         : _("is {1} bytes long, shorter than its {2}-byte header"),
                  {std::to_string(file_start.size()), std::to_string(kHeaderBytes)});
  }
  for (const Signature& signature : kSignatures) {
    if (file_start.starts_with(signature.bytes)) return _(signature.reason);
  }
  const std::string_view text =
      file_start.substr(0, kBytesToJudge)
          .substr(std::min(file_start.size(), static_cast<size_t>(kHeaderBytes)));
  for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    if (at == 0 || text[at - 1] != '\r') {
      return Filled(_("has a line that ends in a line feed without a carriage return, at byte {1} "
                      "(a text file?)"),
                    {std::to_string(kHeaderBytes + at + 1)});
    }
  }
  return {};
}
