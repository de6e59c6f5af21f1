// A reply that says a sentence was learned, and the greeting after a registration, reach the
// user only once the lines are on the device: the system calls of whole runs, recorded with
// strace, show no write to stdout while a write to the knowledge file waits for its flush.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge_files.h"
#include "program_run.h"
#include "support/temp_dir.h"
#include "system_call_trace.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

const fs::path kCases = fs::path(PONIRUN_TEST_DATA) / "transcripts" / "cases";

// The texts that tell the user a sentence is kept.
const std::string_view kAcknowledgements[] = {
    "ほいほい、わたし　おぼえた　それぇ～",    // a remember-command
    "へぇー、それじゃあ、おぼえときますね～",  // a confirmed statement
    "ほい、おぼえたよ～ん。",                  // the answer to the likes follow-up
    "、いきまひょか～",                        // the greeting after a registration
};

// What the trace shows: the stdout writes begun while a write to the file was not yet flushed,
// and the bytes of all stdout writes.
struct TraceReading {
  std::vector<std::string> early_writes;  // stdout written before the file's flush returned
  std::string stdout_bytes;
  int file_writes = 0;
  int file_flushes = 0;
};

// Reads a trace of `strace -f -y -xx`. A call may be split between threads into its start
// ("<unfinished ...>") and its end ("<... NAME resumed>"): a write counts from its start, a
// flush from its end, and a flush makes the file clean only if it started after the last write.
TraceReading ReadTrace(const std::string& trace, const std::string& file) {
  TraceReading reading;
  const std::string on_file = "<" + InHex(file) + ">";
  std::map<std::string, long> flush_started;  // by thread: the write count at its start
  long writes_seen = 0;
  long last_clean_after = 0;  // writes up to this count are flushed
  for (const auto& [thread, call, starts, ends] : ReadCalls(trace)) {
    const bool is_write = call.starts_with("write(") || call.starts_with("pwrite64(") ||
                          call.starts_with("writev(") || call.starts_with("ftruncate(");
    const bool is_flush = call.starts_with("fdatasync(") || call.starts_with("fsync(");
    const bool names_file = call.find(on_file) != std::string::npos;
    if (is_write && names_file && starts) {
      ++writes_seen;
      ++reading.file_writes;
    }
    if (is_flush && names_file) {
      if (starts) flush_started[thread] = writes_seen;
      if (ends && call.ends_with(" = 0")) {
        last_clean_after = std::max(last_clean_after, flush_started[thread]);
        ++reading.file_flushes;
      }
    }
    if ((call.starts_with("write(1<") || call.starts_with("writev(1<")) && starts) {
      const std::string bytes = QuotedBytes(call);
      reading.stdout_bytes += bytes;
      if (writes_seen > last_clean_after) reading.early_writes.push_back(bytes);
    }
  }
  return reading;
}

// The transcript case `name` run in plain mode on `file` (a copy of its knowledge file, if it
// has one), its system calls `calls` recorded into `trace`.
Ended RunCaseTraced(const TempDir& dir, const std::string& name, const std::string& file,
                    const std::string& calls, const std::string& trace) {
  const fs::path source = kCases / name;
  if (fs::exists(source / "knowledge.dta")) fs::copy_file(source / "knowledge.dta", file);
  const std::string seed = ReadBytes((source / "seed").string());
  std::vector<std::string> args = StraceCommand(calls, trace);
  args.insert(args.end(), {PONIRUN_BINARY, "--plain", "--seed", seed.substr(0, seed.find('\n')),
                           "--file", file});
  return RunProgram(args, ReadBytes((source / "input.txt").string()), dir.File("stderr"));
}

