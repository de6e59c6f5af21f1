#include "understanding/pronoun_swap.h"

#include <array>
#include <vector>

#include "dialogue/dialogue_state.h"
#include "text/literal.h"

namespace {

// One row of the pronoun table: the words looked for and what replaces them.
struct PronounRow {
  std::vector<SjisString> words;
  SjisString replacement;
};

// In the order in which the rows are tried at each position.
const std::vector<PronounRow>& PronounTable() {
  static const std::vector<PronounRow> rows = {
      {{Sjis("わたし"), Sjis("あたし")}, Sjis("あなた")},
      {{Sjis("ぼく"), Sjis("ボク"), Sjis("おれ"), Sjis("オレ")}, Sjis("あなた")},
      {{Sjis("私"), Sjis("僕"), Sjis("俺")}, Sjis("あなた")},
      {{Sjis("あなた"), Sjis("あんた"), Sjis("おまえ")}, Sjis("わたし")},
      {{Sjis("きみ")}, Sjis("わたし")},
      {{Sjis("君")}, Sjis("わたし")},
  };
  return rows;
}

// Whether some word of the table begins with this byte; most positions are passed over on it.
bool CanStartPronoun(unsigned char byte) {
  static const std::array<bool, 256> starts = [] {
    std::array<bool, 256> table{};
    for (const PronounRow& row : PronounTable()) {
      for (const SjisString& word : row.words) table[word.At(1)] = true;
    }
    return table;
  }();
  return starts[byte];
}

}  // namespace

void SwapPronouns(DialogueState& state) {
  SjisString& line = state.InputLine;
  // The end of the scan is fixed before it starts; a grown line is not scanned further.
  const int last = ByteLength(line) - 1;
  for (int i = 1; i <= last; ++i) {
    if (!CanStartPronoun(line.At(i))) continue;
    for (const PronounRow& row : PronounTable()) {
      const int n = ByteLength(row.words.front());
      // Near the end fewer than n bytes remain and nothing is found.
      const std::string_view here =
          line.View().substr(static_cast<size_t>(i - 1), static_cast<size_t>(n));
      bool hit = false;
      for (const SjisString& word : row.words) hit = hit || here == word.View();
      if (hit) {
        line =
            LeftPart(line, i - 1) + row.replacement + RightPart(line, ByteLength(line) - i - n + 1);
        break;
      }
    }
  }
}
