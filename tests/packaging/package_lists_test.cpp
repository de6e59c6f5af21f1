// The package lists of run.sh and test.sh: one package a line, each list for its own purpose,
// so that no package stands in both (test.sh installs both lists).
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "gtest/gtest.h"

namespace {

std::set<std::string> Packages(const std::string& list) {
  std::ifstream in(std::filesystem::path(PONIRUN_TEST_DATA) / ".." / "scripts" / "packages" /
                   (list + ".txt"));
  EXPECT_TRUE(in) << list;
  std::set<std::string> packages;
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('#'));
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    const std::string package = line.substr(start, line.find_last_not_of(' ') - start + 1);
    EXPECT_EQ(package.find(' '), std::string::npos) << list << ": one package a line: " << line;
    EXPECT_TRUE(packages.insert(package).second) << list << " names " << package << " twice";
  }
  return packages;
}

TEST(PackageListsTest, EachPackageStandsInOneList) {
  const auto run = Packages("run");
  const auto test = Packages("test");
  EXPECT_FALSE(run.empty());
  EXPECT_FALSE(test.empty());
  for (const std::string& package : run) EXPECT_EQ(test.count(package), 0u) << package;
}

}  // namespace
