// support/failure_evidence.h — what a failed test of a real display, terminal or browser saw,
// printed where the test runner shows a failed test's output (so that a red run on a machine
// that is gone explains itself) and kept in failures/<suite>.<test>/ beside the test program.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

inline std::string Base64(const std::string& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t left = bytes.size() - i;
    uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (left > 1) group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[group >> 18 & 63];
    out += kDigits[group >> 12 & 63];
    out += left > 1 ? kDigits[group >> 6 & 63] : '=';
    out += left > 2 ? kDigits[group & 63] : '=';
    if (i % 57 == 54) out += '\n';  // lines of 76 digits
  }
  return out;
}

// Gathers the evidence while the test runs; reports it when the test has failed by the time
// this goes out of scope.
class FailureEvidence {
 public:
  ~FailureEvidence() {
    if (!testing::Test::HasFailure()) return;
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path kept = std::filesystem::current_path() / "failures" /
                                       (std::string(test->test_suite_name()) + "." + test->name());
    std::error_code ignored;
    std::filesystem::create_directories(kept, ignored);
    std::cout << "== evidence of the failure, kept in " << kept.string() << "\n";
    for (const auto& [name, path] : files_) {
      const std::string bytes = ReadBytes(path);
      WriteBytes((kept / name).string(), bytes);
      std::cout << "-- " << name << " (" << bytes.size() << " bytes):\n" << bytes;
      if (!bytes.empty() && bytes.back() != '\n') std::cout << "\n";
    }
    for (const auto& [name, bytes] : binaries_) {
      const std::string content = bytes();
      if (content.empty()) continue;
      WriteBytes((kept / name).string(), content);
      std::cout << "-- " << name << " (base64):\n" << Base64(content) << "\n";
    }
    std::cout << "== end of the evidence" << std::endl;
  }

  // A text file the test's programs write, shown as it stands at the end.
  void AddFile(const std::string& name, const std::string& path) {
    files_.emplace_back(name, path);
  }
  // Bytes made at the end (the last picture taken), shown in base64.
  void AddBinary(const std::string& name, std::function<std::string()> bytes) {
    binaries_.emplace_back(name, std::move(bytes));
  }

 private:
  std::vector<std::pair<std::string, std::string>> files_;
  std::vector<std::pair<std::string, std::function<std::string()>>> binaries_;
};
