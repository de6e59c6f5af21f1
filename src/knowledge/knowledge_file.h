// knowledge/knowledge_file.h — the knowledge file: header, name field, appends and reloads.
#pragma once

#include <string>

#include "record/open_file.h"
#include "text/sjis_string.h"

struct DialogueState;

// Whether the file can serve as a knowledge file; the reason when not (checked before start-up).
[[nodiscard]] std::string CheckKnowledgeFile(const std::string& path);
// Opens the file; a missing or empty file becomes a fresh one. Stops the run when it cannot.
// From here on, the flush of the last write starts whenever the console waits for a line.
void OpenKnowledgeFile(DialogueState& state);
[[nodiscard]] bool IsNewUser(DialogueState& state);
[[nodiscard]] SjisString ReadUserName(DialogueState& state);
void WriteUserName(DialogueState& state, const SjisString& name);
// Appends whole CR LF lines; false (nothing written) when the text area would pass capacity.
// The lines are in the file on return; their flush to the device starts at the next prompt.
[[nodiscard]] bool AppendText(DialogueState& state, const SjisString& lines);
// Waits until the last write has reached the device; when it could not, takes the appended
// lines back (unless another run has appended behind them) and stops the run with the
// system's message.
void AwaitAppendSync(DialogueState& state);
void ReloadText(DialogueState& state);
// Waits for the last append's flush, then closes.
void CloseKnowledgeFile(DialogueState& state);
