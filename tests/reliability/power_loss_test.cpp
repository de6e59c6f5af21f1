// What a power cut can leave of the knowledge file, and the program on each such file.
//
// The system calls of whole learning runs are recorded with strace: every change of the
// knowledge file (its creation, a write at a place or at the end, a cut) and every flush. A
// flush that returned makes the changes begun before it durable; of the changes after the last
// one, a power cut may have kept any subset, applied in their order, and the last change kept
// may be torn at a 512-byte sector boundary. Every such state is built and opened by the
// program: it must start (or refuse the file with one line on stderr), never crash, and every
// sentence whose learned-reply was on stdout when the cut came must be in the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge_files.h"
#include "program_run.h"
#include "support/temp_dir.h"
#include "system_call_trace.h"

namespace reliability {
namespace {

constexpr long kSector = 512;
constexpr size_t kMostChangesBetweenFlushes = 12;  // 2^12 subsets at most

// One change of the knowledge file, as the trace shows it.
struct Change {
  enum class Kind { Create, Write, Cut } kind = Kind::Write;
  long offset = 0;    // of a write; the new length of a cut
  std::string bytes;  // of a write
};

// A flush that returned: the changes begun before it are durable, and the user had seen the
// stdout written before it returned.
struct Flush {
  size_t durable_changes = 0;
  size_t seen_stdout = 0;
};

struct Recording {
  std::vector<Change> changes;
  std::vector<Flush> flushes;
  std::string out;  // all of stdout
  std::vector<std::string> unmodelled;
};

// The value of the last argument before the closing parenthesis of a call ("…, 20) = 1").
long LastArgument(const std::string& call) {
  const size_t close = call.rfind(") = ");
  const size_t comma = call.rfind(", ", close);
  return std::stol(call.substr(comma + 2, close - comma - 2));
}

long Result(const std::string& call) { return std::stol(call.substr(call.rfind(" = ") + 3)); }

// The changes and flushes of the file `path` in a trace of `strace -f -y -xx`: a change counts
// from its start, a flush from its end. The place of a write at the end is the file's length
// then, which the changes so far give.
Recording ReadRecording(const std::string& trace, const std::string& path, bool existed,
                        long initial_length) {
  Recording recording;
  const std::string on_file = "<" + InHex(path) + ">";
  const std::string named = "\"" + InHex(path) + "\"";
  std::map<long, bool> appends;                 // the file's descriptors: opened O_APPEND
  std::map<std::string, size_t> flush_started;  // by thread: the changes before its start
  long length = existed ? initial_length : -1;  // −1: the file is not there
  for (const auto& [thread, call, starts, ends] : ReadCalls(trace)) {
    const bool names_file = call.find(on_file) != std::string::npos;
    if (call.starts_with("write(1<") || call.starts_with("writev(1<")) {
      if (starts) recording.out += QuotedBytes(call);
      continue;
    }
    if (call.starts_with("openat(") && call.find(named) != std::string::npos && ends) {
      const long fd = Result(call);
      if (fd < 0) continue;
      appends[fd] = call.find("O_APPEND") != std::string::npos;
      if (length < 0) {
        recording.changes.push_back({Change::Kind::Create, 0, {}});
        length = 0;
      }
      if (call.find("O_TRUNC") != std::string::npos) {
        recording.changes.push_back({Change::Kind::Cut, 0, {}});
        length = 0;
      }
      continue;
    }
    if (!names_file || !ends) {
      if (names_file && (call.starts_with("fdatasync(") || call.starts_with("fsync("))) {
        flush_started[thread] = recording.changes.size();
      }
      continue;
    }
    const long fd = std::stol(call.substr(call.find('(') + 1));
    if (call.starts_with("pwrite64(") || call.starts_with("write(")) {
      const long put = Result(call);
      if (put <= 0) continue;
      long offset = length;
      if (call.starts_with("pwrite64(")) {
        offset = LastArgument(call);
      } else if (!appends[fd]) {
        recording.unmodelled.push_back("a write at the descriptor's place: " + call);
      }
      recording.changes.push_back(
          {Change::Kind::Write, offset, QuotedBytes(call).substr(0, static_cast<size_t>(put))});
      length = std::max(length, offset + put);
    } else if (call.starts_with("ftruncate(")) {
      if (Result(call) != 0) continue;
      recording.changes.push_back({Change::Kind::Cut, LastArgument(call), {}});
      length = LastArgument(call);
    } else if (call.starts_with("fdatasync(") || call.starts_with("fsync(")) {
      const size_t started =
          starts ? recording.changes.size() : flush_started[thread];  // a flush split in two
      if (Result(call) == 0) recording.flushes.push_back({started, recording.out.size()});
    } else if (!call.starts_with("close(")) {
      recording.unmodelled.push_back(call.substr(0, 200));
    }
  }
  return recording;
}

// A file after some changes; nullopt while it is not there.
void Apply(std::optional<std::string>& file, const Change& change, long keep = -1) {
  if (change.kind == Change::Kind::Create) {
    if (!file) file = std::string();
    return;
  }
  if (!file) return;  // its creation was lost: so is all it got
  const auto offset = static_cast<size_t>(change.offset);
  if (change.kind == Change::Kind::Cut) {
    file->resize(offset);
    return;
  }
  const std::string_view bytes =
      std::string_view(change.bytes).substr(0, keep < 0 ? std::string::npos : keep);
  if (file->size() < offset + bytes.size()) file->resize(offset + bytes.size());
  file->replace(offset, bytes.size(), bytes);
}

// The lengths at which a power cut may tear a write: the sector boundaries inside it.
std::vector<long> TearPoints(const Change& change) {
  std::vector<long> points;
  if (change.kind != Change::Kind::Write) return points;
  const long end = change.offset + static_cast<long>(change.bytes.size());
  for (long boundary = (change.offset / kSector + 1) * kSector; boundary < end;
       boundary += kSector) {
    points.push_back(boundary - change.offset);
  }
  return points;
}

// Every file a power cut may leave while the changes [from, to) are not yet known to be
// durable: those before `from` applied, then each subset of the others, the last one kept
// whole or torn. The files are keyed by their bytes ("" + a mark for a missing file).
void AddStates(const std::optional<std::string>& initial, const std::vector<Change>& changes,
               size_t from, size_t to, std::map<std::string, std::optional<std::string>>& states) {
  std::optional<std::string> durable = initial;
  for (size_t i = 0; i < from; ++i) Apply(durable, changes[i]);
  const size_t count = to - from;
  ASSERT_LE(count, kMostChangesBetweenFlushes) << "too many changes between two flushes";
  const auto add = [&states](const std::optional<std::string>& file) {
    states.emplace(file ? "+" + *file : "-", file);
  };
  for (unsigned long subset = 0; subset < (1UL << count); ++subset) {
    std::optional<std::string> file = durable;
    size_t last = to;
    for (size_t i = 0; i < count; ++i) {
      if ((subset >> i & 1) == 0) continue;
      if (last != to) Apply(file, changes[last]);
      last = from + i;
    }
    if (last == to) {
      add(file);
      continue;
    }
    for (const long keep : TearPoints(changes[last])) {
      std::optional<std::string> torn = file;
      Apply(torn, changes[last], keep);
      add(torn);
    }
    Apply(file, changes[last]);
    add(file);
  }
}

// The whole CR LF lines of the text area.
std::set<std::string> StoredLines(const std::string& file) {
  std::set<std::string> lines;
  size_t start = kHeaderBytes;
  for (size_t end; start < file.size() && (end = file.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lines.insert(file.substr(start, end - start));
  }
  return lines;
}

// A learning run: the knowledge file it starts on (nullopt: none), the typed lines, and the
// sentences it teaches with remember-commands, CP932, in order.
struct Scenario {
  const char* name;
  std::optional<std::string> file;
  std::string input;
  std::vector<std::string> taught;
  std::string user_name;  // a registration's name, CP932; empty when the user is known
};

Scenario Remembering(const char* name, std::optional<std::string> file, std::string input,
                     const std::vector<std::string>& sentences, std::string user_name = {}) {
  Scenario scenario{name, std::move(file), std::move(input), {}, std::move(user_name)};
  for (const std::string& sentence : sentences) {
    scenario.input += "おぼえて　" + sentence + "\n";
    scenario.taught.push_back(Cp(sentence));
  }
  scenario.input += "ばいばい\n";
  return scenario;
}

// Sentences long enough that appends pass the file's sector boundaries: 66 to 210 bytes.
std::vector<std::string> LongSentences(int count) {
  std::vector<std::string> sentences;
  for (int i = 0; i < count; ++i) {
    std::string predicate;
    for (int k = 0; k < 10 + 6 * i; ++k) predicate += "ながい";
    sentences.push_back("ことば" + std::to_string(i) + "　は　" + predicate);
  }
  return sentences;
}

// What the user was told before the cut: the sentences of the learned-replies on the stdout
// seen, and whether the registration was greeted.
struct Told {
  size_t sentences = 0;
  bool registered = false;
};

Told WhatWasTold(std::string_view seen, const Scenario& scenario) {
  return {Occurrences(seen, kLearned),
          !scenario.user_name.empty() && seen.find("、いきまひょか～") != std::string_view::npos};
}

// What a state lacks of what the user was told; empty when nothing.
std::string Missing(const std::string& file, const Scenario& scenario, const Told& told) {
  const std::set<std::string> lines = StoredLines(file);
  std::string missing;
  for (size_t i = 0; i < told.sentences; ++i) {
    if (!lines.contains(scenario.taught[i])) missing += " sentence " + std::to_string(i + 1);
  }
  if (told.registered) {
    const std::string& name = scenario.user_name;
    if (file.size() < kHeaderBytes || static_cast<unsigned char>(file[20]) != name.size() ||
        file.compare(21, name.size(), name) != 0) {
      missing += " the registered name";
    }
    for (const std::string& line :
         {name + Cp("　は　あなた"), Cp("あなた　は　") + name,
          Cp("☆") + name + Cp("　は　あなたの名前"), Cp("あなたの名前　は　☆") + name}) {
      if (!lines.contains(line)) missing += " a registration sentence";
    }
  }
  return missing;
}

std::vector<std::string> Command(const std::string& path) {
  return {PONIRUN_BINARY, "--plain", "--seed", "1", "--file", path};
}

class PowerLossTest : public ::testing::Test {
 protected:
  TempDir dir_;
  int states_checked_ = 0;

  Recording Record(const Scenario& scenario) {
    const std::string path = dir_.File(std::string(scenario.name) + ".DTA");
    if (scenario.file) WriteBytes(path, *scenario.file);
    std::vector<std::string> args = StraceCommand(
        "openat,write,pwrite64,writev,pwritev,pwritev2,ftruncate,"
        "fdatasync,fsync,sync_file_range,fallocate,rename,renameat,"
        "renameat2,unlink,unlinkat,close",
        dir_.File("trace"));
    for (const std::string& arg : Command(path)) args.push_back(arg);
    const Ended ended = RunProgram(args, scenario.input, dir_.File("stderr"));
    EXPECT_EQ(ended.status, 0) << ended.err;
    Recording recording =
        ReadRecording(ReadBytes(dir_.File("trace")), path, scenario.file.has_value(),
                      scenario.file ? static_cast<long>(scenario.file->size()) : 0);
    EXPECT_TRUE(recording.out == ended.out) << "the trace lacks some of stdout";
    EXPECT_EQ(Occurrences(ended.out, kLearned), scenario.taught.size()) << ended.out;
    for (const std::string& call : recording.unmodelled) {
      ADD_FAILURE() << "a change of the file this test does not model: " << call;
    }
    // The changes replayed in full give the file the run left.
    std::optional<std::string> replayed = scenario.file;
    for (const Change& change : recording.changes) Apply(replayed, change);
    EXPECT_TRUE(replayed && *replayed == ReadBytes(path)) << "the recording misses a change";
    return recording;
  }

  // Opens the state with the program and checks what it must hold.
  void Check(const std::optional<std::string>& state, const Scenario& scenario, const Told& told) {
    ++states_checked_;
    const std::string path = dir_.File("state.DTA");
    std::filesystem::remove(path);
    if (state) {
      const std::string missing = Missing(*state, scenario, told);
      EXPECT_TRUE(missing.empty()) << "a power cut lost what the user was told of:" << missing
                                   << " (a file of " << state->size() << " bytes)";
      WriteBytes(path, *state);
    } else {
      EXPECT_EQ(told.sentences, 0U) << "a power cut lost the file after sentences were learned";
      EXPECT_FALSE(told.registered) << "a power cut lost the file after the registration";
    }
    const Ended ended = RunProgram(Command(path), "", dir_.File("state.err"));
    const std::string what = state ? "a state of " + std::to_string(state->size()) + " bytes"
                                   : std::string("a missing file");
    EXPECT_FALSE(ended.timed_out) << what;
    EXPECT_EQ(ended.signal, 0) << what << " ended by a signal: " << ended.err;
    EXPECT_FALSE(HasSanitizerReport(ended.err)) << what << ": " << ended.err;
    if (ended.status == 1) {
      // A refusal: one line that names the file; the file as it was.
      EXPECT_EQ(Occurrences(ended.err, "\n"), 1U) << what << ": " << ended.err;
      EXPECT_NE(ended.err.find(path), std::string::npos) << what << ": " << ended.err;
      if (state) {
        EXPECT_TRUE(ReadBytes(path) == *state) << what << " was changed by a refusal";
      }
    } else {
      EXPECT_EQ(ended.status, 0) << what << ": " << ended.err;
      const std::string after = ReadBytes(path);
      EXPECT_TRUE(Missing(after, scenario, told).empty()) << what << " lost lines when opened";
    }
  }

  void CheckEveryState(const Scenario& scenario) {
    SCOPED_TRACE(scenario.name);
    const Recording recording = Record(scenario);
    ASSERT_FALSE(recording.flushes.empty());
    // Between flush k − 1 and flush k (the end of the run after the last one), the user had
    // seen what stdout held when flush k returned.
    size_t durable = 0;
    size_t opened = 0;
    for (size_t k = 0; k <= recording.flushes.size(); ++k) {
      const bool last = k == recording.flushes.size();
      const size_t to = last ? recording.changes.size() : recording.flushes[k].durable_changes;
      const size_t seen = last ? recording.out.size() : recording.flushes[k].seen_stdout;
      std::map<std::string, std::optional<std::string>> states;
      AddStates(scenario.file, recording.changes, durable, std::max(durable, to), states);
      const Told told = WhatWasTold(std::string_view(recording.out).substr(0, seen), scenario);
      for (const auto& [key, state] : states) Check(state, scenario, told);
      opened += states.size();
      if (!last) durable = std::max(durable, recording.flushes[k].durable_changes);
    }
    std::cout << scenario.name << ": " << recording.changes.size() << " changes, "
              << recording.flushes.size() << " flushes, " << opened << " states\n";
  }
};

TEST_F(PowerLossTest, EveryStateAPowerCutCanLeaveKeepsWhatTheUserWasTold) {
  if (!StraceWorks(dir_)) GTEST_SKIP() << "strace cannot trace here";
  // The text area of the returning user's file ends 20 bytes before a sector boundary.
  std::string returning = ReturningHeader() + SomeSentences();
  while (returning.size() + 24 < 2 * kSector) returning += Cp("うみ　は　ひろい\r\n");
  const Scenario scenarios[] = {
      Remembering("registration_on_a_missing_file", std::nullopt, "はなこ\n",
                  {"ねこ　は　どうぶつ", "いぬ　すき　ほね"}, Cp("はなこ")),
      Remembering("registration_on_a_fresh_file",
                  std::string(ReturningHeader()).replace(20, 3, "\0\x82\x77", 3) + SomeSentences(),
                  "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸ\n", {"そら　は　あおい"},
                  Cp("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸ")),
      Remembering("learning_across_sector_boundaries", returning, "", LongSentences(5)),
  };
  for (const Scenario& scenario : scenarios) CheckEveryState(scenario);
  std::cout << "power-loss states checked: " << states_checked_ << "\n";
  RecordProperty("states_checked", states_checked_);
  EXPECT_GT(states_checked_, 0);
}

}  // namespace
}  // namespace reliability
