// record/dialogue_state.h — the one record of all state of a run.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "record/open_file.h"
#include "record/table.h"
#include "record/versioned.h"
#include "text/random.h"
#include "text/sjis_string.h"

struct KnowledgeIndex;

// What a sentence asks of the answer composer (SentenceType); code 5 is not used.
enum class SentenceCode {
  Unclassified = 0,
  TruthQuestion = 1,
  GeneralQuestion = 2,
  FullMatchQuestion = 3,
  PlainStatement = 4,
  ReasonQuestion = 6,
};

// What a turn does with its line: the first of the classifier's decisions that held.
enum class TurnKind {
  None,           // not classified: the turn says nothing
  Answer,         // a question or statement for the answer composer
  Farewell,       // the run ends
  Help,           // the help text ("?")
  Grammar,        // the grammar text ("文法？")
  Learn,          // a remember-command
  Interjection,   // a word with a stored reaction
  Empty,          // an empty line
  NotUnderstood,  // none of the others
};

// The side of the sentence a chain key stands on, and so which way its row widens. A row of the
// chain lists holds it as text in column 0 (chaining's SideMark and MarkedSide convert).
enum class ChainSide {
  Predicate = 0,  // widened to what is a predicate of it
  Subject = 2,    // widened to what it is
};

using WordSlots = Table<SjisString, 6>;  // slots 1 to 5 hold words; slot 0 is unused

// The stored sentences: a copy of the file's text area.
struct StoredText {
  Table<unsigned char, kTextCapacity> TextBuffer;
  int TextLength = 0;  // bytes of it loaded
};

// The interchangeable words that "A は B" directly followed by "B は A" make.
struct NamePairList {
  Table2<SjisString, 256, 2> NamePairs;  // column 0 → column 1
  int LastNamePair = -1;                 // the last row in use, −1 when none
};

// The word numbers of the searches' index for the entries of one chain row, from column 1 on to
// the end of its list (−1 for a text that is no stored word). They stand for the row while it
// has had no write since (ReachTable2::Writes) and the text is at the generation they were
// numbered under, for the index numbers the words of a text alike whenever it reads it.
struct ChainRowWords {
  std::vector<int> of_column;  // column − 1 → its word number
  unsigned writes = 0;         // ChainTable.Writes of the row when numbered
  int text_generation = -1;    // Text.Generation() then; −1: not numbered
};

// The one owner of the searches' index. The record does not know the index, so the floor that
// builds it gives the deleter with it.
using IndexOwner = std::unique_ptr<KnowledgeIndex, void (*)(KnowledgeIndex*)>;

// The record's four parts, by how long what they hold lives. Each field says what writes it. A
// function takes the narrowest part it needs; the whole record converts to any of them.

// The run: the console, the random sequence, the open file, the user and the reply lists.
struct RunPart {
  ::Console Console;      // the screen model and its device (console operations)
  RandomSequence Random;  // the one random sequence: seeded by RunDialogue, drawn by every choice
  KnowledgeFile File;     // open from OpenKnowledgeFile to CloseKnowledgeFile; AppendText writes
  SjisString UserName;    // the registered name (RegisterNewUser, GreetReturningUser)
  Table<SjisString, 10> Endings;       // the endings of the persona's lines (LoadReplyLists)
  Table<SjisString, 10> ScoldReplies;  // the replies to what is not understood (LoadReplyLists)
  Table<SjisString, 10> IdleReplies;   // the replies to an empty line (LoadReplyLists)
  std::string ScreenshotPath;     // --screenshot: the PNG written right before the farewell clears
                                  // (the program)
  bool ScreenshotFailed = false;  // it could not be written: the run ends with status 1
                                  // (SayFarewell)
};

// The knowledge, for the run; a learned line grows it. Every write of the text or of the pairs
// advances its generation (Versioned::Write), so the index never answers from what they held
// before.
struct KnowledgePart {
  Versioned<StoredText> Text;     // ReloadText; an import grows it by the lines it is to append
  Versioned<NamePairList> Names;  // BuildNamePairs
  // The searches' index of the text and the pairs, read once and then grown
  // (CurrentKnowledgeIndex).
  IndexOwner Index{nullptr, nullptr};
};

