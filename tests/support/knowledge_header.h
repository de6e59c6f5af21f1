// support/knowledge_header.h — the 88-byte header of a knowledge file, for the tests' files.
#pragma once

#include <string>
#include <string_view>

#include "record/open_file.h"

// A fresh header with the new-user marker "Ｘ"; with a name (CP932), the name registered over it.
inline std::string KnowledgeHeader(std::string_view name = {}) {
  std::string header(kHeaderBytes, '\0');
  header[21] = '\x82';
  header[22] = '\x77';
  if (!name.empty()) {
    header[20] = static_cast<char>(name.size());
    header.replace(21, name.size(), name);
  }
  return header;
}
