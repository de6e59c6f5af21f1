#include "reasoning/pass_search.h"

#include <algorithm>
#include <cassert>
#include <deque>
#include <span>
#include <utility>

#include "reasoning/knowledge_index.h"
#include "reasoning/slot_fits.h"
#include "reasoning/text_numbers.h"
#include "record/dialogue_state.h"
#include "text/shared_texts.h"

namespace {

constexpr int kMatchRows = decltype(DialogueState::Matches)::kRows;

// The distinct patterns one slot takes over the passes of a search, with the sentences that
// fit each, in text order.
struct SlotPatterns {
  std::vector<int> of_pass;                   // pass → pattern
  std::vector<std::span<const int>> fitting;  // pattern → the sentences that fit it
  std::deque<std::vector<int>> worked_out;    // those of them the index does not hold

  int Count() const { return static_cast<int>(fitting.size()); }
  bool FitsLastSentence(int pattern, int sentences) const {
    const std::span<const int> fit = fitting[static_cast<size_t>(pattern)];
    return !fit.empty() && fit.back() == sentences - 1;
  }
};

SlotPatterns GroupPatterns(const KnowledgeIndex& index, int slot,
                           const std::vector<PassPattern>& of_pass, const SjisString& query) {
  SlotPatterns patterns;
  patterns.of_pass.reserve(of_pass.size());
  patterns.fitting.reserve(of_pass.size());
  // Distinct patterns: a stored word by its number, any other text by the text itself, with
  // its first pass.
  std::vector<int> pattern_of_word(index.words.size(), -1);
  std::vector<int> first_pass_of;  // pattern → its first pass
  first_pass_of.reserve(of_pass.size());
  TextNumbers others;  // the texts that are no stored word, by their hash
  std::vector<int> pattern_of_other;
  const SjisString& wildcard = WildcardSlotKey();
  const auto add_pattern = [&](const SjisString& pattern, int word, size_t pass) {
    first_pass_of.push_back(static_cast<int>(pass));
    const bool plain_word = word >= 0 && !pattern.Empty() && pattern != wildcard;
    patterns.fitting.push_back(
        plain_word ? SentencesFittingWord(index, slot, word)
                   : SentencesFitting(index, slot, pattern, word, query, patterns.worked_out));
    return patterns.Count() - 1;
  };
  for (size_t pass = 0; pass < of_pass.size(); ++pass) {
    // A slot that is no chain slot has the same text in every pass.
    if (pass > 0 && of_pass[pass].text == of_pass[pass - 1].text) {
      patterns.of_pass.push_back(patterns.of_pass.back());
      continue;
    }
    const SjisString& pattern = *of_pass[pass].text;
    int word = of_pass[pass].word;
    uint64_t hash = 0;
    if (word == PassPattern::kNotLookedUp) {
      hash = HashText(pattern.View());
      word = index.WordNumber(pattern.View(), hash);
    } else {
      assert(word == index.WordNumber(pattern.View()));
      if (word < 0) hash = HashText(pattern.View());
    }
    int number;
    if (word >= 0) {
      number = pattern_of_word[static_cast<size_t>(word)];
      if (number < 0)
        number = pattern_of_word[static_cast<size_t>(word)] = add_pattern(pattern, word, pass);
    } else {
      const int other = others.Find(hash, [&](int o) {
        const int p = pattern_of_other[static_cast<size_t>(o)];
        return *of_pass[static_cast<size_t>(first_pass_of[static_cast<size_t>(p)])].text == pattern;
      });
      if (other >= 0) {
        number = pattern_of_other[static_cast<size_t>(other)];
      } else {
        others.Add(hash);
        number = add_pattern(pattern, word, pass);
        pattern_of_other.push_back(number);
      }
    }
    patterns.of_pass.push_back(number);
  }
  return patterns;
}

// pattern → its passes, in order.
ListsByKey PassesOfPatterns(const SlotPatterns& patterns) {
  std::vector<std::pair<int, int>> pattern_passes;
  pattern_passes.reserve(patterns.of_pass.size());
  for (size_t pass = 0; pass < patterns.of_pass.size(); ++pass) {
    pattern_passes.emplace_back(patterns.of_pass[pass], static_cast<int>(pass));
  }
  return ListsByKey::Gather(patterns.Count(), pattern_passes);
}

void AppendRow(SearchScratch& scratch, const KnowledgeIndex& index, int sentence) {
  const std::array<int, 3>& words = index.sentence_words[static_cast<size_t>(sentence)];
  for (int k = 1; k <= 3; ++k) {
    scratch.Matches(scratch.MatchCount, k) =
        index.words[static_cast<size_t>(words[static_cast<size_t>(k - 1)])];
  }
  ++scratch.MatchCount;
}

// Fills the table from one predicate pass whose rows do not all fit: its subject passes in
// order, each with the candidates it fits in text order.
void FillFromSubjectPasses(SearchScratch& scratch, const KnowledgeIndex& index,
                           const SlotPatterns& subjects, const std::vector<int>& candidates) {
  std::vector<char> wanted(static_cast<size_t>(index.sentence_count), 0);
  for (const int s : candidates) wanted[static_cast<size_t>(s)] = 1;
  // pattern → the candidates it fits, in text order, made when its first pass comes
  std::vector<std::vector<int>> collected(static_cast<size_t>(subjects.Count()));
  std::vector<char> made(static_cast<size_t>(subjects.Count()), 0);
  for (const int pattern : subjects.of_pass) {
    std::vector<int>& rows = collected[static_cast<size_t>(pattern)];
    if (!made[static_cast<size_t>(pattern)]) {
      for (const int s : subjects.fitting[static_cast<size_t>(pattern)]) {
        if (wanted[static_cast<size_t>(s)]) rows.push_back(s);
      }
      made[static_cast<size_t>(pattern)] = 1;
    }
    for (const int s : rows) {
      AppendRow(scratch, index, s);
      if (scratch.MatchCount >= kMatchRows) return;
    }
  }
}

// Appends what the passes collect, predicate passes outside, subject passes inside, sentences
// in text order innermost, until the table is full. Only sentences that fit the verb, some
// subject pattern and the predicate pattern of a pass are looked at.
void AppendPassRows(SearchScratch& scratch, const KnowledgeIndex& index,
                    const SlotPatterns& subjects, const std::vector<char>& verb_fits,
                    const SlotPatterns& predicates) {
  if (scratch.MatchCount >= kMatchRows) return;
  const int sentences = index.sentence_count;
  assert(verb_fits.size() == static_cast<size_t>(sentences));
  std::vector<char> fits_a_subject(static_cast<size_t>(sentences), 0);
  for (const std::span<const int> fit : subjects.fitting) {
    for (const int s : fit) fits_a_subject[static_cast<size_t>(s)] = 1;
  }

  // Made once some pass has candidates: the passes of each subject pattern, and for each
  // sentence the subject patterns it fits and how many subject passes use them.
  ListsByKey subject_passes;
  ListsByKey subject_patterns_of;
  std::vector<int> subject_passes_of;
  std::vector<int> candidates;
  std::vector<std::pair<int, int>> rows;  // (subject pass, sentence)
  int candidates_of = -1;                 // the predicate pattern `candidates` belongs to
  for (const int predicate : predicates.of_pass) {
    if (predicate != candidates_of) {
      candidates.clear();
      for (const int s : predicates.fitting[static_cast<size_t>(predicate)]) {
        if (verb_fits[static_cast<size_t>(s)] && fits_a_subject[static_cast<size_t>(s)])
          candidates.push_back(s);
      }
      candidates_of = predicate;
    }
    if (candidates.empty()) continue;
    if (subject_passes_of.empty()) {
      subject_passes = PassesOfPatterns(subjects);
      std::vector<std::pair<int, int>> pairs;
      subject_passes_of.assign(static_cast<size_t>(sentences), 0);
      for (int pattern = 0; pattern < subjects.Count(); ++pattern) {
        for (const int s : subjects.fitting[static_cast<size_t>(pattern)]) {
          pairs.emplace_back(s, pattern);
          subject_passes_of[static_cast<size_t>(s)] +=
              static_cast<int>(subject_passes[pattern].size());
        }
      }
      subject_patterns_of = ListsByKey::Gather(sentences, pairs);
    }
    long found = 0;
    for (const int s : candidates) found += subject_passes_of[static_cast<size_t>(s)];
    if (found >= kMatchRows - scratch.MatchCount) {
      FillFromSubjectPasses(scratch, index, subjects, candidates);
      return;
    }
    rows.clear();
    for (const int s : candidates) {
      for (const int pattern : subject_patterns_of[s]) {
        for (const int pass : subject_passes[pattern]) rows.emplace_back(pass, s);
      }
    }
    std::sort(rows.begin(), rows.end());
    for (const auto& [pass, s] : rows) AppendRow(scratch, index, s);
  }
}

}  // namespace

