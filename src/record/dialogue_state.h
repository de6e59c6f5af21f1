// record/dialogue_state.h — the one record of all state of a run.
#pragma once

#include <memory>
#include <optional>

#include "console/console.h"
#include "record/open_file.h"
#include "record/table.h"
#include "text/random.h"
#include "text/sjis_string.h"

struct KnowledgeIndex;

// SentenceType codes.
enum SentenceCode : int {
  Unclassified = 0,
  TruthQuestion = 1,
  GeneralQuestion = 2,
  FullMatchQuestion = 3,
  PlainStatement = 4,
  ReasonQuestion = 6,
};

using WordSlots = Table<SjisString, 6>;  // slots 1 to 5 hold words; slot 0 is unused

struct DialogueState {
  ::Console Console;      // the screen model and its device
  RandomSequence Random;  // the run's one random sequence, seeded once at start-up
  KnowledgeFile File;     // open from start-up to the farewell

  // Knowledge text
  Table<unsigned char, kTextCapacity> TextBuffer;  // copy of the file's text area (ReloadText)
  int TextLength = 0;                              // bytes of the text area loaded
  int ReadPos = 0;                                 // sentence reader position, 0-based cell
  Table2<SjisString, 256, 2> NamePairs;            // interchangeable words: column 0 → column 1
  int LastNamePair = -1;                           // last row in use, −1 when empty
  // Advanced by every write of the text (ReloadText) or of the pairs (BuildNamePairs), so that
  // the index sees whether what it was read from is still what the state holds.
  int TextGeneration = 0;
  int NamePairsGeneration = 0;

  // Word slots
  WordSlots Words;                // scratch: the sentence reader's and the splitter's words
  WordSlots InputWords;           // the current utterance, question words as "＊"
  WordSlots QueryWords;           // the utterance with question words turned into "＊" wildcards
  WordSlots Pattern;              // the matcher's three-slot pattern (slots 1 to 3)
  Table<SjisString, 4> KeySlots;  // the search pattern for CollectChainMatches (slots 1 to 3)
  int WordCount = 0;              // words of the last split or read

  // Search results and chains
  Table2<SjisString, 512, 4> Matches;  // collected sentences: columns 1 to 3
  int MatchCount = 0;                  // rows of Matches in the result
  int PickIndex = 0;                   // the row of Matches drawn for an answer
  int MatchFlag = 0;                   // scratch: slot verdict, or the duplicate countdown
  ReachTable2<SjisString, 6, 512>
      ChainTable;       // chain lists of the turn: row 0 subjects, row 1 predicates
  int ChainDepth = 0;   // rows seeded this turn; the next key goes into this row
  SjisString ChainKey;  // the key to seed; during widening the entry widened
  int ChainSide = 0;    // 2: subject-side key, 0: predicate-side key

  // Reply lists
  Table<SjisString, 10> Endings;
  Table<SjisString, 10> ScoldReplies;
  Table<SjisString, 10> IdleReplies;

  // Strings
  SjisString UserName;      // the registered name
  SjisString InputLine;     // the current line
  SjisString Interjection;  // the reaction key found for an interjection, "＠" included

  int SavedRow = 0;  // cursor row kept while a status mark is drawn
  int SavedColumn = 0;

  // Turn flags: 0 or −1, HelpRequest −1 or 1, SentenceType a SentenceCode
  int SentenceType = 0;
  int PrevSentenceType = 0;
  int NotUnderstood = 0;
  int PrevNotUnderstood = 0;
  int WantsAnswer = 0;
  int LearnRequest = 0;
  int Farewell = 0;
  int HelpRequest = 0;
  int EmptyInput = 0;
  int InterjectionPending = 0;

  Table<std::optional<SjisString>, 6> ClauseMiddles;  // middle parts of clauses seeded in rows
  std::shared_ptr<KnowledgeIndex> Index;              // the searches' copy of the text, read once
};
