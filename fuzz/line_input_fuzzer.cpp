// The line-input item rules on arbitrary bytes.
#include <cstdint>

#include "harness/fuzz_support.h"
#include "harness/line_input_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::AbortOnFinding(fuzz::CheckLineInput({reinterpret_cast<const char*>(data), size}));
}
