// knowledge/file_calls.h — the system calls of the knowledge file that a program may replace.
//
// The browser's file system keeps its files in memory, and there fdatasync does nothing: a flush
// must store the file into the browser's storage instead, and fail when the browser refuses, so
// that what she says she learned is kept before she says it.
#pragma once

struct KnowledgeFileCalls {
  // Puts the data written to `fd` on its device: 0, or -1 with errno set (EINTR: try again).
  int (*flush)(int fd);
};

// The calls the knowledge file makes, the system's own unless a program has set others, which
// it does once, before its first run.
[[nodiscard]] KnowledgeFileCalls& KnowledgeFileSystemCalls();
