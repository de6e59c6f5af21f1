// console/flow.h — the flow: the running text of the dialogue as a stream device shows it.
//
// Output joins the flow while the cursor stands where the previous flow output left it, so
// text printed elsewhere (the status mark, the title lines) stays out of it until the cursor
// is moved back.
#pragma once

#include <string_view>

#include "console/screen.h"

// Whether a character of the flow (walked as any text is) is a lead byte that stood alone.
inline bool IsLoneLeadInFlow(std::string_view character) {
  return character.size() == 2 && character[1] == '\0';
}

bool AtFlowPosition(const Screen& screen);
// The flow goes on from where the cursor now stands.
void PinFlowToCursor(Screen& screen);
// Appends one printed character as the flow has it: NUL a blank, CR and LF "\n", BEL nothing,
// a lead byte that stands alone with a NUL behind it.
void AppendToFlow(Screen& screen, std::string_view character);
