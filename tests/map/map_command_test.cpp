// --map as a user runs it: the pictures it writes and its exit statuses.
#include "map/map_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "map/knowledge_map.h"
#include "map/map_layout.h"
#include "reliability/program_run.h"
#include "support/knowledge_header.h"
#include "support/temp_dir.h"
#include "text/literal.h"

namespace {

using reliability::Ended;
using reliability::RunProgram;

// Each test gets its own temporary folder with a knowledge file of two linked sentences, ぽにるん →
// うさぎ → にんじん.
class MapCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(knowledge_, KnowledgeHeader(Sjis("はなこ").Bytes()) +
                               Sjis("ぽにるん　は　うさぎ\r\nうさぎ　すき　にんじん\r\n").Bytes());
  }
  // Puts the program and --file in front, so a --file among args is the second one on the command
  // line.
  Ended Run(std::vector<std::string> args) {
    args.insert(args.begin(), {PONIRUN_BINARY, "--file", knowledge_});
    return RunProgram(args, "", dir_.File("stderr"));
  }

  // Must stay declared before knowledge_, whose initialiser calls dir_.File: members are
  // initialised in order of declaration.
  TempDir dir_;
  std::string knowledge_ = dir_.File("k.dta");
};

TEST_F(MapCommandTest, WritesThePictureTheNameAsksFor) {
  const std::string before = ReadBytes(knowledge_);
  Ended ended = Run({"--map", dir_.File("map.dot")});
  EXPECT_EQ(ended.status, 0) << ended.err;
  KnowledgeFileContents contents;
  ASSERT_EQ(ReadKnowledgeFileAt(knowledge_, contents), "");
  // The command must write, byte for byte, what the library calls give for the same file.
  EXPECT_EQ(ReadBytes(dir_.File("map.dot")), GraphInDot(GraphOfKnowledge(contents)));
  // The .dot picture above needs no Graphviz, so it is checked in every build; the skip leaves the
  // test here.
  if (!CanLayOutMaps()) GTEST_SKIP() << "built without Graphviz";
  // The ending is matched whatever its case.
  ended = Run({"--map", dir_.File("map.SVG")});
  EXPECT_EQ(ended.status, 0) << ended.err;
  const std::string svg = ReadBytes(dir_.File("map.SVG"));
  EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 80);
  for (const char* part : {"Unifont-JP", ">ぽにるん<", ">うさぎ<", ">にんじん<", ">すき<"})
    EXPECT_NE(svg.find(part), std::string::npos) << part;
  ended = Run({"--map", dir_.File("map.png"), "--focus", "にんじん"});
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_TRUE(ReadBytes(dir_.File("map.png")).starts_with("\x89PNG\r\n\x1A\n"));
  EXPECT_EQ(ReadBytes(knowledge_), before);
}

// Graphviz and the libraries behind it are mapped by a run that lays a map out, and by no
// other: the loader's own account of the files it maps says which runs loaded libgvc.
TEST_F(MapCommandTest, OnlyARunThatLaysAMapOutLoadsGraphviz) {
  if (!CanLayOutMaps()) GTEST_SKIP() << "built without Graphviz";
  struct Case {
    std::vector<std::string> args;
    std::string input;
    bool loads;
  };
  const Case cases[] = {
      {{"--plain"}, "ばいばい\n", false},
      {{"--map", dir_.File("map.dot")}, "", false},
      {{"--map", dir_.File("map.svg")}, "", true},
  };
  for (const Case& c : cases) {
    // env sets LD_DEBUG for this run alone, which makes glibc's loader report on standard error.
    // It has to stand before the program, so Run, which puts the program first, does not serve
    // here.
    std::vector<std::string> args{"/usr/bin/env", "LD_DEBUG=files", PONIRUN_BINARY, "--file",
                                  knowledge_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Ended ended = RunProgram(args, c.input, dir_.File("stderr"));
    EXPECT_EQ(ended.status, 0) << ended.err;
    // The name stops before the library's version suffix, so the check does not depend on it.
    EXPECT_EQ(ended.err.find("file=libgvc.so") != std::string::npos, c.loads) << c.args[0];
  }
}

TEST_F(MapCommandTest, RefusesWhatItCannotDraw) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // Status 2 is for options that clash, 1 for a request that cannot be met: a wrong ending, an
  // unknown word, a folder that does not exist. In the fifth case --file is given twice, and the
  // refusal shows that the later one counts, since the map path is k.dta.dot and not the k.dta
  // from Run.
  const Case cases[] = {
      {{"--map", dir_.File("map.txt")}, 1, "the picture is a .svg, .png or .dot file"},
      {{"--map", dir_.File("map.dot"), "--focus", "ねこ"}, 1, "no stored sentence has this word"},
      {{"--focus", "ねこ"}, 2, "--focus goes with --map"},
      {{"--map", dir_.File("map.dot"), "--export", "-"}, 2, "one at a time"},
      {{"--map", knowledge_ + ".dot", "--file", knowledge_ + ".dot"},
       2,
       "would replace the knowledge file"},
      {{"--map", dir_.File("none") + "/map.dot"}, 1, "cannot write"},
  };
  for (const Case& c : cases) {
    const Ended ended = Run(c.args);
    EXPECT_EQ(ended.status, c.status) << c.args[1];
    EXPECT_NE(ended.err.find(c.err), std::string::npos) << ended.err;
  }
  // With no knowledge file the run must fail, and must not create one on the way.
  std::filesystem::remove(knowledge_);
  const Ended ended = Run({"--map", dir_.File("map.dot")});
  EXPECT_EQ(ended.status, 1);
  EXPECT_FALSE(std::filesystem::exists(knowledge_));
}

}  // namespace
