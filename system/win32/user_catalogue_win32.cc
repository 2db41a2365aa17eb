#include <windows.h>

#include <string>
#include <string_view>

#include "system/mo_catalogue.h"
#include "system/user_catalogue.h"

namespace lentar::system {
namespace {

// The catalogue compiled into the executable for the language `name` ("cs"), as a resource
// of that name; empty when there is none.
std::string_view CompiledCatalogue(const std::wstring& name) {
  HRSRC resource = ::FindResourceW(nullptr, name.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (resource == nullptr)
    return {};
  HGLOBAL loaded = ::LoadResource(nullptr, resource);
  const void* bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  if (bytes == nullptr)
    return {};
  // A resource stays mapped as long as the executable: the view outlives nothing.
  return {static_cast<const char*>(bytes), ::SizeofResource(nullptr, resource)};
}

// The catalogue of the user's interface language: the one of its language and region
// ("cs_CZ"), else the one of its language ("cs").
std::string_view CatalogueOfUserLanguage() {
  const LCID locale = MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT);
  wchar_t language[LOCALE_NAME_MAX_LENGTH];
  wchar_t region[LOCALE_NAME_MAX_LENGTH];
  if (::GetLocaleInfoW(locale, LOCALE_SISO639LANGNAME, language, LOCALE_NAME_MAX_LENGTH) == 0)
    return {};
  if (::GetLocaleInfoW(locale, LOCALE_SISO3166CTRYNAME, region, LOCALE_NAME_MAX_LENGTH) != 0) {
    const std::string_view found =
        CompiledCatalogue(std::wstring(language) + L"_" + std::wstring(region));
    if (!found.empty())
      return found;
  }
  return CompiledCatalogue(language);
}

}  // namespace

const platform::Catalogue& UserCatalogue() {
  static const MoCatalogue catalogue(CatalogueOfUserLanguage());
  return catalogue;
}

}  // namespace lentar::system
