/*
 * Runs an import from the command line: the whole input is read into memory first,
 * ImportKnowledgeText teaches it, and the outcome is split between the two streams, refusals on
 * `errors` and the summary on `report`. Unreadable input and a stopped run both still reach the
 * cleanup at the end, which may remove the knowledge file.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

#include "exchange/commands.h"
#include "exchange/knowledge_import.h"
#include "knowledge/knowledge_file.h"
#include "record/dialogue_state.h"
#include "text/run_stop.h"
#include "text/translation.h"

namespace {

std::optional<std::string> ReadWhole(const std::string& in, std::ostream& errors) {
  std::ifstream file;
  if (in != "-") {
    file.open(in, std::ios::binary);
    if (!file) {
      errors << "ponirun: " << Filled(_("cannot read {1}: {2}"), {in, std::strerror(errno)})
             << "\n";
      return std::nullopt;
    }
  }
  std::istream& source = in == "-" ? std::cin : file;
  std::string text{std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>()};
  if (source.bad()) {
    errors << "ponirun: "
           << (in == "-" ? std::string(_("cannot read the standard input"))
                         : Filled(_("cannot read {1}"), {in}))
           << "\n";
    return std::nullopt;
  }
  return text;
}

}  // namespace

int ImportKnowledge(DialogueState& state, bool created, const std::string& in,
                    TextEncoding encoding, std::ostream& report, std::ostream& errors) {
  const std::optional<std::string> text = ReadWhole(in, errors);
  // Stays 1 unless the import finishes cleanly, so the paths that skip or leave the try block need
  // no status of their own.
  int status = 1;
  if (text) {
    try {
      const ImportReport result = ImportKnowledgeText(state, *text, encoding);
      const std::string source = in == "-" ? "stdin" : in;
      for (const ImportReport::Refused& refused : result.refused) {
        errors << "ponirun: "
               << Filled(_("{1}:{2}: refused: {3}"),
                         {source, std::to_string(refused.line), RefusalReason(refused.why)})
               << "\n";
      }
      report << ImportSummary(result) << "\n";
      // Lines already known do not count against the run: 0 taught, 5 known and 0 refused still
      // gives 0.
      status = result.refused.empty() && result.bytes_over == 0 ? 0 : 1;
    } catch (const RunStopped& stop) {
      errors << "ponirun: " << stop.where << ": " << stop.detail << "\n";
    }
  }
  struct stat info {};
  // The size is asked of the open descriptor. It is still 0 when the input could not be read or
  // the lines did not fit; once the header is written the file stays, even with no sentence
  // taught.
  if (created && fstat(state.File.fd, &info) == 0 && info.st_size == 0) {
    unlink(state.File.path.c_str());
  }
  return status;
}
