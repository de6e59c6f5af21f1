// The program: options, the device, one dialogue.
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <iostream>
#include <memory>

#include "dialogue/dialogue_loop.h"
#include "knowledge/knowledge_file.h"
#include "platform/command_line.h"
#include "platform/devices.h"
#include "record/dialogue_state.h"

namespace {

std::unique_ptr<Device> MakeDevice(const RunOptions& options, std::string& error) {
  // Both ends must be terminals for Automatic to pick the terminal device. With a pipe on either
  // side, as in `ponirun < lines.txt`, it falls through to the plain one.
  const bool terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  switch (options.front) {
    case RunOptions::Front::Window:
      return MakeWindowDevice(options.scale, error);
    case RunOptions::Front::Automatic:
      if (terminal) return MakeTerminalDevice(error);
      [[fallthrough]];
    case RunOptions::Front::Plain:
      break;
  }
  return MakePlainDevice(std::cin, std::cout, options.encoding);
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // Past a file-size limit an append must fail and be undone, not kill the run halfway.
  std::signal(SIGXFSZ, SIG_IGN);
  std::string error;
  const auto options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  // A bad command line ends with status 2; trouble with the knowledge file or the device ends with
  // 1.
  if (!options) {
    std::cerr << "ponirun: " << error << "\n";
    return 2;
  }
  if (options->help) {
    std::cout << UsageText();
    return 0;
  }
  if (options->version) {
    std::cout << "ponirun " << PONIRUN_VERSION << "\n";
    return 0;
  }
  // Checked before the device is made, so a refusal is printed while no device has taken over the
  // screen.
  if (const std::string problem = CheckKnowledgeFile(options->file); !problem.empty()) {
    std::cerr << "ponirun: " << problem << "\n";
    return 1;
  }

  auto state = std::make_unique<DialogueState>();
  state->File.path = options->file;
  state->Console.screenshot_path = options->screenshot;
  std::unique_ptr<Device> device = MakeDevice(*options, error);
  if (!device) {
    std::cerr << "ponirun: " << error << "\n";
    return 1;
  }
  // The state gets a bare pointer while `device` keeps the ownership, so `device` must live until
  // RunDialogue has returned.
  state->Console.device = device.get();
  const int status = RunDialogue(*state, options->seed.has_value(), options->seed.value_or(0));
  // From here on Console.device points at a destroyed object, so nothing may be shown through the
  // state any more.
  device.reset();  // restores the terminal before the process ends
  return status;
}
