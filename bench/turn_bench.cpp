// One turn of each kind on each workload of bench/workloads, as the dialogue loop runs it in
// plain mode: likes follow-up, prompt, pronoun swap, classification and the handler, with the
// printing into the screen model and its conversion for the output stream. Turns that teach a
// sentence put the knowledge file back afterwards, outside the timing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/text_plane.h"
#include "dialogue/turn.h"
#include "knowledge/knowledge_file.h"
#include "knowledge/sentence_reader.h"
#include "plain/plain_device.h"
#include "reasoning/answer_composer.h"
#include "reasoning/knowledge_index.h"
#include "record/dialogue_state.h"
#include "talk/reply_lists.h"
#include "text/literal.h"
#include "text/random.h"
#include "text/run_stop.h"
#include "understanding/classifier.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The plain device with a hook at every prompt: a line is asked for once the prompt and what
// came before it are on the screen.
class PromptDevice : public Device {
 public:
  PromptDevice(std::istream& in, std::ostream& out)
      : plain_(MakePlainDevice(in, out, StreamEncoding::Utf8)) {}

  std::function<void()> at_prompt;  // run when a line is asked for, before it is read

  void Show(Screen& screen) override { plain_->Show(screen); }
  Key NextKey(Screen& screen) override {
    plain_->Show(screen);
    if (at_prompt) at_prompt();
    return plain_->NextKey(screen);
  }
  bool WaitForKey(Screen& screen, Deadline deadline) override {
    return plain_->WaitForKey(screen, deadline);
  }
  bool WaitForEnd(Screen& screen, Deadline deadline) override {
    return plain_->WaitForEnd(screen, deadline);
  }
  void DiscardPendingKeys() override { plain_->DiscardPendingKeys(); }
  void Bell() override { plain_->Bell(); }
  void Pace(Screen& screen, std::chrono::milliseconds pause) override {
    plain_->Pace(screen, pause);
  }
  bool DeliversLines() const override { return plain_->DeliversLines(); }

 private:
  std::unique_ptr<Device> plain_;
};

// A dialogue state after the loading of a run, over a copy of the workload's knowledge file.
class Dialogue {
 public:
  explicit Dialogue(const std::string& workload) : script_(ReadLines(workload + "/script.txt")) {
    // In TMPDIR if set: on a tmpfs the appends cost no device flush.
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder != nullptr ? folder : "/tmp") + "/ponirun_bench_XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) throw std::runtime_error("cannot make a temporary file");
    const std::string knowledge = ReadFile(workload + "/knowledge.dta");
    if (write(fd, knowledge.data(), knowledge.size()) != static_cast<ssize_t>(knowledge.size())) {
      throw std::runtime_error("cannot write the temporary knowledge file");
    }
    close(fd);
    path_ = path;
    length_ = static_cast<off_t>(knowledge.size());
    state_ = std::make_unique<DialogueState>();
    state_->File.path = path_;
    state_->Console.device = &device_;
    SeedRandom(state_->Random, 1);
    SetTextWindow(state_->Console, 7, 22);
    LoadReplyLists(*state_);
    OpenKnowledgeFile(*state_);
    ReloadText(*state_, *state_);
    BuildNamePairs(*state_, *state_, *state_);
  }
  ~Dialogue() {
    CloseKnowledgeFile(*state_);
    std::remove(path_.c_str());
  }

  DialogueState& state() { return *state_; }
  PromptDevice& device() { return device_; }
  const std::string& Line(size_t i) const { return script_.at(i); }

  // Lines for the prompts to come, as plain mode reads them.
  void Give(const std::vector<std::string>& lines) {
    input_.clear();
    for (const std::string& line : lines) input_ << line << '\n';
  }

  // One turn over the lines; the likes follow-up finds nothing to ask about.
  void Turn(const std::vector<std::string>& lines) {
    state_->InputLine = SjisString();
    Give(lines);
    RunTurn(*state_);
  }

  // The index as the turns so far have left it, with the fits their searches made, for Unlearn
  // to put back.
  void KeepIndex() {
    kept_index_ = std::make_shared<KnowledgeIndex>(CurrentKnowledgeIndex(*state_));
  }

  // The knowledge file and text as they were loaded, and the index of them, as the turns
  // before would have left it: the kept one, else one read anew.
  void Unlearn() {
    if (ftruncate(state_->File.fd, length_) != 0) throw std::runtime_error("cannot truncate");
    state_->File.known_length = length_;  // cut by this run, not behind its back
    ReloadText(*state_, *state_);
    if (kept_index_) state_->Index.reset(new KnowledgeIndex(*kept_index_));
    CurrentKnowledgeIndex(*state_);
  }

 private:
  std::vector<std::string> script_;
  std::stringstream input_;
  std::ostream dropped_{nullptr};  // the dialogue as plain mode writes it, thrown away
  PromptDevice device_{input_, dropped_};
  std::string path_;
  off_t length_ = 0;
  std::unique_ptr<DialogueState> state_;
  std::shared_ptr<const KnowledgeIndex> kept_index_;
};

