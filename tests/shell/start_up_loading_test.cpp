// What a plain run maps as it starts and talks: the C library's converters and the libraries
// of the modes it does not use stay unloaded, as the dynamic loader's own account shows.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "reliability/program_run.h"
#include "support/temp_dir.h"

namespace {

// Whether the loader's account (LD_DEBUG=files) says it mapped a file whose name holds
// `library`.
bool Loaded(const std::string& account, const std::string& library) {
  std::istringstream lines(account);
  for (std::string line; std::getline(lines, line);) {
    const size_t file = line.find("file=");
    if (file != std::string::npos && line.find(library, file) != std::string::npos) return true;
  }
  return false;
}

TEST(StartUpLoadingTest, APlainRunLoadsNoConverterModuleAndNoModeItDoesNotUse) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> loaded;    // the libraries the run maps
    std::vector<std::string> unloaded;  // and those it must not
  };
  const Case cases[] = {
      // The dialogue alone: no converter, no device but the stream, no picture written.
      {{},
       {"libc.so"},
       {"gconv", "CP932", "libncursesw", "libtinfo", "libSDL2", "libpng", "libz", "libponirun"}},
      // A screenshot loads the PNG writer's module and libpng with it, and nothing else.
      {{"--screenshot", dir.File("shot.png")},
       {"libponirun_png.so", "libpng16.so", "libz.so"},
       {"gconv", "CP932", "libncursesw", "libtinfo", "libSDL2", "libponirun_terminal"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"/usr/bin/env", "LD_DEBUG=files", PONIRUN_BINARY,
                                     "--plain",      "--file",         dir.File("k.dta")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const reliability::Ended ended = reliability::RunProgram(
        args, "はなこ\nうさぎ　は　どうぶつ　なの？\nばいばい\n", dir.File("stderr"));
    ASSERT_EQ(ended.status, 0) << ended.err;
    for (const std::string& library : c.loaded)
      EXPECT_TRUE(Loaded(ended.err, library)) << library << " was not loaded: " << ended.err;
    for (const std::string& library : c.unloaded)
      EXPECT_FALSE(Loaded(ended.err, library)) << library << " was loaded";
  }
  EXPECT_TRUE(std::filesystem::exists(dir.File("shot.png")));
}

}  // namespace
