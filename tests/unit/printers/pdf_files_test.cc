#include "printers/pdf_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/memory_file_io.h"

namespace lentar {
namespace {

// The file is named after the report in the directory that the PDF files of the job would go
// into: that of the pdf:DIR printer named (the configuration's from its home, the
// environment's from the working directory), else the configuration's pdf-directory, else
// ~/PDF, made when missing; none without a home to name it from.
TEST(ProposedPdfFile, NamesTheReportInTheDirectoryOfThePdfFiles) {
  const std::string home = ::testing::TempDir() + "proposed_pdf_file_home";
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  const std::string working = std::filesystem::current_path().string();
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    const char* configuration;
    std::string proposed;
  };
  const Case cases[] = {
      {"the default", {{"HOME", home}}, "", home + "/PDF/výkaz.pdf"},
      {"pdf-directory",
       {{"HOME", home}},
       "pdf-directory = ~/reports\n",
       home + "/reports/výkaz.pdf"},
      {"a pdf printer",
       {{"HOME", home}},
       "printer = pdf:/srv/out\npdf-directory = /x\n",
       "/srv/out/výkaz.pdf"},
      {"a pdf printer in the environment",
       {{"HOME", home}, {"LENTAR_PRINTER", "pdf:out"}},
       "",
       working + "/out/výkaz.pdf"},
      {"a queue", {{"HOME", home}}, "printer = cups:office\n", home + "/PDF/výkaz.pdf"},
      {"no home", {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::MemoryFileIo io;
    io.files["/lentar.conf"] = c.configuration;
    const printers::PrinterSettings settings{[&](const char* name) -> std::optional<std::string> {
                                               const auto value = c.environment.find(name);
                                               if (value == c.environment.end())
                                                 return std::nullopt;
                                               return value->second;
                                             },
                                             config::Configuration::Read(io, {"/lentar.conf"})};
    EXPECT_EQ(printers::ProposedPdfFile(settings, "/var/spool/výkaz.spl"), c.proposed);
  }
  EXPECT_TRUE(std::filesystem::is_directory(home + "/PDF"));
  EXPECT_TRUE(std::filesystem::is_directory(home + "/reports"));
}

// A relative directory in the environment names nothing once the working directory is gone:
// no file is proposed.
TEST(ProposedPdfFile, IsNoneForARelativeDirectoryWithoutAWorkingDirectory) {
  const std::filesystem::path working = std::filesystem::current_path();
  const std::string gone = ::testing::TempDir() + "proposed_pdf_file_gone";
  std::filesystem::create_directories(gone);
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);
  testing::MemoryFileIo io;
  const printers::PrinterSettings settings{[](const char* name) -> std::optional<std::string> {
                                             if (std::string(name) == "LENTAR_PRINTER")
                                               return "pdf:out";
                                             return std::nullopt;
                                           },
                                           config::Configuration::Read(io, {})};
  std::string proposed = "not asked";
  EXPECT_NO_THROW(proposed = printers::ProposedPdfFile(settings, "/var/spool/výkaz.spl"));
  std::filesystem::current_path(working);
  EXPECT_EQ(proposed, "");
}

}  // namespace
}  // namespace lentar
