#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/notice.h"
#include "exchange/commands.h"
#include "exchange/knowledge_export.h"
#include "knowledge/knowledge_file.h"
#include "text/translation.h"
#include "text/whole_file.h"

// Apart from the import's run, and with no C++ stream: the browser's program saves the
// knowledge as text through it.
int ExportKnowledge(const std::string& file, const std::string& out, TextEncoding encoding) {
  KnowledgeFileContents contents;
  if (const std::string refusal = ReadKnowledgeFileAt(file, contents); !refusal.empty()) {
    SayOnStderr(refusal);
    return 1;
  }
  const std::string text = KnowledgeAsText(contents, encoding);
  if (out == "-") {
    if (WriteAll(STDOUT_FILENO, text)) return 0;
    SayOnStderr(_("cannot write the standard output"));
    return 1;
  }
  if (WriteWholeFile(out, text)) return 0;
  SayOnStderr(Filled(_("cannot write {1}: {2}"), {out, std::strerror(errno)}));
  return 1;
}
