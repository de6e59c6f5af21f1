// console/notice.h — a word about the run itself (not the dialogue) for stderr.
#pragma once

#include <string>

#include "console/console.h"
#include "console/device.h"

// Says "ponirun: <message>" on stderr, at once.
void SayOnStderr(const std::string& message);
// Gives the console's device a word about the run (Device::Notice); without a device, one for
// the run is said on stderr at once.
void Notice(Console& console, const std::string& message, NoticeSpan span = NoticeSpan::Run);
