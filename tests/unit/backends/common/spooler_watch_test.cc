#include "backends/common/spooler_watch.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/printer.h"

namespace lentar::backends::common {
namespace {

using namespace std::chrono_literals;
using State = SpooledJobStatus::State;
using Outcome = platform::JobOutcome::State;

// A spooler whose jobs go through the statuses given, one a reading, the last one staying;
// its pauses take no time but are counted.
class FakeSpooler final : public Spooler {
 public:
  explicit FakeSpooler(std::map<int, std::vector<SpooledJobStatus>> jobs)
      : jobs_(std::move(jobs)) {}

  SpooledJobStatus Status(int job_id) override {
    ++readings_[job_id];
    std::vector<SpooledJobStatus>& statuses = jobs_.at(job_id);
    SpooledJobStatus status = statuses.front();
    if (statuses.size() > 1)
      statuses.erase(statuses.begin());
    return status;
  }
  void Pause(std::chrono::milliseconds pause) override { paused_ += pause; }

  std::chrono::milliseconds paused() const { return paused_; }
  int readings(int job_id) const { return readings_.contains(job_id) ? readings_.at(job_id) : 0; }

 private:
  std::map<int, std::vector<SpooledJobStatus>> jobs_;
  std::map<int, int> readings_;
  std::chrono::milliseconds paused_{0};
};

const SpooledJobStatus kOnItsWay{State::kOnItsWay, "Printing"};

// Each state the spooler can tell of a job, after it was on its way for a while: printed
// and unreadable (Wine, once CUPS has the job) are printed, as today; a job stopped on the
// printer's error, out of paper, offline or paused waits in its queue, with the printer's
// status text and the reason as a CUPS queue gives them.
TEST(FollowSpooledJobs, TellsWhatBecameOfTheJobInEachStateOfTheSpooler) {
  // The last reading as literals: GCC 12 at -O3 takes a table of strings for uninitialized
  // where it destroys it.
  struct End {
    State state;
    const char* text;
  };
  struct Case {
    const char* what;
    End end;
    Outcome outcome;
    const char* message;
    std::vector<std::string> reasons;
    const char* job_state;
  };
  const Case cases[] = {
      {"printed", {State::kPrinted, ""}, Outcome::kPrinted, "", {}, "printed"},
      {"unreadable",
       {State::kUnreadable, ""},
       Outcome::kPrinted,
       "",
       {},
       "not told by the spooler"},
      {"error",
       {State::kError, "Chyba tiskárny"},
       Outcome::kWaitingInStoppedQueue,
       "Chyba tiskárny",
       {},
       "error (Chyba tiskárny)"},
      {"paper out",
       {State::kPaperOut, "Došel papír"},
       Outcome::kWaitingInStoppedQueue,
       "Došel papír",
       {"media-empty"},
       "paper out (Došel papír)"},
      {"offline",
       {State::kOffline, ""},
       Outcome::kWaitingInStoppedQueue,
       "",
       {"offline"},
       "offline"},
      {"paused",
       {State::kPaused, "Pozastaveno"},
       Outcome::kWaitingInStoppedQueue,
       "Pozastaveno",
       {"paused"},
       "paused (Pozastaveno)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSpooler spooler({{7, {kOnItsWay, kOnItsWay, {c.end.state, c.end.text}}}});
    const platform::JobOutcome outcome = FollowSpooledJobs(spooler, "kancelar", {7});
    EXPECT_EQ(outcome.state, c.outcome);
    EXPECT_EQ(outcome.queue, "kancelar");
    EXPECT_EQ(outcome.job_id, 7);
    EXPECT_EQ(outcome.queue_message, c.message);
    EXPECT_EQ(outcome.queue_reasons, c.reasons);
    EXPECT_EQ(outcome.job_state, c.job_state);
    EXPECT_EQ(spooler.readings(7), 3);
  }
}

// A job that the spooler deleted before printing it is a failure of the printer, which keeps
// the spool file; the jobs after it are not read.
TEST(FollowSpooledJobs, AJobDeletedUnprintedIsTheJobsFailure) {
  FakeSpooler spooler({{1, {{State::kPrinted, ""}}},
                       {2, {kOnItsWay, {State::kDeleted, "Odstraňování"}}},
                       {3, {{State::kPrinted, ""}}}});
  try {
    FollowSpooledJobs(spooler, "kancelar", {1, 2, 3});
    FAIL() << "no failure";
  } catch (const platform::PrinterError& error) {
    EXPECT_EQ(error.failure().fault, platform::PrinterFault::kJobFailed);
    EXPECT_EQ(error.failure().subject, "kancelar");
    EXPECT_STREQ(error.what(),
                 "kancelar: job 2 deleted (Odstraňování) by the spooler before it was printed");
  }
  EXPECT_EQ(spooler.readings(3), 0);
}

// The bound holds for all the jobs together: a job still printing when it has passed is
// taken as printed, and so are those behind it, unread. A job that waits stopped is told
// once, for the jobs behind it too.
TEST(FollowSpooledJobs, FollowsTheJobsInTheirOrderWithinOneBound) {
  FakeSpooler printing(
      {{1, {kOnItsWay, {State::kPrinted, ""}}}, {2, {kOnItsWay}}, {3, {kOnItsWay}}});
  const platform::JobOutcome still = FollowSpooledJobs(printing, "kancelar", {1, 2, 3}, 500ms);
  EXPECT_EQ(still.state, Outcome::kPrinted);
  EXPECT_EQ(still.job_id, 2);
  EXPECT_EQ(still.job_state, "spooling (Printing)");
  EXPECT_EQ(printing.paused(), 500ms);
  EXPECT_EQ(printing.readings(3), 0);

  FakeSpooler stopped({{1, {{State::kPaperOut, ""}}}, {2, {kOnItsWay}}});
  EXPECT_EQ(FollowSpooledJobs(stopped, "kancelar", {1, 2}).state, Outcome::kWaitingInStoppedQueue);
  EXPECT_EQ(stopped.readings(2), 0);
  EXPECT_EQ(stopped.paused(), 0ms);
}

}  // namespace
}  // namespace lentar::backends::common
