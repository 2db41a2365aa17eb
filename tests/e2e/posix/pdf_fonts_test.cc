// The PDF printer's faces as users' machines have them: the fonts fontconfig is configured
// with (FONTCONFIG_FILE naming a configuration of the test's own, as an installation
// without the usual fonts has it), and the caches in the user's cache directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/agent_run.h"
#include "tests/support/command_output.h"
#include "tests/support/pdf_check.h"
#include "tests/support/private_cupsd.h"

namespace lentar::testing {
namespace {

namespace fs = std::filesystem;

// fonts-urw-base35's OpenType faces, whose outlines are CFF (Nimbus Mono PS, which the
// system's aliases give for Courier New), and fonts-dejavu-core's TrueType faces.
constexpr char kCffFonts[] = "/usr/share/fonts/opentype/urw-base35";
constexpr char kTrueTypeFonts[] = "/usr/share/fonts/truetype/dejavu";

constexpr char kSpool[] = "Faktura 17\r\n";
constexpr char kNoFont[] = "Application Error: no font is installed that could print the text\n";

class PdfFontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* directory : {kCffFonts, kTrueTypeFonts}) {
      if (!fs::is_directory(directory))
        GTEST_FAIL() << directory << " is missing (scripts/packages-test.txt)";
    }
    for (const char* name : {"out", "archive"})
      fs::create_directory(sandbox_.PathOf(name));
  }

  // A fontconfig configuration of the font directories `directories` with the system's
  // rules and aliases, its cache in the sandbox; the agent's environment that uses it.
  std::map<std::string, std::string> Fonts(const std::vector<std::string>& directories) const {
    std::string conf =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        "<fontconfig>\n";
    for (const std::string& directory : directories)
      conf += "  <dir>" + directory + "</dir>\n";
    conf += "  <cachedir>" + sandbox_.PathOf("fontconfig-cache") + "</cachedir>\n";
    conf += "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n";
    sandbox_.WriteFile("fonts.conf", conf);
    return {{"FONTCONFIG_FILE", sandbox_.PathOf("fonts.conf")},
            {"LENTAR_PRINTER", "pdf:" + sandbox_.PathOf("out")}};
  }
  std::string Pdf() const { return sandbox_.PathOf("out/job.pdf"); }

  Sandbox sandbox_;
};

// The best face for Courier New is one the PDF cannot embed (CFF outlines): the first of
// fontconfig's faces that it can embed prints the report, DejaVu Sans Mono here.
TEST_F(PdfFontsTest, TheFirstFaceThatCanBeEmbeddedPrints) {
  const AgentResult result = sandbox_.Print(kSpool, Fonts({kCffFonts, kTrueTypeFonts}));
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_FALSE(sandbox_.Exists("job.spl"));
  EXPECT_EQ(QpdfProblems(Pdf()), "");
  EXPECT_EQ(CommandOutput("pdftotext " + ShellQuoted(Pdf()) + " -"), "Faktura 17\n\n\f");
  const std::string fonts = CommandOutput("pdffonts " + ShellQuoted(Pdf()));
  EXPECT_NE(fonts.find("+DejaVuSansMono "), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find("Nimbus"), std::string::npos) << fonts;
}

// Without a face the PDF can embed, the job fails before any document is named, archived
// or sent to a queue, and the spool file stays for the next attempt.
TEST_F(PdfFontsTest, WithoutAFaceToEmbedNothingIsNamedArchivedOrSent) {
  std::map<std::string, std::string> environment = Fonts({kCffFonts});
  sandbox_.WriteFile("machine.conf", "archive = ~/archive\n");
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    const AgentResult result = sandbox_.Print(kSpool, environment);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, kNoFont);
    EXPECT_TRUE(sandbox_.Exists("job.spl"));
    EXPECT_EQ(Listing(sandbox_.PathOf("out")), std::vector<std::string>{});
    EXPECT_EQ(Listing(sandbox_.PathOf("archive")), std::vector<std::string>{});
  }
  PrivateCupsd cupsd;
  if (!cupsd.skip_reason().empty())
    GTEST_SKIP() << cupsd.skip_reason();
  for (const auto& [name, value] : cupsd.ClientEnvironment())
    environment[name] = value;
  environment["LENTAR_PRINTER"] = "cups:cap";
  const AgentResult result = sandbox_.Print(kSpool, environment);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, kNoFont);
  EXPECT_TRUE(sandbox_.Exists("job.spl"));
  EXPECT_EQ(Listing(sandbox_.PathOf("archive")), std::vector<std::string>{});
  std::string lpstat = "lpstat -W all -o";
  for (const auto& [name, value] : cupsd.ClientEnvironment())
    lpstat = name + "=" + ShellQuoted(value) + " " + lpstat;
  EXPECT_EQ(CommandOutput(lpstat), "");
}

