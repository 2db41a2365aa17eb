#include "backends/pdf/pdf_font_objects.h"

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "backends/common/cp1250_unicode.h"
#include "backends/pdf/font_subset.h"
#include "backends/pdf/pdf_number.h"
#include "platform/printer.h"

namespace lentar::backends::pdf {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendHex4(std::string& out, unsigned value) {
  out += '<';
  for (int shift = 12; shift >= 0; shift -= 4)
    out += kHex[(value >> shift) & 0xF];
  out += '>';
}

void AppendReference(std::string& out, int object) {
  AppendInteger(out, object);
  out += " 0 R";
}

// The face's file whole, where no subset can be made of it.
std::string WholeFile(const FaceLocation& location) {
  std::ifstream in(location.file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Six capital letters that name the subset, from the glyphs in it, as PDF subsets are named.
std::string SubsetTag(const std::map<std::uint16_t, char32_t>& glyphs, const std::string& name) {
  std::uint64_t hash = 14695981039346656037u;
  const auto mix = [&](std::uint64_t value) { hash = (hash ^ value) * 1099511628211u; };
  for (const char c : name)
    mix(static_cast<unsigned char>(c));
  for (const auto& [glyph, character] : glyphs)
    mix(glyph);
  std::string tag;
  for (int i = 0; i < 6; ++i) {
    tag += static_cast<char>('A' + hash % 26);
    hash /= 26;
  }
  return tag;
}

std::string ToUnicodeMap(const std::map<std::uint16_t, char32_t>& glyphs) {
  std::string map =
      "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
      "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
  // At most 100 entries to a block.
  auto glyph = glyphs.begin();
  while (glyph != glyphs.end()) {
    const std::size_t count =
        std::min<std::size_t>(100, static_cast<std::size_t>(std::distance(glyph, glyphs.end())));
    AppendInteger(map, static_cast<std::int64_t>(count));
    map += " beginbfchar\n";
    for (std::size_t i = 0; i < count; ++i, ++glyph) {
      AppendHex4(map, glyph->first);
      AppendHex4(map, static_cast<unsigned>(glyph->second));
      map += '\n';
    }
    map += "endbfchar\n";
  }
  map += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
  return map;
}

}  // namespace

void WriteFontObjects(PdfFile& file, const PdfFace& face) {
  // The glyphs used, each with the first character that prints it: the blank's glyph is
  // the blank's, not the no-break space's.
  std::map<std::uint16_t, char32_t> glyphs;
  std::map<std::uint16_t, int> widths;
  std::vector<char32_t> characters;
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    if (!face.used()[byte])
      continue;
    const std::uint16_t glyph = face.Glyph(byte);
    widths.emplace(glyph, face.PdfWidth(byte));
    const char32_t character = common::UnicodeOfCp1250(byte);
    if (glyph != 0 && character != 0xFFFD) {
      glyphs.emplace(glyph, character);
      characters.push_back(character);
    }
  }
  std::vector<std::uint16_t> glyph_list;
  for (const auto& [glyph, width] : widths)
    glyph_list.push_back(glyph);
  std::string font_file = SubsetFace(face.location(), glyph_list, characters);
  const bool subset = !font_file.empty();
  // A face of a collection (index above 0) is no font program by itself: it is embedded
  // only as a subset. A file that went away is no font at all.
  if (!subset && face.location().index == 0)
    font_file = WholeFile(face.location());
  if (font_file.empty()) {
    throw platform::PrinterError("cannot embed the font " + face.postscript_name() + " of " +
                                 face.location().file);
  }

  const std::string name =
      (subset ? SubsetTag(glyphs, face.postscript_name()) + "+" : "") + face.postscript_name();
  const int descendant = file.Reserve();
  const int descriptor = file.Reserve();
  const int font_program = file.Reserve();
  const int to_unicode = file.Reserve();
  const double per_unit = 1000.0 / face.units_per_em();

  std::string body =
      "<</Type/Font/Subtype/Type0/BaseFont/" + name + "/Encoding/Identity-H/DescendantFonts[";
  AppendReference(body, descendant);
  body += "]/ToUnicode ";
  AppendReference(body, to_unicode);
  body += ">>";
  file.WriteObject(face.object(), body);

  // The width most glyphs have is the default; the others are listed.
  std::map<int, int> counts;
  for (const auto& [glyph, width] : widths)
    ++counts[width];
  int default_width = 0;
  int most = 0;
  for (const auto& [width, count] : counts) {
    if (count > most) {
      most = count;
      default_width = width;
    }
  }
  body = "<</Type/Font/Subtype/CIDFontType2/BaseFont/" + name +
         "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ";
  AppendReference(body, descriptor);
  body += "/CIDToGIDMap/Identity/DW ";
  AppendInteger(body, default_width);
  body += "/W[";
  for (const auto& [glyph, width] : widths) {
    if (width == default_width)
      continue;
    AppendInteger(body, glyph);
    body += '[';
    AppendInteger(body, width);
    body += "] ";
  }
  body += "]>>";
  file.WriteObject(descendant, body);

  // Fixed pitch, and the characters of the standard Latin set; italic where it is.
  const int flags = 1 | 32 | (face.italic() ? 64 : 0);
  body = "<</Type/FontDescriptor/FontName/" + name + "/Flags ";
  AppendInteger(body, flags);
  body += "/FontBBox[";
  for (std::size_t i = 0; i < 4; ++i) {
    if (i > 0)
      body += ' ';
    AppendNumber(body, face.bounding_box()[i] * per_unit, 0);
  }
  body += "]/ItalicAngle ";
  AppendNumber(body, face.location().slant != 0 ? -11 : face.italic_angle(), 2);
  body += "/Ascent ";
  AppendNumber(body, face.ascender() * per_unit, 0);
  body += "/Descent ";
  AppendNumber(body, face.descender() * per_unit, 0);
  body += "/CapHeight ";
  AppendNumber(body, face.cap_height() * per_unit, 0);
  body += "/StemV 80/FontFile2 ";
  AppendReference(body, font_program);
  body += ">>";
  file.WriteObject(descriptor, body);

  std::string length = "/Length1 ";
  AppendInteger(length, static_cast<std::int64_t>(font_file.size()));
  file.WriteStream(font_program, length, font_file);
  file.WriteStream(to_unicode, "", ToUnicodeMap(glyphs));
}

}  // namespace lentar::backends::pdf
