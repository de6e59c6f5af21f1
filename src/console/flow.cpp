#include "console/flow.h"

#include "console/cursor_walk.h"

bool AtFlowPosition(const Screen& screen) {
  return EffectiveRow(screen) == screen.flow_row && EffectiveColumn(screen) == screen.flow_column;
}

void PinFlowToCursor(Screen& screen) {
  screen.flow_row = EffectiveRow(screen);
  screen.flow_column = EffectiveColumn(screen);
}

void AppendToFlow(Screen& screen, std::string_view character) {
  switch (EffectOf(character)) {
    case CharacterEffect::LineEnd:
      screen.flow += '\n';
      break;
    case CharacterEffect::Bell:
      break;
    case CharacterEffect::Shown:
      // No NUL is left in the flow but the one behind a lead byte that stands alone.
      for (const char byte : character) screen.flow += byte == '\0' ? ' ' : byte;
      if (IsLoneLead(character)) screen.flow += '\0';
      break;
  }
}
