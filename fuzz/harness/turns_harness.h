// fuzz/harness/turns_harness.h — whole turns over an arbitrary knowledge text and typed lines.
//
// The input: bit 0 of its first byte chooses a new user (1) or a returning one (0), bit 1 the
// plain device's encoding, UTF-8 (1) or CP932 (0); the bytes up to the first form feed (0x0C)
// are the text area behind the header, with a carriage return put before each line feed that
// follows none, as a knowledge file's lines end; the rest are the typed lines (split at LF, at most
// kTypedLines of them), as the plain device reads them.
// With a fixed seed the run goes through registration or greeting, loading, turns and the
// farewell. After every step the file has only grown, by whole CR LF lines behind a completed
// last line, and the text buffer is a copy of its text area; no step may stop the run.
#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include "console/text_plane.h"
#include "dialogue/farewell.h"
#include "dialogue/greeting.h"
#include "dialogue/turn.h"
#include "fuzz_support.h"
#include "knowledge/sentence_reader.h"
#include "knowledge_load_harness.h"
#include "plain/plain_device.h"
#include "talk/reply_lists.h"
#include "text/random.h"

namespace fuzz {

constexpr int kTypedLines = 8;
constexpr int kFuzzSeed = 1;

// The 88-byte header: the new-user marker, or the registered name "ＡＢ".
inline std::string FuzzHeader(bool new_user) {
  std::string header(kHeaderBytes, '\0');
  if (new_user) {
    header[21] = '\x82';
    header[22] = '\x77';
  } else {
    header.replace(20, 5, "\x04\x82\x60\x82\x61");
  }
  return header;
}

// How the file may change in one step: it grows only, by whole CR LF lines behind the
// completed last line; the name field changes only at registration.
inline std::string CheckGrowth(const std::string& before, const std::string& after,
                               bool registration) {
  if (after.size() < before.size()) return "the file shrank";
  const size_t kept_from = registration ? 20 : 0;
  if (after.compare(0, kept_from, before, 0, kept_from) != 0)
    return "the header's first bytes changed";
  if (!registration && after.compare(0, kHeaderBytes, before, 0, kHeaderBytes) != 0) {
    return "the header changed outside registration";
  }
  const size_t old_size = before.size();
  if (after.compare(kHeaderBytes, old_size - kHeaderBytes, before, kHeaderBytes) != 0) {
    return "a stored byte changed";
  }
  const std::string_view added = std::string_view(after).substr(old_size);
  if (added.empty()) return {};
  const std::string completion = LineEndCompletion(before);
  if (!added.starts_with(completion) || added.size() == completion.size()) {
    return "the appended bytes do not begin by completing the last line";
  }
  if (!added.ends_with("\r\n")) return "the appended bytes do not end in CR LF";
  if (after.size() - kHeaderBytes > static_cast<size_t>(kTextCapacity)) return "capacity passed";
  return {};
}

inline std::string TurnFindings(std::string_view data, const std::string& path) {
  if (data.empty()) return {};
  const bool new_user = (data[0] & 1) != 0;
  const StreamEncoding encoding = (data[0] & 2) != 0 ? StreamEncoding::Utf8 : StreamEncoding::Cp932;
  data.remove_prefix(1);
  const size_t split = data.find('\f');
  const std::string_view text = data.substr(0, split);
  std::string typed(split == std::string_view::npos ? std::string_view() : data.substr(split + 1));
  size_t end = 0;
  int lines = 0;
  while (lines < kTypedLines && (end = typed.find('\n', end)) != std::string::npos) {
    ++end;
    ++lines;
  }
  if (lines == kTypedLines) typed.resize(end);

  std::string file = WithCarriageReturns(FuzzHeader(new_user) + std::string(text));
  WriteWholeFile(path, file);
  std::istringstream in(typed);
  std::ostringstream out;
  const auto device = MakePlainDevice(in, out, encoding);
  const OpenState state(path);
  state->Console.device = device.get();
  SeedRandom(state->Random, kFuzzSeed);
  SetTextWindow(state->Console, 7, 22);
  LoadReplyLists(*state);

  // After one step: the growth of the file, and (once loaded) the buffer as its copy.
  bool loaded = false;
  const auto step = [&](bool registration) {
    const std::string now = ReadWholeFile(path);
    std::string finding = CheckGrowth(file, now, registration);
    if (finding.empty() && loaded) {
      finding = CompareLoad(*state, ExpectedLoad(std::string_view(now).substr(kHeaderBytes)));
    }
    file = now;
    return finding;
  };
  try {
    if (IsNewUser(*state)) {
      RegisterNewUser(*state);
    } else {
      GreetReturningUser(*state);
    }
    if (std::string finding = step(true); !finding.empty()) return "registration: " + finding;
    ReloadText(*state, *state);
    BuildNamePairs(*state, *state, *state);
    loaded = true;
    for (int turn = 1; RunTurn(*state); ++turn) {
      if (std::string finding = step(false); !finding.empty()) {
        return "turn " + std::to_string(turn) + ": " + finding;
      }
    }
  } catch (const InputEnded&) {
    SayFarewell(*state);
  }
  return step(false);
}

// An empty result when the turns over `data` behave; else the finding.
inline std::string CheckTurns(std::string_view data, const std::string& path) {
  return Verdict([&] { return TurnFindings(data, path); });
}

}  // namespace fuzz