// Runs whose turns learn in every way there is: remember-commands, confirmed statements, the
// likes follow-up, interjections taught, a registration on an existing and on a missing file.
TEST(DurableRepliesTest, NothingIsSaidBeforeTheLearnedLinesAreFlushed) {
  TempDir dir;
  if (!StraceWorks(dir)) GTEST_SKIP() << "strace cannot trace here";
  const char* const cases[] = {"persona_remember_commands", "persona_confirm_and_learn",
                               "persona_likes_follow_up",   "persona_interjections",
                               "registration_30_byte_name", "fresh_file_missing"};
  for (const char* name : cases) {
    SCOPED_TRACE(name);
    const fs::path source = kCases / name;
    const std::string file = dir.File(std::string(name) + ".DTA");
    const std::string trace = dir.File(std::string(name) + ".trace");
    const Ended ended =
        RunCaseTraced(dir, name, file, "write,pwrite64,writev,ftruncate,fdatasync,fsync", trace);
    ASSERT_EQ(ended.status, 0) << ended.err;
    EXPECT_TRUE(ended.out == ReadBytes((source / "expected.txt").string())) << ended.out;
    if (fs::exists(source / "expected.dta")) {
      EXPECT_TRUE(ReadBytes(file) == ReadBytes((source / "expected.dta").string()));
    }

    const TraceReading reading = ReadTrace(ReadBytes(trace), file);
    EXPECT_TRUE(reading.stdout_bytes == ended.out) << "the trace lacks some of stdout";
    EXPECT_GT(reading.file_writes, 0);
    EXPECT_GT(reading.file_flushes, 0);
    for (const std::string& early : reading.early_writes) {
      ADD_FAILURE() << "written to stdout before the file's flush returned:\n" << early;
    }
    bool acknowledged = false;
    for (const std::string_view text : kAcknowledgements) {
      acknowledged = acknowledged || ended.out.find(text) != std::string::npos;
    }
    EXPECT_TRUE(acknowledged) << "the run says no sentence was learned";
  }
}

// A learning turn knows what it wrote: between the last stdout write before an append and the
// first after it, the file is read once, before the write, to see that nobody rewrote its end;
// the reload that follows takes the appended lines from memory, not from the file.
TEST(DurableRepliesTest, ALearnedLineIsNotReadBack) {
  TempDir dir;
  if (!StraceWorks(dir)) GTEST_SKIP() << "strace cannot trace here";
  const char* const cases[] = {"persona_remember_commands", "persona_confirm_and_learn",
                               "persona_likes_follow_up", "persona_interjections"};
  for (const char* name : cases) {
    SCOPED_TRACE(name);
    const fs::path source = kCases / name;
    const std::string file = dir.File(std::string(name) + ".DTA");
    const std::string trace = dir.File(std::string(name) + ".reads.trace");
    const Ended ended = RunCaseTraced(dir, name, file, "write,pread64,read", trace);
    ASSERT_EQ(ended.status, 0) << ended.err;
    EXPECT_TRUE(ReadBytes(file) == ReadBytes((source / "expected.dta").string()));

    const std::string on_file = "<" + InHex(file) + ">";
    int appends = 0;
    int reads_before = 0;  // since the last stdout write, before an append
    int reads_after = -1;  // since the append, until the next stdout write; −1: none pending
    for (const TracedCall& traced : ReadCalls(ReadBytes(trace))) {
      if (!traced.starts) continue;
      const std::string& call = traced.call;
      const bool names_file = call.find(on_file) != std::string::npos;
      if (call.starts_with("write(1<")) {
        EXPECT_LE(reads_after, 0) << "the file was read after an append, before the reply";
        reads_before = 0;
        reads_after = -1;
      } else if (call.starts_with("write(") && names_file) {
        ++appends;
        EXPECT_LE(reads_before, 1) << "the file was read more than once before an append";
        reads_after = 0;
      } else if ((call.starts_with("pread64(") || call.starts_with("read(")) && names_file) {
        ++(reads_after >= 0 ? reads_after : reads_before);
      }
    }
    EXPECT_GT(appends, 0);
  }
}

}  // namespace
}  // namespace reliability
