#include "platform/command_line.h"

#include <getopt.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace {

std::optional<int> WholeNumber(const std::string& text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, failure] = std::from_chars(text.data(), end, value);
  if (text.empty() || failure != std::errc() || stop != end || value < low || value > high)
    return std::nullopt;
  return value;
}

// Whether two paths name one file: the same device and inode where both exist, through any
// links; else the same path once the links and dots of its existing part are resolved.
bool NameTheSameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  if (stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0) {
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
  std::error_code ignored;
  const auto resolved = [&](const std::string& path) {
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored);
  };
  return resolved(a) == resolved(b);
}

// The refusal of options that ask for more than one run, or for a file written over the
// knowledge file.
std::string ConflictOf(const RunOptions& options) {
  if (!options.export_to.empty() && !options.import_from.empty())
    return "--export and --import are one at a time";
  const std::pair<const char*, const std::string*> written[] = {
      {"--screenshot", &options.screenshot},
      {"--export", &options.export_to},
  };
  for (const auto& [option, path] : written) {
    if (path->empty() || *path == "-") continue;
    if (NameTheSameFile(*path, options.file)) {
      return std::string(option) + " " + *path + " would replace the knowledge file " +
             options.file;
    }
  }
  return {};
}

// One option: a row of the table that both the parser and --help read.
struct OptionRow {
  const char* name;        // the long name, after "--"
  char short_name;         // its one-letter form after "-", or 0
  const char* value_name;  // the value's name in --help; nullptr when it takes no value
  const char* help;        // what --help says of it; a '\n' starts a continued line
  // Takes the option (and its value) into `options`; a one-line complaint when it will not do.
  std::string (*take)(RunOptions& options, const std::string& value);
};

std::string NeedsAPath(const std::string& option, const std::string& value) {
  return value.empty() ? "--" + option + " needs a path" : "";
}

const OptionRow kOptions[] = {
    {"plain", 0, nullptr,
     "plain mode: the dialogue as text on stdin and\n"
     "stdout (also the default when stdin or stdout\n"
     "is not a terminal)",
     [](RunOptions& options, const std::string&) {
       options.front = RunOptions::Front::Plain;
       return std::string();
     }},
    {"window", 0, nullptr, "show the 640x400 screen in a desktop window",
     [](RunOptions& options, const std::string&) {
       options.front = RunOptions::Front::Window;
       return std::string();
     }},
    {"scale", 0, "N", "the window's integer scale factor (default 2)",
     [](RunOptions& options, const std::string& value) {
       const auto scale = WholeNumber(value, 1, 16);
       if (!scale) return "--scale needs a whole number from 1 to 16, not '" + value + "'";
       options.scale = *scale;
       return std::string();
     }},
    {"file", 0, "PATH",
     "the knowledge file (default PONIRUN.DTA in this\n"
     "directory)",
     [](RunOptions& options, const std::string& value) {
       options.file = value;
       return NeedsAPath("file", value);
     }},
    {"seed", 0, "N",
     "seed the random choices with N (-32768..32767)\n"
     "instead of the clock",
     [](RunOptions& options, const std::string& value) {
       options.seed = WholeNumber(value, -32768, 32767);
       if (!options.seed)
         return "--seed needs a whole number from -32768 to 32767, not '" + value + "'";
       return std::string();
     }},
    {"encoding", 0, "ENC", "plain mode's encoding: utf-8 (default) or cp932",
     [](RunOptions& options, const std::string& value) {
       if (value == "utf-8" || value == "UTF-8") {
         options.encoding = StreamEncoding::Utf8;
       } else if (value == "cp932" || value == "CP932") {
         options.encoding = StreamEncoding::Cp932;
       } else {
         return "--encoding is utf-8 or cp932, not '" + value + "'";
       }
       return std::string();
     }},
    {"screenshot", 0, "FILE",
     "write the screen as a PNG picture right before\n"
     "the farewell",
     [](RunOptions& options, const std::string& value) {
       options.screenshot = value;
       return NeedsAPath("screenshot", value);
     }},
    {"export", 0, "FILE",
     "write the knowledge as UTF-8 text (--encoding\n"
     "cp932: CP932) to FILE (- for stdout) and exit",
     [](RunOptions& options, const std::string& value) {
       options.export_to = value;
       return NeedsAPath("export", value);
     }},
    {"import", 0, "FILE",
     "teach the sentences of a text FILE (- for stdin)\n"
     "and exit",
     [](RunOptions& options, const std::string& value) {
       options.import_from = value;
       return NeedsAPath("import", value);
     }},
    {"help", 'h', nullptr, "show this help and exit",
     [](RunOptions& options, const std::string&) {
       options.help = true;
       return std::string();
     }},
    {"version", 0, nullptr, "show the version and exit",
     [](RunOptions& options, const std::string&) {
       options.version = true;
       return std::string();
     }},
};
constexpr int kOptionCount = static_cast<int>(std::size(kOptions));

