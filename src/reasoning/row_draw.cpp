/*
 * Scales one random fraction by the row count and truncates the product.
 */
#include "reasoning/row_draw.h"

#include <cassert>

#include "record/dialogue_state.h"
#include "text/random.h"

int DrawRow(RunPart& run, int rows) {
  assert(rows > 0);
  return static_cast<int>(RandomFraction(run.Random) * rows);
}
