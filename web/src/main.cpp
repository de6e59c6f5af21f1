// The program in the browser: the dialogue runs on the page's device, with the knowledge file
// in the browser's storage (mounted at /data by the page before the program starts), run after
// run until the page is closed.
#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "dialogue/dialogue_loop.h"
#include "knowledge/knowledge_file.h"
#include "platform/command_line.h"
#include "record/dialogue_state.h"
#include "web_device.h"

namespace {

constexpr const char* kKnowledgePath = "/data/PONIRUN.DTA";

EM_JS(void, PageFinished, (), { ponirunPage.finished(); });
EM_JS(void, PageStopped, (), { ponirunPage.stopped(); });
EM_JS(void, PageNotice, (const char* utf8), { ponirunPage.notice(UTF8ToString(utf8)); });
// Stores the files into the browser's storage; an empty text, or the reason it failed.
EM_ASYNC_JS(char*, PageStore, (), {
  const error = await ponirunPage.store();
  return error ? stringToNewUTF8(error) : 0;
});

void Notice(const std::string& text) { PageNotice(text.c_str()); }

bool Store() {
  char* error = PageStore();
  if (error == nullptr) return true;
  Notice(std::string("保存できませんでした: ") + error);
  std::free(error);
  return false;
}

// The picked file takes the place of the knowledge file.
void ReplaceKnowledge() {
  std::ifstream in(kUploadPath, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  std::remove(kUploadPath);
  std::ofstream out(kKnowledgePath, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    Notice(std::string("cannot write ") + kKnowledgePath + ": " + std::strerror(errno));
    return;
  }
  Store();
}

void Forget() {
  std::remove(kKnowledgePath);
  Store();
}

// An upload that the start-up's checks refuse leaves the knowledge as it is.
bool UploadAccepted() {
  KnowledgeFile upload;  // closed again when the check is done
  upload.path = kUploadPath;
  const std::string problem = CheckKnowledgeFile(upload);
  if (problem.empty()) return true;
  std::remove(kUploadPath);
  Notice("ponirun: " + problem);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    Notice("ponirun: " + error);
    return 2;
  }
  WebDevice device(
      [](PageRequest request) { return request != PageRequest::Upload || UploadAccepted(); });
  for (;;) {
    auto state = std::make_unique<DialogueState>();
    state->File.path = kKnowledgePath;
    state->Console.device = &device;
    std::optional<PageRequest> request;
    try {
      RunDialogue(*state, options->seed.has_value(), options->seed.value_or(0));
      PageFinished();
      do {
        request = device.AwaitRequest(state->Console.model);
      } while (*request == PageRequest::Upload && !UploadAccepted());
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
      case PageRequest::TalkAgain:
        break;
      case PageRequest::Lost:
        PageStopped();
        return 0;
    }
  }
}
