// support/usage_options.h — the options that --help lists, each with the name of its value.
#pragma once

#include <map>
#include <sstream>
#include <string>

#include "reliability/program_run.h"
#include "support/temp_dir.h"

// Long option → its value's name ("" for none), from the lines of --help that start with an
// option, its one-letter form first or not.
inline std::map<std::string, std::string> UsageOptions() {
  TempDir dir;
  const auto ended = reliability::RunProgram({PONIRUN_BINARY, "--help"}, "", dir.File("err"));
  std::map<std::string, std::string> options;
  std::istringstream lines(ended.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string option, value;
    words >> option;
    if (!line.starts_with(" ") || !option.starts_with("-")) continue;
    if (!option.starts_with("--")) words >> option;  // after "-h,"
    words >> value;
    // A value's name is in capitals; anything else is the option's explanation.
    const bool named = !value.empty() &&
                       value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
    options[option] = named ? value : "";
  }
  return options;
}
