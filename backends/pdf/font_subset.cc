#include "backends/pdf/font_subset.h"

#include "backends/pdf/harfbuzz_library.h"

namespace lentar::backends::pdf {
namespace {

// An object of HarfBuzz's, destroyed with its owner.
template <typename T>
class Owned {
 public:
  Owned(T* value, void (*destroy)(T*)) : value_(value), destroy_(destroy) {}
  ~Owned() {
    if (value_ != nullptr)
      destroy_(value_);
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T* get() const { return value_; }

 private:
  T* value_;
  void (*destroy_)(T*);
};

// Tables that a PDF's TrueType font does not need: the viewer places every glyph itself.
constexpr const char* kDroppedTables[] = {"GSUB", "GPOS", "GDEF", "kern", "DSIG", "gasp",
                                          "hdmx", "VDMX", "LTSH", "PCLT", "JSTF"};

}  // namespace

std::string SubsetFace(std::string_view data, int index, const std::vector<std::uint16_t>& glyphs,
                       const std::vector<char32_t>& characters) {
  const HarfbuzzFunctions* library = Harfbuzz();
  if (library == nullptr)
    return {};
  const HarfbuzzFunctions& hb = *library;
  // The blob reads `data` where it lies, which outlives it.
  Owned<hb_blob_t> file(hb.hb_blob_create(data.data(), static_cast<unsigned>(data.size()),
                                          HB_MEMORY_MODE_READONLY, nullptr, nullptr),
                        hb.hb_blob_destroy);
  Owned<hb_face_t> face(hb.hb_face_create(file.get(), static_cast<unsigned>(index)),
                        hb.hb_face_destroy);
  Owned<hb_subset_input_t> input(hb.hb_subset_input_create_or_fail(), hb.hb_subset_input_destroy);
  if (input.get() == nullptr)
    return {};
  hb_set_t* glyph_set = hb.hb_subset_input_glyph_set(input.get());
  hb.hb_set_add(glyph_set, 0);
  for (const std::uint16_t glyph : glyphs)
    hb.hb_set_add(glyph_set, glyph);
  hb_set_t* unicodes = hb.hb_subset_input_unicode_set(input.get());
  for (const char32_t c : characters)
    hb.hb_set_add(unicodes, c);
  // No glyphs reached by substitutions: the pages print glyphs, not text to shape.
  hb.hb_set_clear(hb.hb_subset_input_set(input.get(), HB_SUBSET_SETS_LAYOUT_FEATURE_TAG));
  hb_set_t* dropped = hb.hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (const char* tag : kDroppedTables)
    hb.hb_set_add(dropped, hb.hb_tag_from_string(tag, 4));
  // Glyphs keep their numbers, which the pages print them by; the missing glyph keeps its
  // outline, the box that a character the face lacks prints as.
  hb.hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS |
                                                HB_SUBSET_FLAGS_NO_HINTING |
                                                HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
  Owned<hb_face_t> subset(hb.hb_subset_or_fail(face.get(), input.get()), hb.hb_face_destroy);
  if (subset.get() == nullptr)
    return {};
  Owned<hb_blob_t> result(hb.hb_face_reference_blob(subset.get()), hb.hb_blob_destroy);
  unsigned length = 0;
  const char* bytes = hb.hb_blob_get_data(result.get(), &length);
  return std::string(bytes, length);
}

}  // namespace lentar::backends::pdf
