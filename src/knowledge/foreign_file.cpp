#include "knowledge/foreign_file.h"

#include <algorithm>

namespace {

struct Signature {
  std::string_view bytes;
  const char* reason;
};

// The first bytes of formats a knowledge file is mistaken for.
constexpr Signature kSignatures[] = {
    {"\x89PNG\r\n\x1a\n", "starts as a PNG picture does"},
    {"\x1f\x8b", "starts as gzip-compressed data does"},
    {"PK\x03\x04", "starts as a zip archive does"},
    {"PK\x05\x06", "starts as a zip archive does"},
    {"%PDF-", "starts as a PDF document does"},
    {"\x7f"
     "ELF",
     "starts as an ELF program does"},
    {"\xef\xbb\xbf", "starts with a UTF-8 byte-order mark"},
};

}  // namespace

std::string WhyNotAKnowledgeFile(std::string_view file_start) {
  if (!file_start.empty() && file_start.size() < static_cast<size_t>(kHeaderBytes)) {
    const std::string bytes = file_start.size() == 1 ? " byte" : " bytes";
    return "is " + std::to_string(file_start.size()) + bytes + " long, shorter than its " +
           std::to_string(kHeaderBytes) + "-byte header";
  }
  for (const Signature& signature : kSignatures) {
    if (file_start.starts_with(signature.bytes)) return signature.reason;
  }
  const std::string_view text =
      file_start.substr(0, kBytesToJudge)
          .substr(std::min(file_start.size(), static_cast<size_t>(kHeaderBytes)));
  for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    if (at == 0 || text[at - 1] != '\r') {
      return "has a line that ends in a line feed without a carriage return, at byte " +
             std::to_string(kHeaderBytes + at + 1) + " (a text file?)";
    }
  }
  return {};
}
