/*
 * Keeps one table for the whole process, flushing with fdatasync until replaced.
 */
#include "knowledge/file_calls.h"

#include <unistd.h>

KnowledgeFileCalls& KnowledgeFileSystemCalls() {
  static KnowledgeFileCalls calls{fdatasync};
  return calls;
}
