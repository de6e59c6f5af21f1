// record/open_file.h — the open knowledge file as the record holds it, and the sizes of its parts.
#pragma once

#include <string>

#include "record/background_sync.h"

// The open knowledge file of a run.
struct KnowledgeFile {
  std::string path = "PONIRUN.DTA";  // from --file, else the working directory's file
  int fd = -1;                       // read and write by byte position (header, reloads)
  int append_fd = -1;                // O_APPEND: every append lands at the true end
  BackgroundSync sync;               // the flush of the file as the last write left it
  const char* unsynced_by = "";      // that write: "OpenKnowledgeFile" or "AppendText"
  long unsynced_from = 0;            // the file's length before it
  long unsynced_to = 0;              // and after it
};

constexpr int kHeaderBytes = 88;
constexpr int kTextCapacity = 10241;  // cells of TextBuffer
constexpr int kNameFieldBytes = 67;   // the most of a name the header holds (bytes 22–88)
