/*
 * Chooses one requested count, then raises it to at least one.
 */
#include "job/copies.h"

#include <algorithm>

namespace lentar::job {

std::int32_t JobCopies(std::int32_t header, std::optional<std::int32_t> dialog) {
  // A dialog count of -2 still overrides a header's 3, giving 1.
  const std::int32_t asked = dialog.value_or(0) != 0 ? *dialog : header;
  return std::max(asked, std::int32_t{1});
}

}  // namespace lentar::job
