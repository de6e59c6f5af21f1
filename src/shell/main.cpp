// The program: options, the device, one dialogue.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "dialogue/dialogue_loop.h"
#include "exchange/commands.h"
#include "knowledge/knowledge_file.h"
#include "map/map_command.h"
#include "plain/plain_device.h"
#include "record/dialogue_state.h"
#include "shell/command_line.h"
#include "shell/knowledge_place.h"
#include "shell/message_catalogue.h"
#if PONIRUN_TERMINAL
#include "terminal/terminal_device.h"
#endif
#if PONIRUN_WINDOW
#include "window/window_device.h"
#endif

namespace {

#if PONIRUN_TERMINAL
// The width --ambiguous-width gives; none when the terminal is to be asked.
std::optional<AmbiguousWidth> AmbiguousWidthOf(AmbiguousWidthChoice choice) {
  switch (choice) {
    case AmbiguousWidthChoice::Narrow:
      return AmbiguousWidth::Narrow;
    case AmbiguousWidthChoice::Wide:
      return AmbiguousWidth::Wide;
    case AmbiguousWidthChoice::Detect:
      break;
  }
  return std::nullopt;
}
#endif

// The terminal and the window where the build has them (the browser's has neither); a build
// without one says so when it is asked for.
std::unique_ptr<Device> MakeScreenDevice(const RunOptions& options, std::string& error) {
  if (options.front == RunOptions::Front::Window) {
#if PONIRUN_WINDOW
    return MakeWindowDevice(options.scale, error);
#else
    error = "this build has no window front end; use --plain";
    return nullptr;
#endif
  }
#if PONIRUN_TERMINAL
  return MakeTerminalDevice(AmbiguousWidthOf(options.ambiguous_width), error);
#else
  error = "this build has no terminal front end; use --plain";
  return nullptr;
#endif
}

std::unique_ptr<Device> MakeDevice(const RunOptions& options, std::string& error) {
  const bool terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  switch (options.front) {
    case RunOptions::Front::Window:
      return MakeScreenDevice(options, error);
    case RunOptions::Front::Automatic:
      if (terminal) return MakeScreenDevice(options, error);
      [[fallthrough]];
    case RunOptions::Front::Plain:
      break;
  }
  return MakePlainDevice(std::cin, std::cout, options.encoding);
}

// A standard descriptor closed at start would be the next file opened: the knowledge file would
// take the dialogue or be read as typed lines. Each closed one reads and writes /dev/null.
bool OpenClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    if (open("/dev/null", O_RDWR) != fd) return false;
  }
  return true;
}

TextEncoding TextEncodingOf(const RunOptions& options) {
  return options.encoding == StreamEncoding::Cp932 ? TextEncoding::Cp932 : TextEncoding::Utf8;
}

// Opens the run's knowledge file into `file`, making its per-user folder first when the file
// is new; false, with the reason on stderr, when it cannot serve.
bool OpenRunsKnowledgeFile(const RunOptions& options, KnowledgeFile& file) {
  file.path = options.file;
  std::string problem = MakeFolderForNewFile(options.file, options.file_folder);
  if (problem.empty()) problem = CheckKnowledgeFile(file);
  if (problem.empty()) return true;
  std::cerr << "ponirun: " << problem << "\n";
  return false;
}

// Teaches a text into the knowledge file; a wait for the file's lock is told on stderr.
int RunImport(const RunOptions& options) {
  auto state = std::make_unique<DialogueState>();
  std::error_code ignored;
  const bool created = !std::filesystem::exists(options.file, ignored);
  if (!OpenRunsKnowledgeFile(options, state->File)) return 1;
  const std::unique_ptr<Device> notices = MakePlainDevice(std::cin, std::cerr, options.encoding);
  state->Console.device = notices.get();
  return ImportKnowledge(*state, created, options.import_from, TextEncodingOf(options), std::cout,
                         std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  if (!OpenClosedStandardDescriptors()) return 1;
  std::setlocale(LC_ALL, "");
  OpenMessageCatalogue();
  // Past a file-size limit an append must fail and be undone, not kill the run halfway.
  std::signal(SIGXFSZ, SIG_IGN);
  std::string error;
  const auto options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "ponirun: " << error << "\n";
    return 2;
  }
  if (options->help) {
    std::cout << UsageText(options->file);
    return 0;
  }
  if (options->version) {
    std::cout << "ponirun " << PONIRUN_VERSION << "\n";
    return 0;
  }
  if (!options->export_to.empty()) {
    return ExportKnowledge(options->file, options->export_to, TextEncodingOf(*options));
  }
  if (!options->import_from.empty()) return RunImport(*options);
  if (!options->map_to.empty())
    return DrawKnowledgeMap(options->file, options->map_to, options->focus);
  auto state = std::make_unique<DialogueState>();
  if (!OpenRunsKnowledgeFile(*options, state->File)) return 1;
  state->ScreenshotPath = options->screenshot;
  std::unique_ptr<Device> device = MakeDevice(*options, error);
  if (!device) {
    std::cerr << "ponirun: " << error << "\n";
    return 1;
  }
  state->Console.device = device.get();
  const int status = RunDialogue(*state, options->seed.has_value(), options->seed.value_or(0));
  device.reset();  // restores the terminal before the process ends
  return status;
}
