#include "backends/pdf/font_subset.h"

#include <hb-subset.h>
#include <hb.h>

namespace lentar::backends::pdf {
namespace {

template <typename T, void (*Destroy)(T*)>
struct Owned {
  explicit Owned(T* value) : get(value) {}
  ~Owned() {
    if (get != nullptr)
      Destroy(get);
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T* get;
};

using Blob = Owned<hb_blob_t, hb_blob_destroy>;
using Face = Owned<hb_face_t, hb_face_destroy>;
using Input = Owned<hb_subset_input_t, hb_subset_input_destroy>;

// Tables that a PDF's TrueType font does not need: the viewer places every glyph itself.
constexpr const char* kDroppedTables[] = {"GSUB", "GPOS", "GDEF", "kern", "DSIG", "gasp",
                                          "hdmx", "VDMX", "LTSH", "PCLT", "JSTF"};

}  // namespace

std::string SubsetFace(const FaceLocation& location, const std::vector<std::uint16_t>& glyphs,
                       const std::vector<char32_t>& characters) {
  Blob file(hb_blob_create_from_file_or_fail(location.file.c_str()));
  if (file.get == nullptr)
    return {};
  Face face(hb_face_create(file.get, static_cast<unsigned>(location.index)));
  Input input(hb_subset_input_create_or_fail());
  if (input.get == nullptr)
    return {};
  hb_set_t* glyph_set = hb_subset_input_glyph_set(input.get);
  hb_set_add(glyph_set, 0);
  for (const std::uint16_t glyph : glyphs)
    hb_set_add(glyph_set, glyph);
  hb_set_t* unicodes = hb_subset_input_unicode_set(input.get);
  for (const char32_t c : characters)
    hb_set_add(unicodes, c);
  // No glyphs reached by substitutions: the pages print glyphs, not text to shape.
  hb_set_clear(hb_subset_input_set(input.get, HB_SUBSET_SETS_LAYOUT_FEATURE_TAG));
  hb_set_t* dropped = hb_subset_input_set(input.get, HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (const char* tag : kDroppedTables)
    hb_set_add(dropped, hb_tag_from_string(tag, 4));
  // Glyphs keep their numbers, which the pages print them by; the missing glyph keeps its
  // outline, the box that a character the face lacks prints as.
  hb_subset_input_set_flags(input.get, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING |
                                           HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
  Face subset(hb_subset_or_fail(face.get, input.get));
  if (subset.get == nullptr)
    return {};
  Blob data(hb_face_reference_blob(subset.get));
  unsigned length = 0;
  const char* bytes = hb_blob_get_data(data.get, &length);
  return std::string(bytes, length);
}

}  // namespace lentar::backends::pdf
