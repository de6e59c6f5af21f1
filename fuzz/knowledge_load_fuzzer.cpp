// Arbitrary bytes as the knowledge file: the start-up check, the open, the header, the reload,
// the sentence reader, the name pairs and one append.
#include <cstdint>

#include "harness/knowledge_load_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchFile file;
  return fuzz::AbortOnFinding(
      fuzz::CheckKnowledgeLoad({reinterpret_cast<const char*>(data), size}, file.Path()));
}
