// knowledge/knowledge_file.h — the knowledge file: header, name field, appends and reloads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "record/open_file.h"
#include "text/sjis_string.h"

struct KnowledgePart;
struct RunPart;

// Opens the file at `file.path` (a missing one is created empty) and decides on the opened
// descriptors whether it can serve as a knowledge file: a regular file, after symbolic links,
// that is empty or that WhyNotAKnowledgeFile takes for one. Empty when it can, and the descriptors
// stay open for OpenKnowledgeFile; else the reason, with nothing written and nothing left open.
[[nodiscard]] std::string CheckKnowledgeFile(KnowledgeFile& file);
// What an empty file becomes: the header and the seed sentences, or the header alone (for a
// file that is filled from a text of sentences).
enum class FreshStart { WithSeeds, HeaderOnly };
// Makes an empty file a fresh one; checks and opens the file first when that has not been done.
// Stops the run when it cannot.
void OpenKnowledgeFile(RunPart& run, FreshStart start = FreshStart::WithSeeds);
// The file's lock, for a run of operations that must see the file as nobody else changes it:
// the operations inside take it again at once, and it is given back by the outermost holder.
// Another program that holds it is waited for, the user told so.
class KnowledgeFileLock {
 public:
  KnowledgeFileLock(RunPart& run, const char* where);
  ~KnowledgeFileLock();
  KnowledgeFileLock(const KnowledgeFileLock&) = delete;
  KnowledgeFileLock& operator=(const KnowledgeFileLock&) = delete;

 private:
  KnowledgeFile& file_;
};
// The length of the open file.
[[nodiscard]] long KnowledgeFileLength(const RunPart& run);
[[nodiscard]] bool IsNewUser(const RunPart& run);
[[nodiscard]] SjisString ReadUserName(const RunPart& run);
void WriteUserName(RunPart& run, const SjisString& name);
// Appends whole CR LF lines; false (nothing written) when the text area would pass capacity.
// On return the lines are on the device: a reply may say they are kept. A file shorter than
// the run has known it is not written to, and a write or flush that fails is taken back; both
// stop the run.
[[nodiscard]] bool AppendText(RunPart& run, const SjisString& lines);
void ReloadText(RunPart& run, KnowledgePart& knowledge);
// The last `count` bytes of the file's text area (fewer when it is shorter), as they are now.
[[nodiscard]] SjisString ReadTextEnd(const RunPart& run, int count);
// How much of a text area of `length` bytes a run loads: all of it when it fits the capacity,
// else the whole CR LF lines that fit, found in `start`, its first bytes up to the capacity.
[[nodiscard]] size_t LoadedTextLength(std::string_view start, size_t length);
void CloseKnowledgeFile(RunPart& run);

// A whole knowledge file as a reader sees it.
struct KnowledgeFileContents {
  std::string header;  // the 88-byte header; empty for an empty file
  std::string text;    // the text area, all of it
};
// Reads the file at `path` under its lock, shared with other readers, creating and writing
// nothing. Empty when it could; else the reason. A writer that holds the lock is waited for,
// the wait told on stderr.
[[nodiscard]] std::string ReadKnowledgeFileAt(const std::string& path,
                                              KnowledgeFileContents& contents);
// A header's registered name, all the bytes the header holds of it (at most 67); empty for a
// new user's header.
[[nodiscard]] SjisString NameInHeader(std::string_view header);
