#include "understanding/pronoun_swap.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "record/dialogue_state.h"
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

// Whether some word of the table begins with the first two bytes of `rest`. Every word is at
// least one full-width character long, and most positions are passed over on these two bytes.
bool CanStartPronoun(std::string_view rest) {
  static const std::vector<std::string_view> starts = [] {
    std::vector<std::string_view> pairs;
    for (const PronounRow& row : PronounTable()) {
      for (const SjisString& word : row.words) {
        const std::string_view pair = word.View().substr(0, 2);
        if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end()) pairs.push_back(pair);
      }
    }
    return pairs;
  }();
  if (rest.size() < 2) return false;
  const std::string_view pair = rest.substr(0, 2);
  return std::any_of(starts.begin(), starts.end(), [&](std::string_view start) {
    return start[0] == pair[0] && start[1] == pair[1];
  });
}

}  // namespace

void SwapPronouns(TurnPart& turn) {
  SjisString& line = turn.InputLine;
  // The end of the scan is fixed before it starts; a grown line is not scanned further.
  const int last = ByteLength(line) - 1;
  for (int i = 1; i <= last; ++i) {
    if (!CanStartPronoun(line.View().substr(static_cast<size_t>(i - 1)))) continue;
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
