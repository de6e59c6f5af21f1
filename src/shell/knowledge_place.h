// shell/knowledge_place.h — where the knowledge file is when --file names none.
#pragma once

#include <string>

struct KnowledgePlace {
  std::string path;    // the knowledge file
  std::string folder;  // the per-user folder, made when the file is first created; empty: none
};

// The working directory's PONIRUN.DTA when there is one (`here_exists`), so that the old place
// keeps working; else PONIRUN.DTA in the folder "ponirun" of the user's data: `data_home`
// ($XDG_DATA_HOME) when it is an absolute path, else `home`/.local/share. Without either, the
// working directory's after all. Null arguments stand for unset variables.
[[nodiscard]] KnowledgePlace DefaultKnowledgePlace(bool here_exists, const char* data_home,
                                                   const char* home);
// The same from the working directory and the environment (HOME unset: the user's entry).
[[nodiscard]] KnowledgePlace DefaultKnowledgePlace();

// Makes `folder` and every missing folder above it, each with mode 0700, when the knowledge file
// `path` inside it does not exist yet and is about to be created; empty when done or not needed,
// else a one-line reason.
[[nodiscard]] std::string MakeFolderForNewFile(const std::string& path, const std::string& folder);