// The kinds of turn, by the lines of the workload's script they type.
struct TurnCase {
  const char* name;
  std::vector<size_t> lines;
  bool teaches;
};

const TurnCase kTurnKinds[] = {
    {"truth_yes", {0}, false},
    {"truth_is", {1}, false},
    {"truth_no", {2}, false},
    {"general_object", {3}, false},
    {"general_subject", {4}, false},
    {"full_match_is", {5}, false},
    {"full_match_other", {6}, false},
    {"statement_known", {7}, false},
    {"statement_learned", {8, 9}, true},
    {"statement_refused", {10, 11}, false},
    {"reason_is", {12}, false},
    {"reason_other", {13}, false},
    {"reason_chains", {14}, false},
    {"interjection", {15}, false},
};

void RunKind(benchmark::State& st, const std::string& workload, const TurnCase& kind) {
  Dialogue dialogue(workload);
  std::vector<std::string> lines;
  for (const size_t i : kind.lines) lines.push_back(dialogue.Line(i));
  for (auto _ : st) {
    dialogue.Turn(lines);
    if (kind.teaches) {
      st.PauseTiming();
      dialogue.Unlearn();
      st.ResumeTiming();
    }
  }
}

// Only the answer of a question or statement turn: widening, searches and the reply, after
// the turn's start and the classification done outside the timing.
void RunAnswer(benchmark::State& st, const std::string& workload, const TurnCase& kind) {
  Dialogue dialogue(workload);
  DialogueState& state = dialogue.state();
  const SjisString line = Sjis(dialogue.Line(kind.lines.front()));
  for (auto _ : st) {
    st.PauseTiming();
    state.InputLine = line;
    state.ChainDepth = 0;
    state.ChainTable.EmptyColumns(256);
    ClassifyUtterance(state);
    st.ResumeTiming();
    ComposeAnswer(state);
  }
}

// The turn after a sentence was learned: the first search reads the new line onto the index.
void RunAfterReload(benchmark::State& st, const std::string& workload) {
  Dialogue dialogue(workload);
  const std::vector<std::string> teach = {dialogue.Line(8), dialogue.Line(9)};
  const std::vector<std::string> ask = {dialogue.Line(0)};
  // The index as a run has it after its first question: the fits of its words made.
  dialogue.Turn(ask);
  dialogue.KeepIndex();
  for (auto _ : st) {
    st.PauseTiming();
    dialogue.Unlearn();
    dialogue.Turn(teach);
    st.ResumeTiming();
    dialogue.Turn(ask);
  }
}

// A turn over no index: its search builds the index of the whole text, as the loading of a
// run does.
void RunFirstSearch(benchmark::State& st, const std::string& workload) {
  Dialogue dialogue(workload);
  const std::vector<std::string> lines = {dialogue.Line(0)};
  for (auto _ : st) {
    st.PauseTiming();
    dialogue.state().Index.reset();
    st.ResumeTiming();
    dialogue.Turn(lines);
  }
}

// A seed whose first draw lets the likes follow-up speak.
int FollowUpSeed() {
  for (int seed = 1;; ++seed) {
    RandomSequence random;
    SeedRandom(random, seed);
    if (RandomFraction(random) < 0.4) return seed;
  }
}

