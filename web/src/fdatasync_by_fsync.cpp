// In the browser's file system fdatasync does nothing, while fsync waits until the file is in
// the browser's storage (IndexedDB); the knowledge file's flushes must reach that storage.
#include <unistd.h>

extern "C" int fdatasync(int fd) { return fsync(fd); }
