/*
 * Carries the knowledge out as text and takes text in, with temporary files as the way between the
 * page and the program. Saving exports to such a file, lets the page fetch it and removes it.
 * Teaching takes the page's text, checks the knowledge file, imports into it, reports to the page
 * and closes it, in that order.
 */
#include "knowledge_text.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "console/device.h"
#include "console/notice.h"
#include "exchange/commands.h"
#include "exchange/knowledge_import.h"
#include "knowledge/knowledge_file.h"
#include "record/dialogue_state.h"
#include "text/run_stop.h"
#include "text/whole_file.h"
#include "web_device.h"

namespace {

constexpr const char* kTextPath = "/tmp/ponirun.txt";

EM_JS(void, PageSaveText, (const char* path), { ponirunPage.saveText(UTF8ToString(path)); });
EM_JS(void, PageNoKnowledge, (), { ponirunPage.noKnowledge(); });
// The report's lines, UTF-8, each ended by "\n": the summary, then each refused line; 1 when
// the file changed, else 0.
EM_JS(void, PageTaught, (const char* report, int changed),
      { ponirunPage.taught(UTF8ToString(report), changed); });
EM_JS(void, PageTeachFailed, (), { ponirunPage.teachFailed(); });

// A missing file gives empty text. The file is removed once read, so a later call cannot teach the
// same text again.
std::string TakeFile(const char* path) {
  std::string bytes = ReadWholeFile(path).value_or("");
  std::remove(path);
  return bytes;
}

std::string JapaneseReport(const ImportReport& report) {
  std::string lines = JapaneseSummary(report) + "\n";
  for (const ImportReport::Refused& refused : report.refused) {
    lines += std::to_string(refused.line) + " 行目：" + JapaneseReason(refused.why) + "\n";
  }
  return lines;
}

// Bytes over the limit mean no change, whatever the count: 5 taught with 12 bytes over gives
// false. A registered name alone counts as a change.
bool WroteSomething(const ImportReport& report) {
  return report.bytes_over == 0 && (report.taught > 0 || !report.registered_name.Empty());
}

}  // namespace

void SaveKnowledgeText(const char* knowledge_path) {
  if (ExportKnowledge(knowledge_path, kTextPath, TextEncoding::Utf8) == 0) {
    PageSaveText(kTextPath);
  } else {
    PageNoKnowledge();
  }
  // The file goes at once, also after a failed export, so the page has to read it within
  // PageSaveText.
  std::remove(kTextPath);
}

bool TeachKnowledgeText(const char* knowledge_path) {
  const std::string text = TakeFile(kTeachPath);
  // A state of its own: the import's scans leave the running dialogue's turn as it was.
  auto state = std::make_unique<DialogueState>();
  state->File.path = knowledge_path;
  struct stat info {};
  // Asked before CheckKnowledgeFile, since afterwards a file that was missing could no longer be
  // told from one that was there.
  const bool created = stat(knowledge_path, &info) != 0;
  if (const std::string problem = CheckKnowledgeFile(state->File); !problem.empty()) {
    SayOnStderr(problem);
    PageTeachFailed();
    return false;
  }
  bool changed = true;  // after a failed write, the file is read again to be sure
  try {
    const ImportReport report = ImportKnowledgeText(*state, text, TextEncoding::Utf8);
    changed = WroteSomething(report);
    PageTaught(JapaneseReport(report).c_str(), changed);
  } catch (const RunStopped& stop) {
    SayOnStderr(stop.where + ": " + stop.detail);
    PageTeachFailed();
  }
  // A file that was not there before and is still empty is taken away, so that the knowledge
  // counts as missing again. Its size is asked through the descriptor, hence before the close.
  if (created && fstat(state->File.fd, &info) == 0 && info.st_size == 0) unlink(knowledge_path);
  CloseKnowledgeFile(*state);
  return changed;
}
