#include "shell/command_line.h"

#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "shell/knowledge_place.h"
#include "text/translation.h"

namespace {

std::optional<int> WholeNumber(const std::string& text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, failure] = std::from_chars(text.data(), end, value);
  if (text.empty() || failure != std::errc() || stop != end || value < low || value > high)
    return std::nullopt;
  return value;
}

// The path that `path` leads to: its folders resolved, and its last part followed through
// symbolic links also where they lead to nothing yet (a link to a file still to be made).
std::filesystem::path ResolvedPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  fs::path at = fs::absolute(path, ignored);
  for (int links = 0; links < 40; ++links) {  // as many as the system follows
    const fs::path name = at.filename();
    if (name.empty() || name == "." || name == "..") break;
    at = fs::weakly_canonical(at.parent_path(), ignored) / name;
    if (!fs::is_symlink(fs::symlink_status(at, ignored))) return at;
    const fs::path target = fs::read_symlink(at, ignored);
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  return fs::weakly_canonical(at, ignored);
}

// Whether two paths name one file: the same device and inode where both exist, through any
// links; else the same path once their links, also dangling ones, and dots are resolved.
bool NameTheSameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  if (stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0) {
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
  return ResolvedPath(a) == ResolvedPath(b);
}

// The refusal of options that ask for more than one run, or for a file written over the
// knowledge file.
std::string ConflictOf(const RunOptions& options) {
  const int runs =
      !options.export_to.empty() + !options.import_from.empty() + !options.map_to.empty();
  if (runs > 1) return _("--export, --import and --map are one at a time");
  if (!options.focus.empty() && options.map_to.empty()) return _("--focus goes with --map");
  const std::pair<const char*, const std::string*> written[] = {
      {"--screenshot", &options.screenshot},
      {"--export", &options.export_to},
      {"--map", &options.map_to},
  };
  for (const auto& [option, path] : written) {
    if (path->empty() || *path == "-") continue;
    if (NameTheSameFile(*path, options.file)) {
      return Filled(_("{1} {2} would replace the knowledge file {3}"),
                    {option, *path, options.file});
    }
  }
  return {};
}

// Why the picture --screenshot asks for could not be written where it is to go: its folder
// missing or not writable, or the path a folder itself; empty when it can.
std::string ScreenshotPlaceProblem(const std::string& path) {
  if (path.empty()) return {};
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    return Filled(_("--screenshot {1} is a folder, not a file"), {path});
  }
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const std::string checked = folder.empty() ? "." : folder;
  if (!std::filesystem::is_directory(checked, ignored)) {
    return Filled(_("--screenshot {1}: there is no folder {2}"), {path, checked});
  }
  if (access(checked.c_str(), W_OK | X_OK) != 0) {
    return Filled(_("--screenshot {1}: cannot write into the folder {2}: {3}"),
                  {path, checked, std::strerror(errno)});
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
  return value.empty() ? Filled(_("--{1} needs a path"), {option}) : "";
}

