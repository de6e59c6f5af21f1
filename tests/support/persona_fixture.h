// support/persona_fixture.h — a dialogue state over a knowledge file of given sentences,
// with typed lines, and the texts the persona is expected to print.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "knowledge/knowledge_file.h"
#include "record/dialogue_state.h"
#include "support/scripted_device.h"
#include "support/temp_dir.h"
#include "talk/reply_lists.h"
#include "text/literal.h"
#include "text/random.h"

// The CP932 bytes of a UTF-8 text.
inline std::string Cp932(const std::string& utf8) { return Sjis(utf8).Bytes(); }

// Endings(i) as the persona's reply list holds it.
inline std::string Ending(int i) {
  static const char* const endings[] = {
      "でぇーす。", "だよぉ。",   "なのぉー。", "どぇーす。", "なんだな、これが。",
      "ですねぇ。", "だよ～ん。", "でっせー。", "だしーぃ。", "かもねぇー。"};
  return Cp932(endings[i]);
}

// A line the persona says, as the flow shows it: the Indent as six blanks, the text, "\n".
inline std::string Said(const std::string& utf8) { return "      " + Cp932(utf8) + "\n"; }
// A line closed with Endings(ending).
inline std::string SaidWithEnding(const std::string& utf8, int ending) {
  return "      " + Cp932(utf8) + Ending(ending) + "\n";
}
// A reply typed at the Indent and the prompt "＞".
inline std::string Typed(const std::string& utf8) { return "      " + Cp932("＞" + utf8) + "\n"; }

// The SjisString of a UTF-8 text, for comparisons with the state's fields.
inline SjisString S(const std::string& utf8) { return Sjis(utf8); }

class PersonaTest : public ::testing::Test {
 protected:
  // Writes a knowledge file of a returning user holding `sentences` (one per line, CR LF
  // added), opens and loads it, fills the reply lists and seeds the random sequence.
  void Start(const std::vector<std::string>& sentences, int seed = 1) {
    std::string text;
    for (const std::string& sentence : sentences) text += Cp932(sentence) + "\r\n";
    StartWithText(text, seed);
  }
  // The same with the text area given as CP932 bytes.
  void StartWithText(const std::string& cp932_text, int seed = 1) {
    WriteBytes(path_, std::string(kHeaderBytes, '\0') + cp932_text);
    state_ = std::make_unique<DialogueState>();
    state_->File.path = path_;
    state_->Console.device = &device_;
    OpenKnowledgeFile(*state_);
    ReloadText(*state_, *state_);
    LoadReplyLists(*state_);
    SeedRandom(state_->Random, seed);
  }
  void TearDown() override {
    if (state_) CloseKnowledgeFile(*state_);
  }

  // Lines the user will type, in order.
  void Type(std::initializer_list<std::string> utf8_lines) {
    for (const std::string& line : utf8_lines) device_.TypeLine(line);
  }
  void SetLine(const std::string& utf8) { state_->InputLine = Sjis(utf8); }

  // The dialogue text printed so far (what the device was shown and what it has not been
  // shown yet), and forgets it.
  std::string TakeFlow() {
    std::string flow = device_.transcript + state_->Console.model.flow;
    device_.transcript.clear();
    state_->Console.model.flow.clear();
    return flow;
  }
  // The text area of the knowledge file as it stands on disk.
  std::string StoredText() const { return ReadBytes(path_).substr(kHeaderBytes); }

  // Whether the run's sequence has made exactly `draws` draws since it was seeded with `seed`.
  void ExpectDraws(int seed, int draws) const {
    RandomSequence expected;
    SeedRandom(expected, seed);
    for (int i = 0; i < draws; ++i) RandomFraction(expected);
    EXPECT_EQ(state_->Random.state, expected.state) << "expected " << draws << " draws";
  }

  DialogueState& state() { return *state_; }

  TempDir dir_;
  std::string path_ = dir_.File("PONIRUN.DTA");
  ScriptedDevice device_;
  std::unique_ptr<DialogueState> state_;
};
