// libfontconfig, loaded when a face is not in the font cache. Linked in, fontconfig and
// expat cost every job about half a millisecond of start-up, also the jobs whose faces are
// cached, which never call it.
#pragma once

#include <fontconfig/fontconfig.h>

#include "system/library_functions.h"

namespace lentar::backends::pdf {

// Every function of fontconfig the PDF printer calls.
#define LENTAR_FONTCONFIG_FUNCTIONS(F) \
  F(FcConfigGetConfigDirs)             \
  F(FcConfigGetConfigFiles)            \
  F(FcConfigGetFontDirs)               \
  F(FcConfigSubstitute)                \
  F(FcDefaultSubstitute)               \
  F(FcFontRenderPrepare)               \
  F(FcFontSetDestroy)                  \
  F(FcFontSort)                        \
  F(FcPatternAddBool)                  \
  F(FcPatternAddInteger)               \
  F(FcPatternAddString)                \
  F(FcPatternCreate)                   \
  F(FcPatternDestroy)                  \
  F(FcPatternGetBool)                  \
  F(FcPatternGetInteger)               \
  F(FcPatternGetMatrix)                \
  F(FcPatternGetString)                \
  F(FcStrListDone)                     \
  F(FcStrListNext)                     \
  F(FcWeightFromOpenType)

// The functions, with the types their declarations give them.
struct FontconfigFunctions {
  LENTAR_FONTCONFIG_FUNCTIONS(LENTAR_FUNCTION_POINTER)
  void Resolve(system::FunctionResolver& resolve) {
    LENTAR_FONTCONFIG_FUNCTIONS(LENTAR_RESOLVE_FUNCTION)
  }
};

// libfontconfig, loaded on the first call and kept until the process ends; null when it
// cannot be loaded or lacks one of the functions, and then no face can be found.
const FontconfigFunctions* Fontconfig();

}  // namespace lentar::backends::pdf
