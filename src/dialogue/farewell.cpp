/*
 * Ends a run in a fixed order: goodbye, screenshot, cleared screen, closed knowledge file, banner.
 */
#include "dialogue/farewell.h"

#include "console/bell_and_pause.h"
#include "console/colour_codes.h"
#include "console/text_plane.h"
#include "knowledge/knowledge_file.h"
#include "picture/screenshot.h"
#include "record/dialogue_state.h"
#include "text/literal.h"
#include "title/title_texts.h"
#include "voice/say.h"

void SayFarewell(RunPart& run) {
  Console& console = run.Console;
  Say(run, Sjis("ほな、さいなら～"));
  SoundBell(console);
  PauseSeconds(console, 1);
  if (!SaveRequestedScreenshot(console.model, run.ScreenshotPath, run.File.fd)) {
    // A failed screenshot does not cut the farewell short; RunDialogue returns 1 for it
    // afterwards.
    run.ScreenshotFailed = true;
  }
  // ClearScreen blanks text only inside the window, so the window must first cover all 25 rows.
  ResetTextWindow(console);
  ClearScreen(console);
  CloseKnowledgeFile(run);
  SetColour(console, kCyan);
  PrintText(console, ProgramName() + SjisString(" "));
  SetColour(console, kWhite);
  PrintTextLine(console, ProgramVersion());
  PrintTextLine(console, CreditLine());
  Show(console);
}
