// In the browser's file system fdatasync does nothing, and fsync says that it succeeded even when
// the browser refused the store; the knowledge file's flushes must reach the browser's storage
// (IndexedDB) and fail when they do not.
#include <emscripten.h>

#include <cerrno>

namespace {

// Stores the file system that holds `fd` into the browser's storage: 0, or 1 when it failed.
EM_ASYNC_JS(int, StoreFileSystemOf, (int fd), {
  const stream = FS.getStream(fd);
  if (!stream) return 1;
  const mount = stream.node.mount;
  if (!mount.type.syncfs) return 0;  // memory only: nothing to store
  return await new Promise(function(resolve) {
    mount.type.syncfs(
        mount, false, function(error) { resolve(error ? 1 : 0); });
  });
});

}  // namespace

extern "C" int fdatasync(int fd) {
  if (StoreFileSystemOf(fd) == 0) return 0;
  errno = EIO;
  return -1;
}
