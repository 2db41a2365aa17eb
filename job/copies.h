// How many copies a job prints, decided in one place.
#pragma once

#include <cstdint>
#include <optional>

namespace lentar::job {

// The copies of a job, from the count that the printer dialog confirmed (`dialog`; none
// where no dialog was run or it asks for no copies) and the one that the spool file's header
// asks for (`header`: its first ".ti" other than 0, 0 for none): the dialog's where it is
// other than 0, else the header's; one copy for no count and for 0 or a negative one. A print
// queue's own count (its default "copies") is none of them: the job makes every copy itself,
// a document of its own, and leaves that option out of the queue's job.
std::int32_t JobCopies(std::int32_t header, std::optional<std::int32_t> dialog = std::nullopt);

}  // namespace lentar::job