const OptionRow kOptions[] = {
    {"plain", 0, nullptr,
     N_("plain mode: the dialogue as text on stdin and\n"
        "stdout (also the default when stdin or stdout\n"
        "is not a terminal)"),
     [](RunOptions& options, const std::string&) {
       options.front = RunOptions::Front::Plain;
       return std::string();
     }},
    {"window", 0, nullptr, N_("show the 640x400 screen in a desktop window"),
     [](RunOptions& options, const std::string&) {
       options.front = RunOptions::Front::Window;
       return std::string();
     }},
    {"scale", 0, "N", N_("the window's integer scale factor (default 2)"),
     [](RunOptions& options, const std::string& value) {
       const auto scale = WholeNumber(value, 1, 16);
       if (!scale)
         return Filled(_("--scale needs a whole number from 1 to 16, not '{1}'"), {value});
       options.scale = *scale;
       return std::string();
     }},
    {"file", 0, "PATH", N_("the knowledge file (default: see below)"),
     [](RunOptions& options, const std::string& value) {
       options.file = value;
       return NeedsAPath("file", value);
     }},
    {"seed", 0, "N",
     N_("seed the random choices with N (-32768..32767)\n"
        "instead of the clock"),
     [](RunOptions& options, const std::string& value) {
       std::string error;
       options.seed = ParseSeed(value, error);
       return error;
     }},
    {"encoding", 0, "ENC", N_("plain mode's encoding: utf-8 (default) or cp932"),
     [](RunOptions& options, const std::string& value) {
       if (value == "utf-8" || value == "UTF-8") {
         options.encoding = StreamEncoding::Utf8;
       } else if (value == "cp932" || value == "CP932") {
         options.encoding = StreamEncoding::Cp932;
       } else {
         return Filled(_("--encoding is utf-8 or cp932, not '{1}'"), {value});
       }
       return std::string();
     }},
    {"ambiguous-width", 0, "W",
     N_("how the terminal draws characters of ambiguous\n"
        "width (East Asian Width A): narrow, wide, or\n"
        "detect by asking it at start (default)"),
     [](RunOptions& options, const std::string& value) {
       if (value == "narrow") {
         options.ambiguous_width = AmbiguousWidthChoice::Narrow;
       } else if (value == "wide") {
         options.ambiguous_width = AmbiguousWidthChoice::Wide;
       } else if (value == "detect") {
         options.ambiguous_width = AmbiguousWidthChoice::Detect;
       } else {
         return Filled(_("--ambiguous-width is narrow, wide or detect, not '{1}'"), {value});
       }
       return std::string();
     }},
    {"screenshot", 0, "FILE",
     N_("write the screen as a PNG picture right before\n"
        "the farewell"),
     [](RunOptions& options, const std::string& value) {
       options.screenshot = value;
       return NeedsAPath("screenshot", value);
     }},
    {"export", 0, "FILE",
     N_("write the knowledge as UTF-8 text (--encoding\n"
        "cp932: CP932) to FILE (- for stdout) and exit"),
     [](RunOptions& options, const std::string& value) {
       options.export_to = value;
       return NeedsAPath("export", value);
     }},
    {"import", 0, "FILE",
     N_("teach the sentences of a text FILE (- for stdin)\n"
        "and exit"),
     [](RunOptions& options, const std::string& value) {
       options.import_from = value;
       return NeedsAPath("import", value);
     }},
    {"map", 0, "FILE",
     N_("draw what ponirun knows into FILE (.svg, .png or\n"
        ".dot) and exit"),
     [](RunOptions& options, const std::string& value) {
       options.map_to = value;
       return NeedsAPath("map", value);
     }},
    {"focus", 0, "WORD",
     N_("with --map: only what lies within two arrows of\n"
        "WORD"),
     [](RunOptions& options, const std::string& value) {
       options.focus = value;
       return value.empty() ? std::string(_("--focus needs a word")) : std::string();
     }},
    {"help", 'h', nullptr, N_("show this help and exit"),
     [](RunOptions& options, const std::string&) {
       options.help = true;
       return std::string();
     }},
    {"version", 0, nullptr, N_("show the version and exit"),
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
    if (missing) return Filled(_("option {1} needs a value"), {option});
    return Filled(_("unknown option {1} (try --help)"), {option});
  }
  const std::string_view typed = word.substr(2, word.find('=') - 2);
  const std::string meant = OptionsMeant(typed);
  const std::string option = "--" + std::string(typed);
  if (meant.empty()) return Filled(_("unknown option {1} (try --help)"), {option});
  if (meant.find(' ', 1) != std::string::npos) {
    return Filled(_("{1} is ambiguous:{2}"), {option, meant});
  }
  return Filled(missing ? _("option{1} needs a value") : _("option{1} takes no value"), {meant});
}

}  // namespace

std::optional<int> ParseSeed(const std::string& value, std::string& error) {
  const std::optional<int> seed = WholeNumber(value, -32768, 32767);
  if (!seed)
    error = Filled(_("--seed needs a whole number from -32768 to 32767, not '{1}'"), {value});
  return seed;
}

std::string UsageText(const std::string& file) {
  std::string usage =
      _("Usage: ponirun [OPTION]...\n"
        "Talk with ぽにるん, who learns what you teach her into her knowledge file.\n"
        "\n");
  constexpr size_t kHelpColumn = 26;
  for (const OptionRow& row : kOptions) {
    std::string names = row.short_name != 0 ? std::string("  -") + row.short_name + ", --"
                                            : std::string("      --");
    names += row.name;
    if (row.value_name != nullptr) names += std::string(" ") + row.value_name;
    // Names too long for their column stand on a line of their own.
    if (names.size() + 2 > kHelpColumn) names += "\n";
    names.resize(names.back() == '\n' ? names.size() + kHelpColumn : kHelpColumn, ' ');
    usage += names;
    for (const char* letter = _(row.help); *letter != '\0'; ++letter) {
      usage += *letter;
      if (*letter == '\n') usage += std::string(kHelpColumn, ' ');
    }
    usage += '\n';
  }
  usage +=
      _("\n"
        "An option may be shortened to a beginning that no other option shares; a value\n"
        "follows as --file PATH or --file=PATH.\n");
  usage +=
      Filled(_("\n"
               "Without --file the knowledge file is PONIRUN.DTA in the working directory when\n"
               "there is one, else $XDG_DATA_HOME/ponirun/PONIRUN.DTA (XDG_DATA_HOME unset:\n"
               "~/.local/share/ponirun/PONIRUN.DTA). This run's knowledge file:\n"
               "  {1}\n"),
             {file});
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
  bool file = false;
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
    file = file || name == "file";
    plain = plain || name == "plain";
    window = window || name == "window";
    scale = scale || name == "scale";
  }
  if (optind < static_cast<int>(words.size())) {
    error = Filled(_("unexpected argument '{1}' (try --help)"), {argv[optind]});
    return std::nullopt;
  }
  if (plain && window) {
    error = _("--plain and --window cannot be used together");
    return std::nullopt;
  }
  if (scale && !window) {
    error = _("--scale works only with --window");
    return std::nullopt;
  }
  if (!file) {
    KnowledgePlace place = DefaultKnowledgePlace();
    options.file = std::move(place.path);
    options.file_folder = std::move(place.folder);
  }
  error = ConflictOf(options);
  if (error.empty()) error = ScreenshotPlaceProblem(options.screenshot);
  if (!error.empty()) return std::nullopt;
  return options;
}
