#include "backends/files/chosen_file_sink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/printer.h"
#include "tests/support/agent_run.h"

namespace lentar::platform {
namespace {

namespace fs = std::filesystem;

void Deliver(DocumentSink& sink, const std::string& bytes) {
  sink.BeginDocument();
  sink.Write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  sink.EndDocument();
}

// The user chose the file and confirmed replacing it: the job's further documents, its
// copies, replace those beside it of the job printed there before, so that the directory
// holds one set of the same job (the old second copy is not left beside a new third).
TEST(ChosenFileSink, TheDocumentsReplaceTheChosenFileAndTheCopiesBesideIt) {
  testing::Sandbox sandbox;
  fs::create_directory(sandbox.PathOf("out"));
  sandbox.WriteFile("out/report.pdf", "old");
  sandbox.WriteFile("out/report-2.pdf", "old two");
  backends::files::ChosenFileSink sink(sandbox.PathOf("out/report.pdf"));
  Deliver(sink, "one");
  Deliver(sink, "two");
  Deliver(sink, "three");
  EXPECT_EQ(testing::Listing(sandbox.PathOf("out")),
            (std::vector<std::string>{"report-2.pdf", "report-3.pdf", "report.pdf"}));
  EXPECT_EQ(sandbox.ReadFile("out/report.pdf"), "one");
  EXPECT_EQ(sandbox.ReadFile("out/report-2.pdf"), "two");
  EXPECT_EQ(sandbox.ReadFile("out/report-3.pdf"), "three");
}

TEST(ChosenFileSink, AFileThatCannotBeWrittenIsAnErrorAndTheOldOneStays) {
  testing::Sandbox sandbox;
  fs::create_directory(sandbox.PathOf("out"));
  fs::create_directory(sandbox.PathOf("out/report.pdf"));  // cannot be replaced by a file
  backends::files::ChosenFileSink sink(sandbox.PathOf("out/report.pdf"));
  EXPECT_THROW(Deliver(sink, "one"), PrinterError);
  EXPECT_EQ(testing::Listing(sandbox.PathOf("out")), std::vector<std::string>{"report.pdf"});
  backends::files::ChosenFileSink missing(sandbox.PathOf("missing/report.pdf"));
  EXPECT_THROW(Deliver(missing, "one"), PrinterError);
}

// The documents beside a chosen file with a long name get names within the file system's
// limit (255 bytes here): its stem is cut for them.
TEST(ChosenFileSink, TheDocumentsBesideAFileWithALongNameGetNamesToo) {
  testing::Sandbox sandbox;
  fs::create_directory(sandbox.PathOf("out"));
  const std::string stem(250, 'r');
  backends::files::ChosenFileSink sink(sandbox.PathOf("out/" + stem + ".pdf"));
  Deliver(sink, "one");
  Deliver(sink, "two");
  EXPECT_EQ(testing::Listing(sandbox.PathOf("out")),
            (std::vector<std::string>{stem.substr(0, 240) + "-2.pdf", stem + ".pdf"}));
}

}  // namespace
}  // namespace lentar::platform
