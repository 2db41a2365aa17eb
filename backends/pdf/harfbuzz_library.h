// HarfBuzz's subsetter, loaded when a subset is not in the subset cache: a job whose subsets
// are known already does not load it (nor GLib, graphite2, PCRE2 and the rest it needs).
#pragma once

#include <hb-subset.h>
#include <hb.h>

#include "system/library_functions.h"

namespace lentar::backends::pdf {

// Every function of HarfBuzz the PDF printer calls.
#define LENTAR_HARFBUZZ_FUNCTIONS(F) \
  F(hb_blob_create)                  \
  F(hb_blob_destroy)                 \
  F(hb_blob_get_data)                \
  F(hb_face_create)                  \
  F(hb_face_destroy)                 \
  F(hb_face_reference_blob)          \
  F(hb_set_add)                      \
  F(hb_set_clear)                    \
  F(hb_subset_input_create_or_fail)  \
  F(hb_subset_input_destroy)         \
  F(hb_subset_input_glyph_set)       \
  F(hb_subset_input_set)             \
  F(hb_subset_input_set_flags)       \
  F(hb_subset_input_unicode_set)     \
  F(hb_subset_or_fail)               \
  F(hb_tag_from_string)

struct HarfbuzzFunctions {
  LENTAR_HARFBUZZ_FUNCTIONS(LENTAR_FUNCTION_POINTER)
  void Resolve(system::FunctionResolver& resolve) {
    LENTAR_HARFBUZZ_FUNCTIONS(LENTAR_RESOLVE_FUNCTION)
  }
};

// libharfbuzz-subset (and libharfbuzz with it), loaded on the first call; null when it
// cannot be loaded or lacks a function, and then no subset can be made.
const HarfbuzzFunctions* Harfbuzz();

}  // namespace lentar::backends::pdf
