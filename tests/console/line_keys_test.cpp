#include "console/line_keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>

namespace {

// The page's events that stand for the keys of the line editor (web/src/web_device.cpp).
const std::map<std::string, Key::Kind> kPageEventKinds = {
    {"clearLine", Key::Kind::ClearLine},
    {"Home", Key::Kind::Home},
    {"End", Key::Kind::End},
    {"ArrowLeft", Key::Kind::Left},
    {"ArrowRight", Key::Kind::Right},
    {"Backspace", Key::Kind::Backspace},
    {"endOfInput", Key::Kind::EndOfInput},
    {"endOrDelete", Key::Kind::EndOrDelete},
};

// The page's script, web/site/page.js; empty when it cannot be read.
std::string PageScript() {
  std::ifstream in(std::string(PONIRUN_TEST_DATA) + "/../web/site/page.js");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The entries of the object the script writes as `name = { … }`; nullopt when it has none.
std::optional<std::string> PageTable(const std::string& script, const std::string& name) {
  std::smatch table;
  if (!std::regex_search(script, table, std::regex(R"(\b)" + name + R"( = \{([^}]*)\})"))) {
    return std::nullopt;
  }
  return table[1];
}

TEST(LineKeysTest, EachLetterInEitherCase) {
  for (const LineKey& key : kLineKeys) {
    EXPECT_EQ(LineKeyOfLetter(key.letter), key.kind) << key.letter;
    EXPECT_EQ(LineKeyOfLetter(static_cast<char>(key.letter - 'A' + 'a')), key.kind) << key.letter;
  }
  for (const char letter : {'G', 'z', 'M', 'Z', '@', '['}) {
    EXPECT_EQ(LineKeyOfLetter(letter), std::nullopt) << letter;
  }
}

// The page spells the Ctrl letters in its script: they must be the console's, no more, no fewer.
TEST(LineKeysTest, ThePageHasTheSameLetters) {
  const std::optional<std::string> entries = PageTable(PageScript(), "byLetter");
  ASSERT_TRUE(entries) << "no byLetter table in web/site/page.js";
  std::map<char, Key::Kind> page;
  const std::regex entry(R"(([a-z]): PageEvent\.(\w+))");
  for (auto it = std::sregex_iterator(entries->begin(), entries->end(), entry);
       it != std::sregex_iterator(); ++it) {
    const std::string event = (*it)[2];
    ASSERT_TRUE(kPageEventKinds.contains(event)) << event;
    page[static_cast<char>((*it)[1].str()[0] - 'a' + 'A')] = kPageEventKinds.at(event);
  }
  std::map<char, Key::Kind> console;
  for (const LineKey& key : kLineKeys) console[key.letter] = key.kind;
  EXPECT_EQ(page, console);
}

// The page's names of the roles of the keys that deliver nothing.
const std::map<std::string, SilentKey> kPageSilentRoles = {
    {"modifier", SilentKey::Modifier},
    {"lock", SilentKey::Lock},
    {"inputMethod", SilentKey::InputMethod},
    {"typing", SilentKey::Typing},
    {"focus", SilentKey::Focus},
};

// The page names the roles of the keys that deliver nothing: the console's, no more, no fewer,
// and each of them given to a key.
TEST(LineKeysTest, ThePageHasTheSameSilentKeys) {
  const std::string script = PageScript();
  const std::optional<std::string> entries = PageTable(script, "SilentKey");
  ASSERT_TRUE(entries) << "no SilentKey table in web/site/page.js";
  std::set<SilentKey> page;
  const std::regex entry(R"((\w+): '(\w+)')");
  for (auto it = std::sregex_iterator(entries->begin(), entries->end(), entry);
       it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    ASSERT_TRUE(kPageSilentRoles.contains(name)) << name;
    EXPECT_EQ((*it)[2], name);
    page.insert(kPageSilentRoles.at(name));
  }
  EXPECT_EQ(page, std::set<SilentKey>(kSilentKeys.begin(), kSilentKeys.end()));
  for (const auto& [name, role] : kPageSilentRoles) {
    const std::regex given(R"((\['\w+', |\? )SilentKey\.)" + name + R"(\b)");
    EXPECT_TRUE(std::regex_search(script, given)) << "no key has the role " << name;
  }
}

}  // namespace
