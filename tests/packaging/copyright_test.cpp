// The package's copyright file in Debian's machine-readable format: a header, Files stanzas each
// with its Copyright and License, and the text of every licence they name; the project's own
// licence is the LICENSE file's, and the font's glyphs keep the notice of the font's package.
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(PONIRUN_TEST_DATA) / "..";

// One stanza: field name → value, continuation lines joined with '\n' and their blank dropped.
using Stanza = std::map<std::string, std::string>;

std::vector<Stanza> Stanzas(const std::string& text) {
  std::vector<Stanza> stanzas;
  std::istringstream in(text);
  Stanza current;
  std::string last;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) {
      if (!current.empty()) stanzas.push_back(current);
      current.clear();
    } else if (line[0] == ' ' || line[0] == '\t') {
      EXPECT_FALSE(last.empty()) << "a continuation line before any field: " << line;
      current[last] += "\n" + line.substr(1);
    } else {
      const size_t colon = line.find(':');
      EXPECT_NE(colon, std::string::npos) << "not a field: " << line;
      if (colon == std::string::npos) continue;
      last = line.substr(0, colon);
      EXPECT_EQ(current.count(last), 0u) << "field " << last << " twice";
      const size_t value = line.find_first_not_of(' ', colon + 1);
      current[last] = value == std::string::npos ? "" : line.substr(value);
    }
  }
  if (!current.empty()) stanzas.push_back(current);
  return stanzas;
}

// The words of a text, whatever its line breaks and the format's "." lines for blank ones.
std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    if (word != ".") words.push_back(word);
  }
  return words;
}

std::string FirstLine(const std::string& value) { return value.substr(0, value.find('\n')); }

TEST(CopyrightTest, IsMachineReadableWithEveryLicenceItNames) {
  const auto stanzas = Stanzas(ReadBytes((kSource / "packaging" / "copyright").string()));
  ASSERT_GE(stanzas.size(), 3u);
  const Stanza& header = stanzas[0];
  EXPECT_EQ(header.at("Format"),
            "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");
  EXPECT_EQ(header.at("Upstream-Name"), "ponirun");
  std::map<std::string, std::string> texts;  // the stand-alone License stanzas
  std::vector<Stanza> files;
  for (size_t i = 1; i < stanzas.size(); ++i) {
    if (stanzas[i].count("Files")) {
      files.push_back(stanzas[i]);
    } else {
      ASSERT_EQ(stanzas[i].count("License"), 1u) << "stanza " << i << " is neither kind";
      const std::string& license = stanzas[i].at("License");
      texts[FirstLine(license)] = license.substr(license.find('\n') + 1);
    }
  }
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(files[0].at("Files"), "*");  // the first stanza covers everything not named later
  for (const Stanza& stanza : files) {
    SCOPED_TRACE(stanza.at("Files"));
    EXPECT_NE(stanza.count("Copyright"), 0u);
    ASSERT_NE(stanza.count("License"), 0u);
    const std::string& license = stanza.at("License");
    if (license.find('\n') == std::string::npos) {
      EXPECT_NE(texts.count(license), 0u) << "no text for the licence " << license;
    }
  }
  for (const auto& [name, text] : texts) {
    EXPECT_GT(WordsOf(text).size(), 20u) << name;
  }
}

TEST(CopyrightTest, TheProgramIsUnderTheLicenceFileAndTheGlyphsUnderTheFonts) {
  const auto stanzas = Stanzas(ReadBytes((kSource / "packaging" / "copyright").string()));
  std::map<std::string, Stanza> files;
  std::map<std::string, std::string> texts;
  for (const Stanza& stanza : stanzas) {
    if (stanza.count("Files")) files[stanza.at("Files")] = stanza;
    if (!stanza.count("Files") && stanza.count("License")) {
      const std::string& license = stanza.at("License");
      texts[FirstLine(license)] = license.substr(license.find('\n') + 1);
    }
  }
  ASSERT_TRUE(files.count("*"));
  EXPECT_EQ(files["*"].at("License"), "Expat");
  // LICENSE: a title, the copyright line, then the same permission text word for word.
  const auto license = WordsOf(ReadBytes((kSource / "LICENSE").string()));
  const auto expat = WordsOf(texts["Expat"]);
  ASSERT_GT(license.size(), expat.size());
  EXPECT_EQ(std::vector<std::string>(license.end() - expat.size(), license.end()), expat);
  EXPECT_NE(ReadBytes((kSource / "LICENSE").string())
                .find("Copyright (c) " + files["*"].at("Copyright") + "\n"),
            std::string::npos)
      << files["*"].at("Copyright");

  // The glyphs of the browser's site: the font package's own holders and licence.
  ASSERT_TRUE(files.count("site/ponirun.data"));
  const Stanza& glyphs = files["site/ponirun.data"];
  const auto font = Stanzas(ReadBytes("/usr/share/doc/unifont/copyright"));
  const Stanza* font_files = nullptr;
  for (const Stanza& stanza : font) {
    if (stanza.count("Files") && stanza.at("Files") == "*") font_files = &stanza;
  }
  ASSERT_NE(font_files, nullptr) << "the unifont package's copyright file has no Files: *";
  EXPECT_EQ(WordsOf(glyphs.at("Copyright")), WordsOf(font_files->at("Copyright")));
  EXPECT_EQ(glyphs.at("License"), font_files->at("License"));
  EXPECT_NE(texts.count(glyphs.at("License")), 0u);
}

}  // namespace
