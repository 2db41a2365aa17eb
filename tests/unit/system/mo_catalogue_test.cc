// The reader of the agent's catalogues on Windows, read here against the C library's
// gettext over the same catalogue.
#include "system/mo_catalogue.h"

#include <gtest/gtest.h>
#include <libintl.h>
#include <locale.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/command_output.h"
#include "tests/support/desktop_language.h"

namespace lentar::system {
namespace {

std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

const std::string kCzech = std::string(LENTAR_CATALOGUES) + "/cs/LC_MESSAGES/lentar.mo";

// What the catalogue gives, one line a text: the singular texts, and the plural ones for
// every count from 0 to 130; "-" where it has none.
std::string Answers(const platform::Catalogue& catalogue) {
  std::string answers;
  for (const char* english : {"Print setup", "out of paper",
                              "Printing failed. Please pass this "
                              "message on to your administrator.",
                              "a text of no catalogue"})
    answers += catalogue.Translation(english).value_or("-") + "\n";
  for (std::uint64_t n = 0; n <= 130; ++n) {
    for (const auto& [singular, plural] :
         {std::pair{"{count} page", "{count} pages"}, std::pair{"{count} copy", "{count} copies"},
          std::pair{"Printed to a PDF file", "Printed to PDF files"},
          std::pair{"no such text", "no such texts"}})
      answers += catalogue.PluralTranslation(singular, plural, n).value_or("-") + "\n";
  }
  return answers;
}

// gettext's answers for the catalogue of the build, under the Czech locale.
class Gettext final : public platform::Catalogue {
 public:
  Gettext() {
    for (const auto& [name, value] : testing::DesktopLanguage(testing::kCzech))
      ::setenv(name.c_str(), value.c_str(), 1);
    located_ = ::setlocale(LC_MESSAGES, testing::kCzech) != nullptr;
    ::bindtextdomain("lentar", LENTAR_CATALOGUES);
    ::bind_textdomain_codeset("lentar", "UTF-8");
  }
  ~Gettext() override {
    ::setlocale(LC_MESSAGES, "C");
    ::unsetenv("LANG");
    ::unsetenv("LOCPATH");
  }
  Gettext(const Gettext&) = delete;
  Gettext& operator=(const Gettext&) = delete;

  bool located() const { return located_; }
  std::optional<std::string> Translation(const char* english) const override {
    const char* text = ::dgettext("lentar", english);
    return text == english ? std::nullopt : std::optional<std::string>(text);
  }
  std::optional<std::string> PluralTranslation(const char* singular, const char* plural,
                                               std::uint64_t count) const override {
    const char* text = ::dngettext("lentar", singular, plural, count);
    return text == singular || text == plural ? std::nullopt : std::optional<std::string>(text);
  }

 private:
  bool located_ = false;
};

TEST(MoCatalogue, AnswersAsGettextInEitherByteOrder) {
  const Gettext gettext;
  ASSERT_TRUE(gettext.located());
  const std::string expected = Answers(gettext);
  ASSERT_NE(expected.find("Nastavení tisku\n"), std::string::npos);
  EXPECT_EQ(Answers(MoCatalogue(Read(kCzech))), expected);

  const std::string big = testing::ShellQuoted(::testing::TempDir() + "big.mo");
  testing::CommandOutput("msgunfmt " + testing::ShellQuoted(kCzech) +
                         " | msgfmt --endianness=big -o " + big + " -");
  EXPECT_EQ(Answers(MoCatalogue(Read(::testing::TempDir() + "big.mo"))), expected);
}

// Bytes that are no catalogue, or a catalogue cut short or pointing outside itself, have
// no translations; nothing is read past them.
TEST(MoCatalogue, BytesThatAreNoWholeCatalogueHaveNoTranslations) {
  const std::string bytes = Read(kCzech);
  std::string outside = bytes;
  outside[16] = '\xFF';  // the table of the translations far past the end
  std::string wrong_magic = bytes;
  wrong_magic[0] = 'x';
  for (const std::string& broken : {std::string(), bytes.substr(0, 27), bytes.substr(0, 60),
                                    bytes.substr(0, bytes.size() - 9), outside, wrong_magic}) {
    SCOPED_TRACE(broken.size());
    const MoCatalogue catalogue(broken);
    EXPECT_FALSE(catalogue.Translation("Print setup").has_value());
    EXPECT_FALSE(catalogue.PluralTranslation("{count} page", "{count} pages", 2).has_value());
  }
}

}  // namespace
}  // namespace lentar::system
