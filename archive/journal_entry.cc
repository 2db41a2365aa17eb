/*
 * Converts a journal entry to its line of JSON and back. JournalLine and ParseJournalLine mirror
 * each other, so a field or outcome word changed in one has to be matched in the other, or lines
 * already written stop being read. The two share the kOutcomes table and IsRotation, which decides
 * whether a line carries a job's outcome or the rotation's. While reading, a bad value surfaces as
 * a JSON exception, which ParseJournalLine turns into nullopt.
 */
#include "archive/journal_entry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace lentar::archive {
namespace {

using Json = nlohmann::ordered_json;

// Looked up by state when writing and by text when reading: with a word altered here, journal
// lines holding the old one parse as nullopt.
constexpr std::array kOutcomes{
    std::pair{platform::JobOutcome::State::kPrinted, std::string_view("printed")},
    std::pair{platform::JobOutcome::State::kWaitingInStoppedQueue,
              std::string_view("waiting in a stopped queue")},
    std::pair{platform::JobOutcome::State::kFailed, std::string_view("failed")},
    std::pair{platform::JobOutcome::State::kNotConfirmed, std::string_view("not confirmed")},
};

// A number that none stands for (a CUPS job, a line reprinted): null.
Json Number(int value) {
  return value == 0 ? Json(nullptr) : Json(value);
}

// A whole number that an int holds; any other value is no field of a line.
int IntegerOf(const Json& value) {
  // Fractions are refused here, since the library's own conversion would cut 2.5 to 2 without an
  // error.
  if (!value.is_number_integer())
    throw Json::type_error::create(302, "not a whole number", &value);
  const auto number = value.get<std::int64_t>();
  // The parser stores non-negative numbers as unsigned, and one beyond int64_t would wrap in
  // `number`, so these are compared as uint64_t. Without the check 4294967297 would be cast to 1.
  if (value.is_number_unsigned()
          ? value.get<std::uint64_t>() > std::numeric_limits<int>::max()
          : number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
    throw Json::type_error::create(302, "a number out of range", &value);
  }
  return static_cast<int>(number);
}

int NumberOf(const Json& value) {
  return value.is_null() ? 0 : IntegerOf(value);
}

}  // namespace

std::string_view OutcomeName(platform::JobOutcome::State outcome) {
  for (const auto& [value, name] : kOutcomes) {
    if (value == outcome)
      return name;
  }
  // A state that the table lacks gives an empty name, which ParseJournalLine doesn't accept as an
  // outcome.
  return "";
}

bool IsRotation(const JournalEntry& entry) {
  return !entry.continued_in.empty() || !entry.continues.empty();
}

void RecordOutcome(JournalEntry& entry, const platform::JobOutcome& outcome,
                   const std::optional<std::string>& failure) {
  entry.cups_job = outcome.job_id;
  entry.cups_state = outcome.job_state;
  // The job's id and state above are kept even on failure; only the outcome gives way to it.
  entry.outcome = failure ? platform::JobOutcome::State::kFailed : outcome.state;
  entry.message = failure.value_or("");
}

std::string JournalLine(const JournalEntry& entry) {
  Json files = Json::array();
  for (const ArchivedFile& file : entry.files)
    files.push_back(Json{{"path", file.path}, {"sha256", file.sha256}});
  // The ordered JSON type writes the fields in this order. The next line's `previous` is a hash of
  // this text, so the order is part of what the chain covers.
  Json line{
      {"time", entry.time},
      {"user", entry.user},
      {"workstation", entry.workstation},
      {"report", entry.report},
      {"spool", entry.spool},
      {"destination", entry.destination},
      {"output", entry.output},
      {"pages", entry.pages},
      {"documents", entry.documents},
      {"copies", entry.copies},
      {"cups_job", Number(entry.cups_job)},
      {"cups_state", entry.cups_state},
      {"outcome", IsRotation(entry) ? kRotated : OutcomeName(entry.outcome)},
      {"message", entry.message},
      {"reprint_of", Number(entry.reprint_of)},
      {"files", files},
      {"previous", entry.previous},
  };
  // Fields added later are written only where they are set: a job's line is as it was.
  if (!entry.continued_in.empty())
    line["continued_in"] = entry.continued_in;
  if (!entry.continues.empty())
    line["continues"] = entry.continues;
  // One line: every control character, the line end too, is escaped; UTF-8 stays as it is.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<JournalEntry> ParseJournalLine(std::string_view line) {
  try {
    const Json json = Json::parse(line);
    JournalEntry entry;
    // at() throws for an absent field and get_to() for one of the wrong type, so each field up to
    // `previous` is required.
    json.at("time").get_to(entry.time);
    json.at("user").get_to(entry.user);
    json.at("workstation").get_to(entry.workstation);
    json.at("report").get_to(entry.report);
    json.at("spool").get_to(entry.spool);
    json.at("destination").get_to(entry.destination);
    json.at("output").get_to(entry.output);
    entry.pages = IntegerOf(json.at("pages"));
    entry.documents = IntegerOf(json.at("documents"));
    entry.copies = IntegerOf(json.at("copies"));
    entry.cups_job = NumberOf(json.at("cups_job"));
    json.at("cups_state").get_to(entry.cups_state);
    const std::string outcome = json.at("outcome").get<std::string>();
    bool known = false;
    for (const auto& [value, name] : kOutcomes) {
      if (name == outcome) {
        entry.outcome = value;
        known = true;
      }
    }
    json.at("message").get_to(entry.message);
    entry.reprint_of = NumberOf(json.at("reprint_of"));
    for (const Json& file : json.at("files"))
      entry.files.push_back(
          {file.at("path").get<std::string>(), file.at("sha256").get<std::string>()});
    json.at("previous").get_to(entry.previous);
    if (json.contains("continued_in"))
      json.at("continued_in").get_to(entry.continued_in);
    if (json.contains("continues"))
      json.at("continues").get_to(entry.continues);
    // On a rotation's line only kRotated will do, and `entry.outcome` keeps its default, kPrinted;
    // on a job's line kRotated is refused, as the table doesn't hold it.
    known = IsRotation(entry) ? outcome == kRotated : known;
    if (!known)
      return std::nullopt;
    return entry;
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

}  // namespace lentar::archive
