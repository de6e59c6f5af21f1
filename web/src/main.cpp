// The program in the browser: the dialogue runs on the page's device, with the knowledge file
// in the browser's storage (mounted at /data by the page before the program starts), run after
// run until the page is closed.
#include <emscripten.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "console/notice.h"
#include "dialogue/dialogue_loop.h"
#include "knowledge/foreign_file.h"
#include "knowledge/knowledge_file.h"
#include "knowledge_map_page.h"
#include "knowledge_text.h"
#include "record/dialogue_state.h"
#include "shell/command_line.h"
#include "store_flush.h"
#include "text/translation.h"
#include "text/whole_file.h"
#include "web_device.h"

namespace {

constexpr const char* kKnowledgePath = "/data/PONIRUN.DTA";

EM_JS(void, PageRunning, (), { ponirunPage.running(); });
// The run has ended with its exit status, as the native program's would be.
EM_JS(void, PageFinished, (int status), { ponirunPage.finished(status); });
EM_JS(void, PageStopped, (), { ponirunPage.stopped(); });
EM_JS(void, PageBadSeed, (), { ponirunPage.badSeed(); });
EM_JS(void, PageUploadRefused, (int kind, int number, const char* format),
      { ponirunPage.uploadRefused(kind, number, UTF8ToString(format)); });
EM_JS(void, PageUploadTaken, (int kept_text), { ponirunPage.uploadTaken(kept_text); });
EM_JS(void, PageForgotten, (), { ponirunPage.forgotten(); });
// Stores the files into the browser's storage; the page says so when it fails.
EM_ASYNC_JS(void, PageStore, (), { await ponirunPage.store(); });

// The picked file takes the place of the knowledge file; the page learns how much of its text
// a run uses, when not all of it.
void ReplaceKnowledge() {
  const std::string bytes = ReadWholeFile(kUploadPath).value_or("");
  std::remove(kUploadPath);
  if (!WriteWholeFile(kKnowledgePath, bytes)) {
    SayOnStderr(Filled(_("cannot write {1}: {2}"), {kKnowledgePath, std::strerror(errno)}));
    return;
  }
  PageStore();
  const std::string_view text =
      std::string_view(bytes).substr(std::min(bytes.size(), size_t{kHeaderBytes}));
  const size_t loaded = LoadedTextLength(text, text.size());
  PageUploadTaken(loaded < text.size() ? static_cast<int>(loaded) : -1);
}

void Forget() {
  std::remove(kKnowledgePath);
  PageStore();
  PageForgotten();
}

// An upload that the start-up's checks refuse leaves the knowledge as it is; the page is told
// what showed that it is not a knowledge file.
bool UploadAccepted() {
  KnowledgeFile upload;  // closed again when the check is done
  upload.path = kUploadPath;
  const std::string problem = CheckKnowledgeFile(upload);
  if (problem.empty()) return true;
  const std::string bytes = ReadWholeFile(kUploadPath).value_or("");
  std::remove(kUploadPath);
  SayOnStderr(problem);
  const FileJudgement judgement = JudgeFileStart(std::string_view(bytes).substr(0, kBytesToJudge));
  PageUploadRefused(static_cast<int>(judgement.kind), static_cast<int>(judgement.number),
                    std::string(judgement.format).c_str());
  return false;
}

// Whether a request ends the run going on, or between runs starts the next: a refused upload
// does not, nor the knowledge saved as text or shown as a map, nor a text that taught nothing. A
// text that taught something was taught by now, and the next run reads the knowledge again.
bool EndsRun(PageRequest request) {
  switch (request) {
    case PageRequest::Upload:
      return UploadAccepted();
    case PageRequest::SaveText:
      SaveKnowledgeText(kKnowledgePath);
      return false;
    case PageRequest::TeachText:
      return TeachKnowledgeText(kKnowledgePath);
    case PageRequest::ShowMap:
      ShowKnowledgeMap(kKnowledgePath);
      return false;
    case PageRequest::Forget:
    case PageRequest::TalkAgain:
    case PageRequest::Lost:
      return true;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  FlushKnowledgeIntoStore();
  // The page's only arguments are the address's seed, "--seed N": a bad one is told and left
  // out. The other options mean nothing here, and their parser is a tenth of the program.
  std::optional<int> seed;
  if (argc == 3 && std::string_view(argv[1]) == "--seed") {
    std::string error;
    seed = ParseSeed(argv[2], error);
    if (!seed) {
      SayOnStderr(error);
      PageBadSeed();
    }
  }
  WebDevice device(EndsRun);
  for (;;) {
    auto state = std::make_unique<DialogueState>();
    state->File.path = kKnowledgePath;
    state->Console.device = &device;
    std::optional<PageRequest> request;
    PageRunning();
    try {
      PageFinished(RunDialogue(*state, seed.has_value(), seed.value_or(0)));
      do {
        request = device.AwaitRequest(state->Console.model);
      } while (!EndsRun(*request));
    } catch (const RunInterrupted& interrupted) {
      request = interrupted.request;
    }
    switch (*request) {
      case PageRequest::Upload:
        ReplaceKnowledge();
        break;
      case PageRequest::Forget:
        Forget();
        break;
      case PageRequest::TeachText:  // stored by the import's flush
      case PageRequest::SaveText:
      case PageRequest::ShowMap:
      case PageRequest::TalkAgain:
        break;
      case PageRequest::Lost:
        PageStopped();
        return 0;
    }
  }
}
