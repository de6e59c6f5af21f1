// shell/command_line.h — the program's options.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plain/plain_device.h"

// How the terminal draws the characters of ambiguous width: asked of it, or as the user says.
enum class AmbiguousWidthChoice { Detect, Narrow, Wide };

struct RunOptions {
  enum class Front { Automatic, Plain, Window };
  Front front = Front::Automatic;  // Automatic: the terminal when stdin and stdout are terminals
  std::string file;                // the knowledge file: --file's, else DefaultKnowledgePlace's
  std::string file_folder;         // without --file: the folder to make before the file is created
  std::optional<int> seed;         // in place of the clock seed
  StreamEncoding encoding = StreamEncoding::Utf8;
  int scale = 2;  // the window's integer scale
  AmbiguousWidthChoice ambiguous_width = AmbiguousWidthChoice::Detect;  // in the terminal
  std::string screenshot;  // PNG written right before the farewell clears the screen
  // In place of a dialogue: the knowledge as text to a file ("-": stdout), a text of sentences
  // taught from a file ("-": stdin), or the picture of the knowledge (.svg, .png or .dot), only
  // around the word `focus` when it is given.
  std::string export_to;
  std::string import_from;
  std::string map_to;
  std::string focus;
  bool help = false;
  bool version = false;
};

// Parses the arguments after the program name; nullopt with a one-line message in `error`.
[[nodiscard]] std::optional<RunOptions> ParseCommandLine(const std::vector<std::string>& arguments,
                                                         std::string& error);
// The seed of --seed's value N (-32768..32767); nullopt with a one-line message in `error`. The
// browser's program reads the address's seed with it alone, without the rest of the options.
[[nodiscard]] std::optional<int> ParseSeed(const std::string& value, std::string& error);
// What --help shows, with the knowledge file `file` a run would use.
[[nodiscard]] std::string UsageText(const std::string& file);