// The long options that `typed` (a word after "--", without its "=value") may stand for: the
// one it names in full, else all that begin with it.
std::string OptionsMeant(std::string_view typed) {
  std::string names;
  for (const OptionRow& row : kOptions) {
    if (typed == row.name) return std::string(" --") + row.name;
    if (std::string_view(row.name).starts_with(typed)) names += std::string(" --") + row.name;
  }
  return names;
}

bool IsShortOption(int letter) {
  return std::any_of(std::begin(kOptions), std::end(kOptions), [&](const OptionRow& row) {
    return row.short_name != 0 && row.short_name == letter;
  });
}

// The complaint about what getopt_long stopped at in `word`: an unknown or ambiguous option,
// one whose value is missing (`missing`), or a value given to an option that takes none.
std::string BadOption(std::string_view word, int letter, bool missing) {
  const bool unknown_letter = letter > 0 && letter < 256 && !IsShortOption(letter);
  if (!word.starts_with("--") || unknown_letter) {
    const std::string option = std::string("-") + static_cast<char>(letter);
    if (missing) return "option " + option + " needs a value";
    return "unknown option " + option + " (try --help)";
  }
  const std::string_view typed = word.substr(2, word.find('=') - 2);
  const std::string meant = OptionsMeant(typed);
  const std::string option = "--" + std::string(typed);
  if (meant.empty()) return "unknown option " + option + " (try --help)";
  if (meant.find(' ', 1) != std::string::npos) return option + " is ambiguous:" + meant;
  return "option" + meant + (missing ? " needs a value" : " takes no value");
}

}  // namespace

std::string UsageText() {
  std::string usage =
      "Usage: ponirun [OPTION]...\n"
      "Talk with ponirun, who learns what you teach it into its knowledge file.\n"
      "\n";
  constexpr size_t kHelpColumn = 26;
  for (const OptionRow& row : kOptions) {
    std::string names = row.short_name != 0 ? std::string("  -") + row.short_name + ", --"
                                            : std::string("      --");
    names += row.name;
    if (row.value_name != nullptr) names += std::string(" ") + row.value_name;
    names.resize(std::max(names.size() + 2, kHelpColumn), ' ');
    usage += names;
    for (const char* letter = row.help; *letter != '\0'; ++letter) {
      usage += *letter;
      if (*letter == '\n') usage += std::string(kHelpColumn, ' ');
    }
    usage += '\n';
  }
  usage +=
      "\n"
      "An option may be shortened to a beginning that no other option shares; a value\n"
      "follows as --file PATH or --file=PATH.\n";
  return usage;
}

std::optional<RunOptions> ParseCommandLine(const std::vector<std::string>& arguments,
                                           std::string& error) {
  std::vector<option> long_options;
  std::string short_options = "+:";  // stop at the first word that is no option; report ':'
  for (int i = 0; i < kOptionCount; ++i) {
    const OptionRow& row = kOptions[i];
    long_options.push_back({row.name, row.value_name ? required_argument : no_argument, nullptr,
                            row.short_name != 0 ? row.short_name : 256 + i});
    if (row.short_name != 0)
      short_options += row.short_name + std::string(row.value_name ? ":" : "");
  }
  long_options.push_back({});
  std::vector<std::string> words = {"ponirun"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  RunOptions options;
  bool plain = false;
  bool window = false;
  bool scale = false;
  opterr = 0;  // the complaints are this program's own
  optind = 0;  // a fresh scan, also for a second call
  for (;;) {
    const int found = getopt_long(static_cast<int>(words.size()), argv.data(),
                                  short_options.c_str(), long_options.data(), nullptr);
    if (found == -1) break;
    if (found == '?' || found == ':') {
      error = BadOption(argv[optind - 1], optopt, found == ':');
      return std::nullopt;
    }
    int row = found - 256;
    for (int i = 0; i < kOptionCount; ++i) {
      if (kOptions[i].short_name != 0 && kOptions[i].short_name == found) row = i;
    }
    const std::string value = optarg != nullptr ? optarg : "";
    error = kOptions[row].take(options, value);
    if (!error.empty()) return std::nullopt;
    const std::string_view name = kOptions[row].name;
    plain = plain || name == "plain";
    window = window || name == "window";
    scale = scale || name == "scale";
  }
  if (optind < static_cast<int>(words.size())) {
    error = std::string("unexpected argument '") + argv[optind] + "' (try --help)";
    return std::nullopt;
  }
  if (plain && window) {
    error = "--plain and --window cannot be used together";
    return std::nullopt;
  }
  if (scale && !window) {
    error = "--scale works only with --window";
    return std::nullopt;
  }
  error = ConflictOf(options);
  if (!error.empty()) return std::nullopt;
  return options;
}