void SearchPasses(KnowledgePart& knowledge, TurnPart& turn, SearchScratch& scratch,
                  const std::vector<PassPattern>& subjects, const SjisString& verb,
                  const std::vector<PassPattern>& predicates) {
  assert(!subjects.empty() && !predicates.empty());  // every search makes one pass at least
  scratch.MatchFlag = 0;
  if (knowledge.Text->TextLength <= 0) return;
  const KnowledgeIndex& index = CurrentKnowledgeIndex(knowledge);
  const int sentences = index.sentence_count;
  const SlotPatterns subject_patterns = GroupPatterns(index, 1, subjects, turn.QueryWords[1]);
  const SlotPatterns predicate_patterns = GroupPatterns(index, 3, predicates, turn.QueryWords[3]);
  std::deque<std::vector<int>> worked_out;
  const std::span<const int> verb_list = SentencesFitting(
      index, 2, verb, index.WordNumber(verb.View()), turn.QueryWords[2], worked_out);
  std::vector<char> verb_fits(static_cast<size_t>(sentences), 0);
  // A question word in the utterance's verb slot never asks about a "は" sentence.
  const bool no_is = turn.InputWords[2] == WildcardMark();
  for (const int s : verb_list)
    verb_fits[static_cast<size_t>(s)] = !(no_is && index.is_sentence[static_cast<size_t>(s)]);
  AppendPassRows(scratch, index, subject_patterns, verb_fits, predicate_patterns);

  const bool fits =
      subject_patterns.FitsLastSentence(subject_patterns.of_pass.back(), sentences) &&
      verb_fits[static_cast<size_t>(sentences - 1)] &&
      predicate_patterns.FitsLastSentence(predicate_patterns.of_pass.back(), sentences);
  if (fits) scratch.MatchFlag = -1;
}
