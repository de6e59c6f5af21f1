// What a plain run maps as it starts and talks: the C library's converters and the libraries
// of the modes it does not use stay unloaded, as the dynamic loader's own account shows.
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "reliability/program_run.h"
#include "support/temp_dir.h"

namespace {

TEST(StartUpLoadingTest, APlainRunLoadsNoConverterModuleAndNoModeItDoesNotUse) {
  TempDir dir;
  const reliability::Ended ended = reliability::RunProgram(
      {"/usr/bin/env", "LD_DEBUG=files", PONIRUN_BINARY, "--plain", "--file", dir.File("k.dta")},
      "はなこ\nうさぎ　は　どうぶつ　なの？\nばいばい\n", dir.File("stderr"));
  ASSERT_EQ(ended.status, 0) << ended.err;
  ASSERT_NE(ended.err.find("file=libc.so"), std::string::npos) << "no account of the loading";
  for (const char* library : {"gconv", "CP932", "libSDL2"})
    EXPECT_EQ(ended.err.find(library), std::string::npos) << library << " was loaded";
}

}  // namespace
