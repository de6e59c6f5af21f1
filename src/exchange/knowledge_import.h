// exchange/knowledge_import.h — teaching the sentences of a text, each through the checks of a
// sentence taught at the prompt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/line_text.h"
#include "text/sjis_string.h"

struct DialogueState;

struct ImportReport {
  struct Refused {
    int line;  // 1-based line number in the text
    LineRefusal why;
  };
  int taught = 0;  // lines stored (or, with bytes_over, that would have been)
  int known = 0;   // lines whose first three words a stored sentence, or an earlier line, has
  std::vector<Refused> refused;
  SjisString registered_name;  // the name of a "# name:" line, written into a new user's file
  long bytes_over = 0;         // more than 0: the lines did not fit, and nothing was written
};

// Teaches the lines of `text` into the open knowledge file (CheckKnowledgeFile done): blank
// lines and lines that begin with "#" are skipped, but for a first "# name: X" that registers X
// when the file is a new user's; every other line goes through ReadLineText, must be a sentence
// of at least three words separated by "　", none empty, and is taught unless the duplicate scan
// of a remember-command finds its first three words stored or on an earlier line. No pronoun is
// swapped: the text holds sentences as stored. Under the file's lock, after all lines are
// checked, the taught lines go into the file in one append, all or none; an empty file gets the
// bare header first, without seed sentences, unless the lines do not fit. A failed file operation
// stops the run (RunStopped).
ImportReport ImportKnowledgeText(DialogueState& state, std::string_view text,
                                 TextEncoding encoding);

// The report without the refused lines, in a line of the user's language (the program's
// messages) and in one of the page's Japanese (UTF-8).
std::string ImportSummary(const ImportReport& report);
std::string JapaneseSummary(const ImportReport& report);
