// Where the archive keeps the copy of a job: dated names in a directory for each month,
// YYYY/MM/YYYY-MM-DD_HHMMSS_NAME.pdf, in local time, NAME the report's name.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace lentar::archive {

// The job's time as the journal gives it: the local time and its offset from UTC,
// "2026-05-13T09:30:12+02:00".
std::string JournalTime(std::time_t time);

// The directory of the month of `time` in the archive, "2026/05".
std::string MonthDirectory(std::time_t time);

// The report's name `report` as a part of a file's name: every byte that is no part of a
// UTF-8 character or a control character, and a slash, as "_", cut to 200 bytes.
std::string ReportFileName(std::string_view report);

// What the names of the files of the report `report`, printed at `time`, begin with:
// "2026-05-13_093012_NAME", NAME the report's name with every byte that is no part of a
// UTF-8 character or a control character, and a slash, as "_", and cut to 200 bytes.
std::string JobStem(std::time_t time, std::string_view report);

// The name that a journal rotated at `time` is kept under: "journal-20260513-093012.jsonl".
std::string RotatedJournalName(std::time_t time);

// The name of the document `document` (from 1) of the job that took the number `job` (from
// 1) among the jobs of its stem: STEM.pdf, and STEM-2.pdf... for a further job of the same
// second and name; its second and later documents STEM.2.pdf, STEM-2.2.pdf...
std::string ArchiveFileName(const std::string& stem, int job, int document);

}  // namespace lentar::archive