// A job whose faces and glyphs a job before it printed finds them in its caches: it loads
// none of fontconfig, FreeType and HarfBuzz, and prints the same PDF.
TEST_F(PdfFontsTest, AJobOfKnownFacesAndGlyphsLoadsNoFontLibrary) {
  std::map<std::string, std::string> environment = Fonts({kTrueTypeFonts});
  environment["LD_DEBUG"] = "files";
  const auto loaded = [](const std::string& debug, const std::string& library) {
    return debug.find("file=" + library) != std::string::npos;
  };
  const auto pdf = [&] {
    // The same but for the time it was made.
    std::string bytes = sandbox_.ReadFile("out/job.pdf");
    const std::size_t date = bytes.find("/CreationDate(D:");
    return date == std::string::npos ? bytes : bytes.erase(date, 32);
  };
  // "šluťoučký kůň" in the host's code page 852.
  const std::string spool = "Faktura 17 \xE7lu\x9Cou\x9Fk\xEC k\x85\xE5\r\n";
  const AgentResult first = sandbox_.Print(spool, environment);
  ASSERT_EQ(first.exit_code, 0);
  for (const char* library : {"libfontconfig.so", "libfreetype.so", "libharfbuzz-subset.so"})
    EXPECT_TRUE(loaded(first.err, library)) << library;
  const std::string printed = pdf();
  fs::remove(Pdf());
  const AgentResult second = sandbox_.Print(spool, environment);
  ASSERT_EQ(second.exit_code, 0);
  for (const char* library : {"libfontconfig.so", "libfreetype.so", "libharfbuzz"})
    EXPECT_FALSE(loaded(second.err, library)) << library;
  EXPECT_EQ(pdf(), printed);
  EXPECT_EQ(CommandOutput("pdftotext " + ShellQuoted(Pdf()) + " -"),
            "Faktura 17 šluťoučký kůň\n\n\f");
}

// The caches lie in the user's cache directory, which may be on a shared one: what a cache
// says must not hang the job or choose its faces for it.
class PdfFontCachesTest : public PdfFontsTest {
 protected:
  // The font cache that a job wrote, with every face it names replaced by `face`, its
  // directory and files then given to `owner`.
  void PlantCache(const std::string& face, uid_t owner) {
    fs::remove_all(sandbox_.PathOf(".cache"));
    ASSERT_EQ(sandbox_.Print(kSpool, fonts_).exit_code, 0);
    std::ifstream written(cache_);
    planted_.clear();
    for (std::string line; std::getline(written, line);) {
      if (line.starts_with("face\t"))
        line = line.substr(0, line.find_last_of('\t') + 1) + face;
      planted_ += line + "\n";
    }
    sandbox_.WriteFile(".cache/lentar/fonts", planted_);
    for (const auto& entry : fs::recursive_directory_iterator(sandbox_.PathOf(".cache")))
      ASSERT_EQ(::lchown(entry.path().c_str(), owner, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::lchown(sandbox_.PathOf(".cache").c_str(), owner, static_cast<gid_t>(-1)), 0);
    fs::remove_all(sandbox_.PathOf("out"));
    fs::create_directory(sandbox_.PathOf("out"));
  }
  // Prints the report, in DejaVu Sans Mono as fontconfig says, within 20 seconds.
  void PrintsInTheFaceFontconfigGives() {
    sandbox_.WriteFile("job.spl", kSpool);
    const AgentResult result = sandbox_.Start({"$", sandbox_.SpoolPath()}, fonts_).Wait(20);
    ASSERT_EQ(result.exit_code, 0) << "(-1: killed after 20 s) " << result.err;
    EXPECT_EQ(CommandOutput("pdftotext " + ShellQuoted(Pdf()) + " -"), "Faktura 17\n\n\f");
    const std::string embedded = CommandOutput("pdffonts " + ShellQuoted(Pdf()));
    EXPECT_NE(embedded.find("+DejaVuSansMono "), std::string::npos) << embedded;
  }
  std::string Cache() const {
    std::ifstream in(cache_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  const std::map<std::string, std::string> fonts_ = Fonts({kTrueTypeFonts});
  const std::string cache_ = sandbox_.PathOf(".cache/lentar/fonts");
  std::string planted_;
};

// A face is opened only when it is a regular file: a FIFO would be waited on for ever.
TEST_F(PdfFontCachesTest, AFaceThatIsNoRegularFileIsMatchedAgain) {
  const std::string fifo = sandbox_.PathOf("face.ttf");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  PlantCache(fifo, ::geteuid());
  PrintsInTheFaceFontconfigGives();
  EXPECT_NE(Cache(), planted_) << "the cache keeps fontconfig's answer";
}

TEST_F(PdfFontCachesTest, ACacheThatIsNotTheUsersOwnIsNeitherReadNorWritten) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "another user's cache can be made only by root";
  PlantCache(std::string(kTrueTypeFonts) + "/DejaVuSans-Bold.ttf", 65534);
  PrintsInTheFaceFontconfigGives();
  EXPECT_EQ(Cache(), planted_);
}

}  // namespace
}  // namespace lentar::testing
