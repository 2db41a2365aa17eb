// A message catalogue in the binary form that msgfmt writes (a .mo file), read without
// gettext: the agent's catalogue on Windows, where the system has no gettext.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/catalogue.h"
#include "system/plural_rule.h"

namespace lentar::system {

class MoCatalogue final : public platform::Catalogue {
 public:
  // The catalogue in `bytes`, of either byte order. Bytes that are no catalogue, or a
  // catalogue whose tables lie outside them, give one without translations; a text whose
  // translation is empty has none, as msgfmt leaves an untranslated one.
  explicit MoCatalogue(std::string_view bytes);

  std::optional<std::string> Translation(const char* english) const override;
  // The form that the catalogue's Plural-Forms rule (English's without one) gives for
  // `count`.
  std::optional<std::string> PluralTranslation(const char* singular, const char* plural,
                                               std::uint64_t count) const override;

 private:
  // The translations by their original: "singular" for a text, "singular\0plural" for one
  // with plural forms, whose translation is its forms separated by NULs.
  std::map<std::string, std::string, std::less<>> translations_;
  PluralRule plural_rule_;
};

}  // namespace lentar::system
