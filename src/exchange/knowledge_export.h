// exchange/knowledge_export.h — the knowledge file as a text of sentences.
#pragma once

#include <string>

#include "exchange/line_text.h"
#include "knowledge/knowledge_file.h"

// "# name: " and the registered name (nothing behind "# name:" for a new user), then every
// stored line in order, each as WriteLineText writes it, with LF line ends.
std::string KnowledgeAsText(const KnowledgeFileContents& contents, TextEncoding encoding);
