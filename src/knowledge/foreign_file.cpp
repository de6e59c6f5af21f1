/*
 * Judges from a file's first bytes whether it is clearly of another kind. JudgeFileStart tests
 * length, then signatures, then line ends, and the first test that fails decides the verdict.
 * WhyNotAKnowledgeFile turns that verdict into a translated clause, empty when nothing speaks
 * against the file.
 */
#include "knowledge/foreign_file.h"

#include <algorithm>

#include "text/translation.h"

namespace {

struct Signature {
  // Built from a literal, so it would end at a zero byte.
  std::string_view bytes;
  std::string_view format;
  const char* reason;
};

// The first bytes of formats a knowledge file is mistaken for.
constexpr Signature kSignatures[] = {
    {"\x89PNG\r\n\x1a\n", "PNG", N_("starts as a PNG picture does")},
    {"\x1f\x8b", "gzip", N_("starts as gzip-compressed data does")},
    {"PK\x03\x04", "zip", N_("starts as a zip archive does")},
    {"PK\x05\x06", "zip", N_("starts as a zip archive does")},
    {"%PDF-", "PDF", N_("starts as a PDF document does")},
    {"\x7f"
     "ELF",
     "ELF", N_("starts as an ELF program does")},
    {"\xef\xbb\xbf", "BOM", N_("starts with a UTF-8 byte-order mark")},
};

const Signature* SignatureOf(std::string_view file_start) {
  for (const Signature& signature : kSignatures) {
    if (file_start.starts_with(signature.bytes)) return &signature;
  }
  return nullptr;
}

}  // namespace

FileJudgement JudgeFileStart(std::string_view file_start) {
  using Kind = FileJudgement::Kind;
  // An empty file passes, since it can still be made a fresh one; a 10-byte PNG is called too
  // short, not a PNG.
  if (!file_start.empty() && file_start.size() < static_cast<size_t>(kHeaderBytes)) {
    return {Kind::TooShort, {}, file_start.size()};
  }
  if (const Signature* signature = SignatureOf(file_start)) {
    return {Kind::OtherFormat, signature->format, 0};
  }
  // The min matters for an empty file, where substr(kHeaderBytes) would throw.
  const std::string_view text =
      file_start.substr(0, kBytesToJudge)
          .substr(std::min(file_start.size(), static_cast<size_t>(kHeaderBytes)));
  for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    // A line feed that opens the text area counts as bare whatever byte ends the header: at 0
    // gives byte 89.
    if (at == 0 || text[at - 1] != '\r') return {Kind::BareLineFeed, {}, kHeaderBytes + at + 1};
  }
  return {};
}

std::string WhyNotAKnowledgeFile(std::string_view file_start) {
  const FileJudgement judgement = JudgeFileStart(file_start);
  switch (judgement.kind) {
    case FileJudgement::Kind::MayBeKnowledge:
      break;
    case FileJudgement::Kind::TooShort:
      return Filled(judgement.number == 1
                        ? _("is {1} byte long, shorter than its {2}-byte header")
                        : _("is {1} bytes long, shorter than its {2}-byte header"),
                    {std::to_string(judgement.number), std::to_string(kHeaderBytes)});
    case FileJudgement::Kind::OtherFormat:
      // The verdict carries no reason, so the table is searched again; the same bytes match again,
      // so the pointer is not null.
      return _(SignatureOf(file_start)->reason);
    case FileJudgement::Kind::BareLineFeed:
      return Filled(_("has a line that ends in a line feed without a carriage return, at byte {1} "
                      "(a text file?)"),
                    {std::to_string(judgement.number)});
  }
  return {};
}
