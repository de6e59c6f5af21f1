// knowledge/foreign_file.h — telling a knowledge file from a file of another kind by its bytes.
#pragma once

#include <string>
#include <string_view>

#include "record/open_file.h"

// How many of a file's first bytes WhyNotAKnowledgeFile needs: the header and as much of the
// text area as a reload loads.
constexpr size_t kBytesToJudge = kHeaderBytes + kTextCapacity;

// What the bytes at a file's start say it is, for one who words it: a knowledge file as far as
// can be told, or a file of another kind and what shows it.
struct FileJudgement {
  enum class Kind { MayBeKnowledge, TooShort, OtherFormat, BareLineFeed };
  Kind kind = Kind::MayBeKnowledge;
  std::string_view format;  // OtherFormat: "PNG", "gzip", "zip", "PDF", "ELF" or "BOM"
  size_t number = 0;  // TooShort: the file's length; BareLineFeed: the line feed's byte, from 1
};
[[nodiscard]] FileJudgement JudgeFileStart(std::string_view file_start);

// Why a file that begins with `file_start` (its first kBytesToJudge bytes, or all of a shorter
// file) is clearly not a knowledge file, as a clause that follows the file's name ("is 5 bytes
// long, …"); empty when it can be one. Refused: a file of 1 to 87 bytes, shorter than the
// header; a file that starts with the signature of another format (PNG, gzip, zip, PDF, ELF)
// or with a UTF-8 byte-order mark; a text area with a line feed that follows no carriage
// return, as the lines of a text file of another system end. The header's bytes are not
// looked at otherwise, nor odd bytes in the lines: any file this program writes passes.
[[nodiscard]] std::string WhyNotAKnowledgeFile(std::string_view file_start);
