/*
 * Turns the argument words of a run into a RunOptions, or into a message that says why they cannot
 * be used. ParseCommandLine walks the words from left to right and stores each option as it meets
 * it, and the first unusable word ends the walk. How options fit together is judged only after the
 * last word, so their order does not matter for that. File names are compared by the file they
 * lead to, so that another spelling of the knowledge file's path is still recognised.
 */
#include "platform/command_line.h"

#include <sys/stat.h>

#include <charconv>
#include <filesystem>

namespace {

// The text has to be a number from its first byte to its last: "12x" stops from_chars before
// `end`, and a leading space or plus sign is not accepted either. A number too large for int comes
// back as a failure, so `value` is compared with the limits only after a clean conversion.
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
  // stat follows symbolic links, and hard links share an inode, so both kinds of link to one file
  // count as that file.
  if (stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0) {
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
  std::error_code ignored;
  // The path is made absolute first because weakly_canonical can leave a relative path relative
  // when no part of it exists. With both steps "new.txt" and "./new.txt" come out equal before the
  // file is created. The overloads with an error code keep a failing lookup from throwing.
  const auto resolved = [&](const std::string& path) {
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored);
  };
  return resolved(a) == resolved(b);
}

// Gives a reference so that the caller can assign through it. Any name outside the five tested
// lands in `focus`, so a new option with a path needs its own line here as well as in the parser's
// condition.
std::string& PathOption(RunOptions& options, const std::string& option) {
  if (option == "--file") return options.file;
  if (option == "--screenshot") return options.screenshot;
  if (option == "--export") return options.export_to;
  if (option == "--import") return options.import_from;
  if (option == "--map") return options.map_to;
  return options.focus;
}

// The refusal of options that ask for more than one run, or for a file written over the
// knowledge file.
std::string ConflictOf(const RunOptions& options) {
  // Each comparison counts as 0 or 1: --export with --map gives 1 + 0 + 1 = 2 and is refused.
  const int runs =
      !options.export_to.empty() + !options.import_from.empty() + !options.map_to.empty();
  if (runs > 1) return "--export, --import and --map are one at a time";
  if (!options.focus.empty() && options.map_to.empty()) return "--focus goes with --map";
  // Only options that write a file are listed; --import names a file to read.
  const std::pair<const char*, const std::string*> written[] = {
      {"--screenshot", &options.screenshot},
      {"--export", &options.export_to},
      {"--map", &options.map_to},
  };
  for (const auto& [option, path] : written) {
    // An empty path means the option was not given, and "-" is not compared as a file name.
    if (path->empty() || *path == "-") continue;
    if (NameTheSameFile(*path, options.file)) {
      return std::string(option) + " " + *path + " would replace the knowledge file " +
             options.file;
    }
  }
  return {};
}

}  // namespace

// The seed range and the encoding names are written out here and again in ParseCommandLine, so a
// change to one has to be made in both.
const char* UsageText() {
  return "Usage: ponirun [OPTION]...\n"
         "Talk with ponirun, who learns what you teach it into its knowledge file.\n"
         "\n"
         "  --plain             plain mode: the dialogue as text on stdin and stdout\n"
         "                      (also the default when stdin or stdout is not a terminal)\n"
         "  --window            show the 640x400 screen in a desktop window\n"
         "  --scale N           the window's integer scale factor (default 2)\n"
         "  --file PATH         the knowledge file (default PONIRUN.DTA in this directory)\n"
         "  --seed N            seed the random choices with N (-32768..32767) instead of the "
         "clock\n"
         "  --encoding ENC      plain mode's encoding: utf-8 (default) or cp932\n"
         "  --screenshot FILE   write the screen as a PNG picture right before the farewell\n"
         "  --export FILE       write the knowledge as UTF-8 text (--encoding cp932: CP932) to\n"
         "                      FILE (- for stdout) and exit\n"
         "  --import FILE       teach the sentences of a text FILE (- for stdin) and exit\n"
         "  --map FILE          draw what ponirun knows into FILE (.svg, .png or .dot) and exit\n"
         "  --focus WORD        with --map: only what lies within two arrows of WORD\n"
         "  --help              show this help and exit\n"
         "  --version           show the version and exit\n";
}

// Every word is taken as an option, so the program's own name must not be among the arguments. A
// repeated option overwrites the earlier one: "--scale 2 --scale 3" leaves 3. --help and --version
// only set a flag, and a bad word after them still fails the parse.
std::optional<RunOptions> ParseCommandLine(const std::vector<std::string>& arguments,
                                           std::string& error) {
  RunOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    // Moves `i` onto the value, so the loop's own step then goes to the next option, while
    // `option` still refers to the option's name for the messages. The value is taken as it
    // stands, even when it begins with dashes.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= arguments.size()) {
        error = "option " + option + " needs a value";
        return std::nullopt;
      }
      return arguments[++i];
    };
    if (option == "--plain") {
      options.front = RunOptions::Front::Plain;
    } else if (option == "--window") {
      options.front = RunOptions::Front::Window;
    } else if (option == "--help") {
      options.help = true;
    } else if (option == "--version") {
      options.version = true;
    } else if (option == "--file" || option == "--screenshot" || option == "--export" ||
               option == "--import" || option == "--map" || option == "--focus") {
      auto text = value();
      if (!text) return std::nullopt;
      // An empty value is refused because ConflictOf reads an empty string as an option that was
      // not given.
      if (text->empty()) {
        error = "option " + option + (option == "--focus" ? " needs a word" : " needs a path");
        return std::nullopt;
      }
      PathOption(options, option) = *text;
    } else if (option == "--seed") {
      auto text = value();
      if (!text) return std::nullopt;
      options.seed = WholeNumber(*text, -32768, 32767);
      if (!options.seed) {
        error = "--seed needs a whole number from -32768 to 32767, not '" + *text + "'";
        return std::nullopt;
      }
    } else if (option == "--scale") {
      auto text = value();
      if (!text) return std::nullopt;
      auto scale = WholeNumber(*text, 1, 16);
      if (!scale) {
        error = "--scale needs a whole number from 1 to 16, not '" + *text + "'";
        return std::nullopt;
      }
      options.scale = *scale;
    } else if (option == "--encoding") {
      auto text = value();
      if (!text) return std::nullopt;
      if (*text == "utf-8" || *text == "UTF-8") {
        options.encoding = StreamEncoding::Utf8;
      } else if (*text == "cp932" || *text == "CP932") {
        options.encoding = StreamEncoding::Cp932;
      } else {
        error = "--encoding is utf-8 or cp932, not '" + *text + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown option '" + option + "' (try --help)";
      return std::nullopt;
    }
  }
  // This has to wait for the end of the loop, since --file may come after the option that would
  // write over it. Without a conflict it also leaves `error` empty on success.
  error = ConflictOf(options);
  if (!error.empty()) return std::nullopt;
  return options;
}
