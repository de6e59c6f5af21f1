// knowledge/knowledge_file.h — the knowledge file: header, name field, appends and reloads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "record/open_file.h"
#include "text/sjis_string.h"

struct DialogueState;

// Opens the file at `file.path` (a missing one is created empty) and decides on the opened
// descriptors whether it can serve as a knowledge file: a regular file, after symbolic links,
// that is empty or that WhyNotAKnowledgeFile takes for one. Empty when it can, and the descriptors
// stay open for OpenKnowledgeFile; else the reason, with nothing written and nothing left open.
[[nodiscard]] std::string CheckKnowledgeFile(KnowledgeFile& file);
// Makes an empty file a fresh one; checks and opens the file first when that has not been done.
// Stops the run when it cannot.
void OpenKnowledgeFile(DialogueState& state);
[[nodiscard]] bool IsNewUser(DialogueState& state);
[[nodiscard]] SjisString ReadUserName(DialogueState& state);
void WriteUserName(DialogueState& state, const SjisString& name);
// Appends whole CR LF lines; false (nothing written) when the text area would pass capacity.
// On return the lines are on the device: a reply may say they are kept. A file shorter than
// the run has known it is not written to, and a write or flush that fails is taken back; both
// stop the run.
[[nodiscard]] bool AppendText(DialogueState& state, const SjisString& lines);
void ReloadText(DialogueState& state);
// How much of a text area of `length` bytes a run loads: all of it when it fits the capacity,
// else the whole CR LF lines that fit, found in `start`, its first bytes up to the capacity.
[[nodiscard]] size_t LoadedTextLength(std::string_view start, size_t length);
void CloseKnowledgeFile(DialogueState& state);
