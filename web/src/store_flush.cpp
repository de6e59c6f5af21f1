// In the browser's file system fdatasync does nothing, and fsync says that it succeeded even when
// the browser refused the store; the knowledge file's flushes must reach the browser's storage
// (IndexedDB) and fail when they do not.
#include "store_flush.h"

#include <emscripten.h>

#include <cerrno>

#include "knowledge/file_calls.h"

namespace {

// Stores the file of `fd` into the browser's storage when it is one of the knowledge folder,
// /data (that file alone, not the whole folder): 0, or 1 when the browser refused (the page
// says so).
EM_ASYNC_JS(int, StoreFolderOf, (int fd), {
  const stream = FS.getStream(fd);
  if (!stream) return 1;
  if (!stream.path.startsWith('/data/')) return 0;  // memory only: nothing to store
  return (await ponirunPage.store(stream.path)) ? 1 : 0;
});

int FlushIntoStore(int fd) {
  if (StoreFolderOf(fd) == 0) return 0;
  errno = EIO;
  return -1;
}

}  // namespace

void FlushKnowledgeIntoStore() { KnowledgeFileSystemCalls().flush = FlushIntoStore; }
