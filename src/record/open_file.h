// record/open_file.h — the open knowledge file as the record holds it, and the sizes of its parts.
#pragma once

#include <unistd.h>

#include <string>

// The open knowledge file of a run.
struct KnowledgeFile {
  std::string path = "PONIRUN.DTA";  // from --file, else the working directory's file
  int fd = -1;                       // read and write by byte position (header, reloads)
  int append_fd = -1;                // O_APPEND: every append lands at the true end
  long known_length = 0;  // the longest this run has seen the file; shorter, it was cut behind it
  std::string known_end;  // the last bytes before known_length, as this run last read them
  // What the run itself wrote since TextBuffer last took the whole text area, so that the
  // reload after its own append copies the lines instead of reading them back.
  long loaded_length = -1;          // the file's length at that load; −1 when it took only a part
  int loaded_generation = 0;        // the generation of the text that load left (Text.Generation())
  std::string appended;             // the bytes appended behind loaded_length since, in order
  bool told_past_capacity = false;  // the user has been told that the text does not fit
  int lock_depth = 0;               // how many holders of the file's lock are nested; 0: not held

  KnowledgeFile() = default;
  KnowledgeFile(const KnowledgeFile&) = delete;
  KnowledgeFile& operator=(const KnowledgeFile&) = delete;
  ~KnowledgeFile() { Close(); }

  // Closes what is open of the file, which then stands closed; closing it again does nothing.
  void Close() {
    if (append_fd >= 0) close(append_fd);
    if (fd >= 0) close(fd);
    fd = -1;
    append_fd = -1;
  }
};

constexpr int kHeaderBytes = 88;
constexpr int kTextCapacity = 10241;  // cells of TextBuffer
constexpr int kNameFieldBytes = 67;   // the most of a name the header holds (bytes 22–88)
