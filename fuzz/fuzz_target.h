// The entry point of every fuzz target, called by libFuzzer or by the replaying main with
// one input at a time. A target aborts on any wrong result; the sanitizers catch the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace lentar::fuzz {

// Stops the run with `what` when `condition` is false: a finding.
inline void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz target check failed: %s\n", what);
    std::abort();
  }
}

}  // namespace lentar::fuzz