// Times a turn by the prompts the console shows, as the user waits: the timing starts once
// prompt `from` is on the screen (0: it runs from the turn's start) and stops once prompt
// `until` is (0: at the turn's end).
class PromptTimer {
 public:
  PromptTimer(benchmark::State& st, PromptDevice& device, int from, int until)
      : st_(st), device_(device), from_(from), until_(until) {
    device_.at_prompt = [this] { AtPrompt(); };
    if (from_ == 0) st_.ResumeTiming();
  }
  ~PromptTimer() { device_.at_prompt = nullptr; }
  PromptTimer(const PromptTimer&) = delete;
  PromptTimer& operator=(const PromptTimer&) = delete;

  // At the turn's end: the timing stops, if a prompt has not stopped it.
  void TurnEnded() {
    if (until_ == 0) st_.PauseTiming();
  }

 private:
  void AtPrompt() {
    ++prompts_;
    if (prompts_ == until_) st_.PauseTiming();
    if (prompts_ == from_) st_.ResumeTiming();
  }

  benchmark::State& st_;
  PromptDevice& device_;
  const int from_;
  const int until_;
  int prompts_ = 0;
};

// The statement learned, by the two waits of its turn: up to its second prompt, where the
// persona asks (`from` 0, `until` 2), and from there, once "うん" is typed, to the end of the
// turn, which writes the file (`from` 2, `until` 0).
void RunStatementWait(benchmark::State& st, const std::string& workload, int from, int until) {
  Dialogue dialogue(workload);
  const std::vector<std::string> lines = {dialogue.Line(8), dialogue.Line(9)};
  for (auto _ : st) {
    st.PauseTiming();
    {
      PromptTimer timer(st, dialogue.device(), from, until);
      dialogue.Turn(lines);
      timer.TurnEnded();
    }
    dialogue.Unlearn();
    st.ResumeTiming();
  }
}

// The statement that mentions a like; then, timed up to the next prompt on the screen (where
// the given lines end), the follow-up: from the turn's start (`from` 0) its question, the
// answer learned and the reply; from the answer's prompt (`from` 1) the wait after the answer.
void RunLikesFollowUp(benchmark::State& st, const std::string& workload, int from) {
  Dialogue dialogue(workload);
  const int seed = FollowUpSeed();
  const std::vector<std::string> mention = {dialogue.Line(16)};
  const std::vector<std::string> answer = {dialogue.Line(17)};
  DialogueState& state = dialogue.state();
  for (auto _ : st) {
    st.PauseTiming();
    dialogue.Turn(mention);
    SeedRandom(state.Random, seed);
    dialogue.Give(answer);
    {
      PromptTimer timer(st, dialogue.device(), from, 2);
      try {
        RunTurn(state);
      } catch (const InputEnded&) {  // at the prompt after the follow-up
      }
    }
    dialogue.Unlearn();
    st.ResumeTiming();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string root = PONIRUN_WORKLOADS;
  for (const char* name : {"realistic", "longest_chains", "most_name_pairs"}) {
    const std::string workload = root + "/" + name;
    for (const TurnCase& kind : kTurnKinds) {
      benchmark::RegisterBenchmark((std::string(name) + "/" + kind.name).c_str(), RunKind, workload,
                                   kind)
          ->Unit(benchmark::kMicrosecond);
    }
    for (const TurnCase& kind : kTurnKinds) {
      if (kind.lines.size() > 1 || std::string(kind.name) == "interjection") continue;
      benchmark::RegisterBenchmark((std::string(name) + "/answer/" + kind.name).c_str(), RunAnswer,
                                   workload, kind)
          ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark((std::string(name) + "/after_reload").c_str(), RunAfterReload,
                                 workload)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string(name) + "/first_search").c_str(), RunFirstSearch,
                                 workload)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string(name) + "/statement_asked").c_str(), RunStatementWait,
                                 workload, 0, 2)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string(name) + "/statement_confirmed").c_str(),
                                 RunStatementWait, workload, 2, 0)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string(name) + "/likes_follow_up").c_str(), RunLikesFollowUp,
                                 workload, 0)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string(name) + "/likes_answered").c_str(), RunLikesFollowUp,
                                 workload, 1)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
