// Runs a fuzz target without the fuzzing engine over files and directories of inputs, so
// that the seeds are part of the normal test run.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_target.h"

namespace {

namespace fs = std::filesystem;

void Replay(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The stream buffer iterators take the bytes raw, whitespace included; an empty file gives size
  // 0, with a data pointer that may be null.
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    // With the error code a missing path gives false instead of throwing, and so reaches the
    // message and exit code 2 below.
    if (fs::is_directory(argv[i], error)) {
      for (const auto& entry : fs::recursive_directory_iterator(argv[i])) {
        if (entry.is_regular_file())
          inputs.push_back(entry.path());
      }
    } else if (fs::is_regular_file(argv[i], error)) {
      inputs.emplace_back(argv[i]);
    } else {
      std::fprintf(stderr, "no such input: %s\n", argv[i]);
      return 2;
    }
  }
  // Directories without files get this far, and a run that replayed nothing must not pass.
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs to replay\n");
    return 2;
  }
  // Directory iteration has no specified order.
  std::sort(inputs.begin(), inputs.end());
  for (const auto& input : inputs) {
    // Named before it runs, so that an input that ends the process is the last one printed.
    std::fprintf(stderr, "%s\n", input.c_str());
    Replay(input);
  }
  std::fprintf(stderr, "replayed %zu inputs\n", inputs.size());
  return 0;
}
