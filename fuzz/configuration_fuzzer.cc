// The configuration files and the page ranges of the printer setup dialog: any bytes are
// either refused with a message naming the file and the line, or give values that the
// printers can use.
#include <string>
#include <string_view>

#include "config/configuration.h"
#include "fuzz/fuzz_target.h"
#include "paper/paper.h"
#include "printers/selected_pages_printer.h"
#include "tests/support/memory_file_io.h"

namespace {

using lentar::fuzz::Require;
namespace config = lentar::config;

constexpr char kMachine[] = "/etc/lentar/lentar.conf";
constexpr char kUser[] = "/home/u/.config/lentar/lentar.conf";

void CheckConfiguration(std::string_view bytes) {
  lentar::testing::MemoryFileIo io;
  io.chunk_size = 1 + bytes.size() % 7;
  // The machine's file is the first half, the user's the second.
  io.files[kMachine] = std::string(bytes.substr(0, bytes.size() / 2));
  io.files[kUser] = std::string(bytes.substr(bytes.size() / 2));
  try {
    const config::Configuration configuration = config::Configuration::Read(io, {kMachine, kUser});
    if (const auto paper = configuration.Find(config::kPaper))
      Require(lentar::paper::SizeOfPaper(paper->value).has_value(), "paper has a size");
    if (const auto margins = configuration.Find(config::kPdfMargins)) {
      const auto inset = config::ParseMargins(margins->value);
      Require(inset.has_value(), "margins parse");
      for (const double side : {inset->top, inset->right, inset->bottom, inset->left})
        Require(side >= 0 && side <= 100, "margin in range");
    }
    for (const char* key : {config::kPdfDirectory, config::kArchive}) {
      if (const auto directory = configuration.Find(key))
        Require(directory->value.starts_with('/') || directory->value.starts_with("~/"),
                "directory is absolute");
    }
  } catch (const config::ConfigurationError& error) {
    const std::string_view message = error.what();
    Require(message.starts_with(kMachine) || message.starts_with(kUser), "error names the file");
  }
}

void CheckPageRanges(std::string_view text) {
  if (const auto ranges = lentar::printers::ParsePageRanges(text)) {
    Require(!ranges->empty(), "some range");
    for (const auto& [first, last] : *ranges)
      Require(first >= 1 && (last == 0 || last >= first), "range in order");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckConfiguration(bytes);
  CheckPageRanges(bytes);
  return 0;
}
