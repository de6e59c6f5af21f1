// knowledge/knowledge_file.h — the knowledge file: header, name field, appends and reloads.
#pragma once

#include <string>

#include "text/sjis_string.h"

struct DialogueState;

// The open knowledge file of a run.
struct KnowledgeFile {
  std::string path = "PONIRUN.DTA";  // from --file, else the working directory's file
  int fd = -1;                       // read and write by byte position (header, reloads)
  int append_fd = -1;                // O_APPEND: every append lands at the true end
  long known_length = 0;  // the longest this run has seen the file; shorter, it was cut behind it

  KnowledgeFile() = default;
  KnowledgeFile(const KnowledgeFile&) = delete;
  KnowledgeFile& operator=(const KnowledgeFile&) = delete;
  ~KnowledgeFile();  // closes what is still open
};

constexpr int kHeaderBytes = 88;
constexpr int kTextCapacity = 10241;  // cells of TextBuffer
constexpr int kNameFieldBytes = 67;   // the most of a name the header holds (bytes 22–88)

// Opens the file at `file.path` (a missing one is created empty) and decides on the opened
// descriptors whether it can serve as a knowledge file: a regular file, after symbolic links,
// empty or at least as long as the header. Empty when it can, and the descriptors stay open
// for OpenKnowledgeFile; else the reason, with nothing written and nothing left open.
std::string CheckKnowledgeFile(KnowledgeFile& file);
// Makes an empty file a fresh one; checks and opens the file first when that has not been done.
// Stops the run when it cannot.
void OpenKnowledgeFile(DialogueState& state);
bool IsNewUser(DialogueState& state);
SjisString ReadUserName(DialogueState& state);
void WriteUserName(DialogueState& state, const SjisString& name);
// Appends whole CR LF lines; false (nothing written) when the text area would pass capacity.
// On return the lines are on the device: a reply may say they are kept. A file shorter than
// the run has known it is not written to, and a write or flush that fails is taken back; both
// stop the run.
bool AppendText(DialogueState& state, const SjisString& lines);
void ReloadText(DialogueState& state);
void CloseKnowledgeFile(DialogueState& state);
