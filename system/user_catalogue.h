// The catalogue of the agent's texts in the language of the user's desktop.
#pragma once

#include "platform/catalogue.h"

namespace lentar::system {

// The catalogue of the domain "lentar" for the user's language, set up on the first call and
// kept until the process ends; without translations where the agent has no catalogue of
// that language.
//
// On POSIX systems it is gettext's, for the language that LANGUAGE, LC_ALL, LC_MESSAGES or
// LANG names (a language whose locale the system has), read from the first of these that
// holds the agent's catalogues: the directory "locale" beside the executable, the one where
// the build made them, and the one where they are installed. The process keeps the C
// locale: numbers in files and traces stay in its form, and so do the system's texts.
//
// On Windows it is the catalogue compiled into the executable for the user's interface
// language (GetUserDefaultUILanguage).
const platform::Catalogue& UserCatalogue();

}  // namespace lentar::system
