/*
 * Prompts for one line and cuts a single text item out of it, quoted or bare. ReadLine drives the
 * loop: EditLine delivers the typed line, TakeInputItem applies the item rules, and a refusal by
 * either one leads to the same retry message and a fresh prompt. The cutting works on whole
 * characters, not bytes.
 */
#include "console/line_input.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/cursor_walk.h"
#include "console/line_editor.h"
#include "console/text_plane.h"
#include "text/literal.h"
#include "text/shared_texts.h"

namespace {

// The blanks skipped before an item and allowed after it.
bool IsBlank(std::string_view c) {
  return c == " " || c == "\t" || c == "\n" || c == WordSeparator().View();
}

// The blanks removed from the end of an item without quotes.
bool IsTrailingBlank(std::string_view c) { return c == " " || c == WordSeparator().View(); }

}  // namespace

std::optional<SjisString> TakeInputItem(const SjisString& typed) {
  const std::vector<std::string_view> characters = SplitCharacters(typed.View());
  const size_t count = characters.size();
  size_t first = 0;
  while (first < count && IsBlank(characters[first])) ++first;

  size_t item_end = first;  // one past the item's last character
  size_t rest = first;      // where what follows the item begins
  // For "a,b" in quotes, first is 1, item_end 4 and rest 5, so the comma stays in the item.
  // Without a closing quote the item runs to the end of the line.
  if (first < count && characters[first] == "\"") {
    ++first;
    item_end = first;
    while (item_end < count && characters[item_end] != "\"") ++item_end;
    rest = item_end < count ? item_end + 1 : count;
  } else {
    while (rest < count && characters[rest] != ",") ++rest;
    // rest stays on the comma, which is no blank, so the line a,b is refused below instead of
    // being cut to a.
    item_end = rest;
    while (item_end > first && IsTrailingBlank(characters[item_end - 1])) --item_end;
  }
  for (size_t k = rest; k < count; ++k) {
    if (!IsBlank(characters[k])) return std::nullopt;
  }
  std::string item;
  for (size_t k = first; k < item_end; ++k) item += characters[k];
  return SjisString(item);
}

SjisString ReadLine(Console& console, const SjisString& prompt) {
  static const SjisString kTypeAgain = Sjis("再入力してください");
  for (;;) {
    PrintText(console, prompt);
    if (const auto typed = EditLine(console)) {
      if (auto item = TakeInputItem(*typed)) return *item;
    }
    MakeLineEnd(console);
    PrintTextLine(console, kTypeAgain);
  }
}
