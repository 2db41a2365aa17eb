// A private CUPS print server for the tests: its own configuration, spool and domain socket
// in a temporary directory, nothing of the system's print service touched. Its queues:
//   cap     the default; keeps each job's bytes, title and options (CapturedJob)
//   failq   a device that fails every job, error policy abort-job
//   stopq   the same device, error policy stop-printer
//   heldq   the same device, error policy retry-job (the job is held)
//   connq   a device that is being connected to for four seconds, then fails the job, error
//           policy abort-job
//   slowq   a device that is being connected to for three seconds, then takes the job as
//           cap's does (its bytes among cap's jobs)
//   a5q     a PostScript printer with A5 paper and uneven margins as its default
//   a4q     CUPS's generic PostScript driver set up for A4 (lpadmin -o PageSize=A4) and
//           with its duplexer (-o Option1=True)
//   ltq     the same driver with its own default, Letter
//   closedq a queue that accepts no jobs
//   disabledq a queue that accepts jobs but is stopped, as cupsdisable leaves it
// The PostScript queues keep what their driver made of each job. The server also listens on
// 127.0.0.1 at port(), and not on ::1: as a print server that has IPv4 only is reached by
// clients that name it by a host name, which libcups resolves to both.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lentar::testing {

struct CapturedJob {
  int id = 0;
  std::string title;
  std::string options;  // the job's options as the queue hands them to its device
  std::string copies;   // the copies the device is to make
  std::string bytes;    // those of every document of the job, one after the other
};

class PrivateCupsd {
 public:
  // Starts the server. When cupsd cannot start, skip_reason() says why and nothing runs.
  PrivateCupsd();
  ~PrivateCupsd();
  PrivateCupsd(const PrivateCupsd&) = delete;
  PrivateCupsd& operator=(const PrivateCupsd&) = delete;

  // The server that this process's own libcups calls use: started on first use, with its
  // ClientEnvironment set before libcups reads those variables, and stopped at exit.
  static PrivateCupsd& Shared();

  const std::string& skip_reason() const { return skip_reason_; }
  // The value of CUPS_SERVER for clients of this server.
  std::string server() const { return dir_ + "cups.sock"; }
  // The TCP port on 127.0.0.1.
  int port() const { return port_; }
  // CUPS_SERVER, and CUPS_SERVERROOT naming an empty client configuration, so that neither
  // the system's client.conf nor its lpoptions reach the clients.
  std::map<std::string, std::string> ClientEnvironment() const;
  // The directory where cap keeps each job's bytes, title and options, as job-ID.out,
  // job-ID.title and job-ID.options.
  std::string capture_directory() const { return dir_ + "out"; }
  // The jobs that cap, slowq, a4q and ltq received, in the order of their ids.
  std::vector<CapturedJob> Jobs() const;
  // The server's record of the job `id` (its control file, of IPP attributes), which holds
  // the names of its documents; waits up to three seconds for it to hold `awaited`.
  std::string JobRecord(int id, std::string_view awaited) const;
  // The server's page log: a line per printed page of the PostScript queues, with the job's
  // media and sides.
  std::string PageLog() const;
  // Stops the server; it answers no more.
  void Stop();
  // Stops the server as the system stops it (SIGTERM), waits for it to end and starts it
  // again, with its jobs: those that were printing print again.
  void Restart();
  // Freezes the server (SIGSTOP), so that it takes connections but answers nothing, and
  // lets it go on (SIGCONT).
  void Freeze();
  void Thaw();

 private:
  void WriteConfiguration() const;
  void Launch();
  // Ends the server by `signal` and waits for its end.
  void End(int signal);
  void WaitUntilAnswering();

  std::string dir_;  // with a trailing slash
  std::string skip_reason_;
  int port_ = 0;
  pid_t pid_ = -1;
};

// A test of code that uses libcups in the test process: it runs against the shared server,
// and is skipped, saying why, where cupsd cannot start.
class SharedCupsdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!cupsd.skip_reason().empty())
      GTEST_SKIP() << cupsd.skip_reason();
  }

  PrivateCupsd& cupsd = PrivateCupsd::Shared();
};

}  // namespace lentar::testing
