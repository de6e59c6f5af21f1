#include "dialogue/dialogue_loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "knowledge/knowledge_file.h"
#include "reasoning/knowledge_index.h"
#include "record/dialogue_state.h"
#include "support/scripted_device.h"
#include "support/temp_dir.h"
#include "text/literal.h"

namespace {

// The run ends at the first prompt, before any search: the index it leaves was read while the
// knowledge loaded, so that the first answer does not wait for it.
TEST(RunDialogueTest, TheStoredSentencesAreIndexedWhileTheKnowledgeLoads) {
  TempDir dir;
  const std::string path = dir.File("PONIRUN.DTA");
  WriteBytes(path,
             std::string(kHeaderBytes, '\0') + Sjis("鳥　は　空\r\n魚　すき　海\r\n").Bytes());
  ScriptedDevice device(ScriptedDevice::Delivery::Lines);  // no lines: the input ends at once
  auto state = std::make_unique<DialogueState>();
  state->File.path = path;
  state->Console.device = &device;
  EXPECT_EQ(RunDialogue(*state, true, 1), 0);
  ASSERT_NE(state->Index, nullptr);
  EXPECT_EQ(state->Index->sentence_count, 2);
}

}  // namespace
