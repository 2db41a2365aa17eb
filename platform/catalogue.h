// The agent's own texts in the user's language: the translations of its message catalogue
// for the language that the user's desktop names. The texts are written in English, which
// is what the agent shows where no catalogue of the user's language has them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lentar::platform {

class Catalogue {
 public:
  virtual ~Catalogue() = default;

  // The translation of `english` (UTF-8); nullopt where the catalogue has none.
  virtual std::optional<std::string> Translation(const char* english) const = 0;
  // The translation of the text whose English forms are `singular` (for a count of 1) and
  // `plural`, in the form that the language takes for `count`; nullopt where the catalogue
  // has none.
  virtual std::optional<std::string> PluralTranslation(const char* singular, const char* plural,
                                                       std::uint64_t count) const = 0;

  // The translation of `english`, else `english`.
  std::string Translate(const char* english) const {
    return Translation(english).value_or(english);
  }
  // The translation for `count`, else the English form for it.
  std::string TranslatePlural(const char* singular, const char* plural, std::uint64_t count) const {
    return PluralTranslation(singular, plural, count).value_or(count == 1 ? singular : plural);
  }
};

// A catalogue without translations: every text in English.
class EnglishOnly final : public Catalogue {
 public:
  std::optional<std::string> Translation(const char*) const override { return std::nullopt; }
  std::optional<std::string> PluralTranslation(const char*, const char*,
                                               std::uint64_t) const override {
    return std::nullopt;
  }
};

// The one catalogue without translations, for those who are given no other.
inline const Catalogue& NoTranslations() {
  static const EnglishOnly none;
  return none;
}

}  // namespace lentar::platform
