/*
 * Carries a run from start-up through greeting and loading to the last turn, and turns its outcome
 * into the exit status. The end of input during any of these steps leaves them for the farewell,
 * while a stopped run shows its fatal error and returns 1.
 */
#include "dialogue/dialogue_loop.h"

#include "console/bell_and_pause.h"
#include "console/fatal_error.h"
#include "console/text_plane.h"
#include "dialogue/farewell.h"
#include "dialogue/greeting.h"
#include "dialogue/turn.h"
#include "knowledge/knowledge_file.h"
#include "knowledge/sentence_reader.h"
#include "reasoning/knowledge_index.h"
#include "record/dialogue_state.h"
#include "talk/reply_lists.h"
#include "text/literal.h"
#include "title/title_screen.h"
#include "voice/say.h"
#include "voice/status_mark.h"

namespace {

void StartUp(DialogueState& state, bool fixed_seed, int seed) {
  state.Console.picture_kept = !state.ScreenshotPath.empty();
  SetGraphicsMode(state.Console);
  ClearScreen(state.Console);
  ShowTitleScreen(state.Console);
  SeedRandom(state.Random, fixed_seed ? seed : ClockSeed());
  // Set after the title is shown, so that the dialogue prints and scrolls in rows 7 to 22 only and
  // leaves the rows around them alone.
  SetTextWindow(state.Console, 7, 22);
  LoadReplyLists(state);
  OpenKnowledgeFile(state);
}

void LoadKnowledge(DialogueState& state) {
  ShowStatusMark(state, Sjis("【準備中‥‥】"));
  Say(state, Sjis("ちょーっとまっててねー。。。"));
  ReloadText(state, state);
  BuildNamePairs(state, state, state);
  CurrentKnowledgeIndex(state);  // read while the persona asks to wait, not at the first answer
  SoundBell(state.Console);
}

}  // namespace

int RunDialogue(DialogueState& state, bool fixed_seed, int seed) {
  try {
    try {
      StartUp(state, fixed_seed, seed);
      // Must come before IsNewUser is asked: it may write the name of a registration that was cut
      // short, and that user is then greeted as a returning one.
      FinishCutRegistration(state);
      const bool new_user = IsNewUser(state);
      Say(state, Sjis("＞おーい！　ぽにるーん！"));
      SoundBell(state.Console);
      if (new_user) {
        RegisterNewUser(state);
      } else {
        GreetReturningUser(state);
      }
      LoadKnowledge(state);
      while (RunTurn(state)) {
      }
    } catch (const InputEnded&) {
      // This handler lies inside the outer try, so a RunStopped thrown during the farewell is
      // still reported.
      SayFarewell(state);
    }
    return state.ScreenshotFailed ? 1 : 0;
  } catch (const RunStopped& stop) {
    FatalError(state.Console, stop);
    Show(state.Console);
    return 1;
  }
}
