#include <libintl.h>

#include <locale.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "system/executable_path.h"
#include "system/user_catalogue.h"

namespace lentar::system {
namespace {

constexpr char kDomain[] = "lentar";

// Whether `directory` holds a catalogue of the domain for some language, as
// DIRECTORY/LANGUAGE/LC_MESSAGES/lentar.mo.
bool HoldsCatalogues(const std::string& directory) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
       entry.increment(error)) {
    if (std::filesystem::is_regular_file(
            entry->path() / "LC_MESSAGES" / (std::string(kDomain) + ".mo"), error))
      return true;
  }
  return false;
}

// gettext's catalogue, looked up in the messages' category of the user's locale alone:
// the process keeps the C locale, so that the system's own texts in the reasons of failures
// (strerror's) stay those of the C locale, whole, which the agent's texts keep after their
// own words.
class GettextCatalogue final : public platform::Catalogue {
 public:
  GettextCatalogue() : messages_(::newlocale(LC_MESSAGES_MASK, "", nullptr)) {
    const std::vector<std::string> places{DirectoryOf(ExecutablePath()) + "locale",
                                          LENTAR_BUILD_LOCALE_DIR, LENTAR_INSTALLED_LOCALE_DIR};
    for (const std::string& place : places) {
      if (!place.empty() && place.front() == '/' && HoldsCatalogues(place)) {
        ::bindtextdomain(kDomain, place.c_str());
        break;
      }
    }
    // The texts are UTF-8, whatever the character type of the locale (which stays C's).
    ::bind_textdomain_codeset(kDomain, "UTF-8");
  }
  ~GettextCatalogue() override {
    if (messages_ != nullptr)
      ::freelocale(messages_);
  }
  GettextCatalogue(const GettextCatalogue&) = delete;
  GettextCatalogue& operator=(const GettextCatalogue&) = delete;

  std::optional<std::string> Translation(const char* english) const override {
    const char* text = InUsersLanguage([&] { return ::dgettext(kDomain, english); });
    if (text == nullptr || text == english)
      return std::nullopt;
    return text;
  }

  std::optional<std::string> PluralTranslation(const char* singular, const char* plural,
                                               std::uint64_t count) const override {
    const char* text =
        InUsersLanguage([&] { return ::dngettext(kDomain, singular, plural, count); });
    if (text == nullptr || text == singular || text == plural)
      return std::nullopt;
    return text;
  }

 private:
  // What `lookup` gives in the user's locale; null where the system lacks that locale.
  template <typename Lookup>
  const char* InUsersLanguage(Lookup lookup) const {
    if (messages_ == nullptr)
      return nullptr;
    const locale_t previous = ::uselocale(messages_);
    const char* text = lookup();
    ::uselocale(previous);
    return text;
  }

  // The C locale with the messages' category of the user's; null where the system lacks
  // that locale, which gives no translations, as gettext gives none.
  locale_t messages_;
};

}  // namespace

const platform::Catalogue& UserCatalogue() {
  static const GettextCatalogue catalogue;
  return catalogue;
}

}  // namespace lentar::system
