// console/fatal_error.h — the report of a run that stopped.
#pragma once

#include "console/console.h"
#include "text/run_stop.h"

// On a new row: the message, "(stopped in Operation)", "何かキーを押してください", one key.
void FatalError(Console& console, const RunStopped& stop);
