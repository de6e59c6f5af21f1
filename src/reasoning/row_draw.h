// reasoning/row_draw.h — drawing one row of a search result at random.
#pragma once

struct RunPart;

// Row ⌊r × rows⌋ for a fresh draw r of the run's sequence; rows must be above 0.
[[nodiscard]] int DrawRow(RunPart& run, int rows);
