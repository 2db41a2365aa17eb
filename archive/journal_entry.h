// A line of the archive's journal: the record of one print job, as one JSON object on one
// line, with the SHA-256 of the line before it, so that the journal is a chain in which a
// line changed, removed or inserted breaks a link.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/job_outcome.h"

namespace lentar::archive {

// The "previous" of the journal's first line, which no line comes before.
inline constexpr std::string_view kNoPreviousLine =
    "0000000000000000000000000000000000000000000000000000000000000000";

// A file of the archive that holds a document of the job.
struct ArchivedFile {
  std::string path;    // from the archive's directory, "2026/05/2026-05-13_093012_TISK.pdf"
  std::string sha256;  // of its bytes, in hexadecimal
};

struct JournalEntry {
  std::string time;         // when the job began, JournalTime's form
  std::string user;         // who printed it
  std::string workstation;  // the machine it was printed on
  std::string report;       // the report's name
  std::string spool;        // the spool file's path
  // Where it was printed, as a printer is named: "cups:QUEUE", "pdf:DIR", "png:DIR".
  std::string destination;
  std::vector<std::string> output;  // the files the destination wrote, of its first copy
  int pages = 0;                    // of a copy, printed
  int documents = 0;                // of a copy
  int copies = 0;                   // printed
  int cups_job = 0;                 // the CUPS job's id; 0 for none
  std::string cups_state;           // what CUPS said of the job when the watch ended
  platform::JobOutcome::State outcome = platform::JobOutcome::State::kPrinted;
  std::string message;  // why it failed
  // The line (from 1) of the job that this one printed again from the archive; 0 for a job
  // of its own.
  int reprint_of = 0;
  std::vector<ArchivedFile> files;  // the copy in the archive, of a job that was delivered
  std::string previous;             // the SHA-256 of the line before, or kNoPreviousLine
  // A line that is no job's but the mark of the journal's rotation (lentarctl archive
  // rotate): on the last line of a journal, `continued_in`, the name of the journal it goes
  // on in ("journal.jsonl"); on the first line of the journal that goes on, `continues`, the
  // name that the rotated journal has now, whose last line `previous` is the hash of. Empty
  // on a job's line, which leaves them out.
  std::string continued_in;
  std::string continues;
};

// The outcome of a line of the journal's rotation, which is no job.
inline constexpr std::string_view kRotated = "journal rotated";

// The line marks the journal's rotation.
bool IsRotation(const JournalEntry& entry);

// The outcome in the journal's words: "printed", "waiting in a stopped queue", "failed",
// "not confirmed".
std::string_view OutcomeName(platform::JobOutcome::State outcome);

// Records what became of the job in `entry`: the destination's job and what it said of it,
// and the outcome; a job that failed (`failure`, its technical reason, which the journal
// keeps for the administrator) is "failed" whatever the destination says.
void RecordOutcome(JournalEntry& entry, const platform::JobOutcome& outcome,
                   const std::optional<std::string>& failure);

// `entry` as a line of the journal, without its line end. A text that is not UTF-8 (a path
// of other bytes) is kept with U+FFFD for each byte that belongs to no character.
std::string JournalLine(const JournalEntry& entry);

// The line `line` read back; nullopt for a line that is not one of the journal.
std::optional<JournalEntry> ParseJournalLine(std::string_view line);

}  // namespace lentar::archive
