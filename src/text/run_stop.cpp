/*
 * Turns a stop into a thrown RunStopped that carries its details.
 */
#include "text/run_stop.h"

void StopRun(FatalCause cause, const char* where, std::string detail) {
  throw RunStopped{cause, where, std::move(detail)};
}
