// libfreetype, loaded when a face is not in the face cache: a job whose faces are known
// already does not load it (nor libpng and the rest it needs).
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include "system/library_functions.h"

namespace lentar::backends::pdf {

// Every function of FreeType the PDF printer calls.
#define LENTAR_FREETYPE_FUNCTIONS(F) \
  F(FT_Done_Face)                    \
  F(FT_Done_FreeType)                \
  F(FT_Get_Advance)                  \
  F(FT_Get_Char_Index)               \
  F(FT_Get_Postscript_Name)          \
  F(FT_Get_Sfnt_Table)               \
  F(FT_Init_FreeType)                \
  F(FT_Load_Sfnt_Table)              \
  F(FT_New_Memory_Face)

struct FreetypeFunctions {
  LENTAR_FREETYPE_FUNCTIONS(LENTAR_FUNCTION_POINTER)
  void Resolve(system::FunctionResolver& resolve) {
    LENTAR_FREETYPE_FUNCTIONS(LENTAR_RESOLVE_FUNCTION)
  }
};

// libfreetype, loaded on the first call; null when it cannot be loaded or lacks a function,
// and then no face can be read.
const FreetypeFunctions* Freetype();

}  // namespace lentar::backends::pdf