// The turn: its line, its words, its kind, its chain lists, and what it leaves to the next
// (InputLine, InputWords and SentenceType are read once more by the likes follow-up at the start
// of the next turn).
struct TurnPart {
  // What one turn leaves to the next
  SentenceCode PrevSentenceType = SentenceCode::Unclassified;  // SentenceType of the turn before
                                                               // (the turn's start)
  bool PrevNotUnderstood = false;  // NotUnderstood of the turn before (the turn's start)
  // The chain lists: a row per seeded key (three for a clause), its side mark in column 0, the
  // key and what widening adds from column 1. SeedChain and the widening write them; the turn's
  // start empties columns 0 to 256, and the cells behind keep what earlier turns left there.
  ReachTable2<SjisString, 6, 512> ChainTable;
  // The word numbers of the searches' index for the entries the widening left in each row
  // (ExpandChainRow), so that the searches need not look the words up again.
  Table<ChainRowWords, 6> ChainWords;

  // The line typed, or the lines to store (the turn, SwapPronouns, the classifier, the greeting,
  // ConfirmAndLearn, the likes follow-up).
  SjisString InputLine;
  // Its words, question words as "＊" (ClassifyUtterance, BuildNamePairs, the likes follow-up).
  WordSlots InputWords;
  WordSlots QueryWords;  // its words with question words turned into "＊" (MarkQuestionWords)
  int ChainDepth = 0;    // rows seeded this turn; the next key goes into this row (SeedChain)
  SjisString ChainKey;   // the key to seed (the classifier); while widening, the entry widened
  ::ChainSide ChainSide = ::ChainSide::Predicate;     // the side of ChainKey (as ChainKey)
  Table<std::optional<SjisString>, 6> ClauseMiddles;  // middle parts of clauses seeded in rows
                                                      // (SeedChain, PrepareChains)
  SjisString Interjection;  // the reaction key found for an interjection, "＠" included
                            // (FindInterjection)
  // The turn's start resets these; ClassifyUtterance sets them.
  TurnKind Kind = TurnKind::None;                          // what the turn does (DispatchTurn)
  SentenceCode SentenceType = SentenceCode::Unclassified;  // the answers may change it
  // Something of the line was not understood: set with Kind NotUnderstood, and beside another
  // kind by the hint on a verb phrase and by a chain key that SeedChain cannot use. The next
  // turn scolds a line it does not understand when this was set.
  bool NotUnderstood = false;
};

// The searches' scratch: the reader's, the splitter's and the searches' working fields. The
// searches read the index and leave the reader's fields alone, since nothing reads them after a
// search.
struct SearchScratch {
  int ReadPos = 0;  // the reader's position, a 0-based cell (ReadSentence, the duplicate scan)
  // The words of the last line read or split (ReadSentence, SplitWords); MarkQuestionWords marks
  // question words, FindInterjection puts the typed word back into slot 1 for each test, and
  // PlaceReaderAtEnd puts the last stored sentence's words.
  WordSlots Words;
  int WordCount = 0;  // how many (ReadSentence, SplitWords, PlaceReaderAtEnd); SeedChain's scratch
  WordSlots
      Pattern;  // the pattern of CollectMatches, slots 1 to 3 (its callers); SeedChain's parts
  Table<SjisString, 4> KeySlots;       // the pattern of CollectChainMatches (ComposeAnswer)
  Table2<SjisString, 512, 4> Matches;  // collected sentences, columns 1 to 3 (the searches);
                                       // rows past MatchCount keep what earlier searches left
  int MatchCount = 0;                  // rows of Matches in the result (the searches)
  int PickIndex = 0;                   // the row of Matches drawn for an answer (DrawRow's callers)
  int MatchFlag = 0;  // the slot verdict (MatchSlot, the searches) or the countdown of
                      // ScanForDuplicate, 0 when the sentence is stored
};

// The one record of all state of a run: its four parts.
struct DialogueState : RunPart, KnowledgePart, TurnPart, SearchScratch {};
