// Whole turns: an arbitrary knowledge text and a few typed lines, with a fixed seed.
#include <cstdint>

#include "harness/turns_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchFile file;
  return fuzz::AbortOnFinding(
      fuzz::CheckTurns({reinterpret_cast<const char*>(data), size}, file.Path()));
}
