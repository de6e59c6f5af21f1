// Lines typed and edited key by key: the 255-byte limit and the cursor within the window.
#include <cstdint>

#include "harness/line_editor_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::AbortOnFinding(fuzz::CheckLineEditor({reinterpret_cast<const char*>(data), size}));
}
