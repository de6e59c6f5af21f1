// support/knowledge_text.h — filling a dialogue state's knowledge text in tests.
#pragma once

#include <string_view>

#include "record/dialogue_state.h"
#include "text/literal.h"

// Loads UTF-8 `text` (lines ending in "\r\n" as the test writes them) as the knowledge text.
inline void LoadKnowledgeText(DialogueState& state, std::string_view utf8) {
  const SjisString bytes = Sjis(utf8);
  StoredText& text = state.Text.Write();
  for (int i = 0; i < ByteLength(bytes); ++i) text.TextBuffer[i] = bytes.At(i + 1);
  text.TextLength = ByteLength(bytes);
}
