/*
 * Builds the language variables for an agent run and loads built message catalogues, each kept for
 * the rest of the process once read.
 */
#include "tests/support/desktop_language.h"

#include <locale.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "system/mo_catalogue.h"

namespace lentar::testing {

std::map<std::string, std::string> DesktopLanguage(const std::string& locale) {
  std::map<std::string, std::string> environment{{"LANG", locale}};
  // The locale is created only to learn whether the system has it; this process's own locale does
  // not change.
  locale_t system = ::newlocale(LC_ALL_MASK, locale.c_str(), nullptr);
  if (system != nullptr)
    ::freelocale(system);
  else
    environment.emplace("LOCPATH", LENTAR_TEST_LOCALES);
  return environment;
}

const platform::Catalogue& BuiltCatalogue(const std::string& language) {
  static std::map<std::string, std::unique_ptr<system::MoCatalogue>> catalogues;
  auto& catalogue = catalogues[language];
  // A load that throws leaves a null entry behind, so the next call for that language tries again.
  if (!catalogue) {
    const std::string path =
        std::string(LENTAR_CATALOGUES) + "/" + language + "/LC_MESSAGES/lentar.mo";
    std::ifstream file(path, std::ios::binary);
    if (!file)
      throw std::runtime_error("no catalogue " + path);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    catalogue = std::make_unique<system::MoCatalogue>(bytes.str());
  }
  return *catalogue;
}

}  // namespace lentar::testing
