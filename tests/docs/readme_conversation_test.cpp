// The first conversations of the README are real runs: each block marked as one is run through
// the program on a fresh knowledge file, and what the program prints must be the block, line for
// line; what the block teaches must end up in the file.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "reliability/program_run.h"
#include "support/temp_dir.h"
#include "text/charset.h"

namespace {

constexpr std::string_view kMarker = "<!-- a real run:";
constexpr std::string_view kCommand = "$ ./run.sh";
// The persona's lines and the echoed input start with the six blank cells of her indent.
constexpr std::string_view kPromptLine = "      ＞";

struct Conversation {
  int line = 0;                    // where the block starts in the README
  std::vector<std::string> args;   // the options after ./run.sh
  std::vector<std::string> shown;  // the lines the program prints
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Every fenced block right behind a marker line: its first line the command, then the output.
std::vector<Conversation> MarkedConversations(const std::vector<std::string>& readme) {
  std::vector<Conversation> found;
  for (size_t i = 0; i + 2 < readme.size(); ++i) {
    if (!readme[i].starts_with(kMarker)) continue;
    Conversation conversation;
    conversation.line = static_cast<int>(i + 1);
    EXPECT_TRUE(readme[i + 1].starts_with("```")) << "README line " << i + 2;
    EXPECT_TRUE(readme[i + 2].starts_with(kCommand)) << "README line " << i + 3;
    conversation.args = Words(std::string_view(readme[i + 2]).substr(kCommand.size()));
    for (size_t j = i + 3; j < readme.size() && !readme[j].starts_with("```"); ++j) {
      conversation.shown.push_back(readme[j]);
    }
    found.push_back(conversation);
  }
  return found;
}

// What the user types: the prompted lines, all but the first line of a fresh run, which is the
// persona's own call.
std::string TypedLines(const std::vector<std::string>& shown) {
  std::string typed;
  for (size_t i = 1; i < shown.size(); ++i) {
    if (shown[i].starts_with(kPromptLine)) typed += shown[i].substr(kPromptLine.size()) + "\n";
  }
  return typed;
}

TEST(ReadmeConversationTest, EveryMarkedBlockIsWhatTheProgramSays) {
  std::ifstream file(std::filesystem::path(PONIRUN_TEST_DATA) / ".." / "README.md");
  const auto readme = Lines({std::istreambuf_iterator<char>(file), {}});
  const auto conversations = MarkedConversations(readme);
  ASSERT_FALSE(conversations.empty()) << "the README shows no conversation";
  for (const Conversation& conversation : conversations) {
    SCOPED_TRACE("README line " + std::to_string(conversation.line));
    TempDir dir;
    std::vector<std::string> args = {PONIRUN_BINARY, "--file", dir.File("PONIRUN.DTA")};
    args.insert(args.end(), conversation.args.begin(), conversation.args.end());
    const std::string typed = TypedLines(conversation.shown);
    const auto ended = reliability::RunProgram(args, typed, dir.File("stderr"));
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(ended.err, "");
    EXPECT_EQ(Lines(ended.out), conversation.shown) << "the program printed:\n" << ended.out;
    // A statement confirmed with "うん" is learned: a whole line of the file.
    const std::string knowledge = ReadBytes(dir.File("PONIRUN.DTA"));
    const auto lines = Lines(typed);
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i + 1] != "うん") continue;
      const auto stored = Utf8ToCp932(lines[i]);
      ASSERT_TRUE(stored);
      EXPECT_NE(knowledge.find("\r\n" + *stored + "\r\n"), std::string::npos) << lines[i];
    }
  }
}

}  // namespace
