#include "backends/pdf/pdf_font_objects.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "backends/common/cp1250_unicode.h"
#include "backends/pdf/font_subset.h"
#include "backends/pdf/pdf_syntax.h"
#include "platform/printer.h"

namespace lentar::backends::pdf {
namespace {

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

// The character collection of a CID font or CMap, of Adobe's `ordering`.
void WriteSystemInfo(PdfSyntax& out, std::string_view ordering) {
  out.Name("CIDSystemInfo").BeginDictionary().Name("Registry").Text("Adobe");
  out.Name("Ordering").Text(ordering).Name("Supplement").Integer(0).EndDictionary();
}

std::string ToUnicodeMap(const std::map<std::uint16_t, char32_t>& glyphs) {
  std::string map;
  PdfSyntax out(map);
  out.Name("CIDInit").Name("ProcSet").Operator("findresource").Operator("begin").NewLine();
  out.Integer(12).Operator("dict").Operator("begin").NewLine();
  out.Operator("begincmap").NewLine();
  WriteSystemInfo(out, "UCS");
  out.Operator("def").NewLine();
  out.Name("CMapName").Name("Adobe-Identity-UCS").Operator("def").NewLine();
  out.Name("CMapType").Integer(2).Operator("def").NewLine();
  out.Integer(1).Operator("begincodespacerange").NewLine();
  out.HexString(0, kGlyphCodeBytes).HexString(0xFFFF, kGlyphCodeBytes).NewLine();
  out.Operator("endcodespacerange").NewLine();
  // At most 100 entries to a block.
  auto glyph = glyphs.begin();
  while (glyph != glyphs.end()) {
    const std::size_t count =
        std::min<std::size_t>(100, static_cast<std::size_t>(std::distance(glyph, glyphs.end())));
    out.Integer(static_cast<std::int64_t>(count)).Operator("beginbfchar").NewLine();
    for (std::size_t i = 0; i < count; ++i, ++glyph) {
      out.HexString(glyph->first, kGlyphCodeBytes);
      // One UTF-16 unit: every character of code page 1250 is one.
      out.HexString(static_cast<std::uint32_t>(glyph->second), 2).NewLine();
    }
    out.Operator("endbfchar").NewLine();
  }
  out.Operator("endcmap").NewLine();
  out.Operator("CMapName").Operator("currentdict").Name("CMap").Operator("defineresource");
  out.Operator("pop").NewLine();
  out.Operator("end").NewLine().Operator("end").NewLine();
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

  file.WriteObject(face.object(), [&](PdfSyntax& font) {
    font.BeginDictionary().Name("Type").Name("Font").Name("Subtype").Name("Type0");
    font.Name("BaseFont").Name(name).Name("Encoding").Name("Identity-H");
    font.Name("DescendantFonts").BeginArray().Reference(descendant).EndArray();
    font.Name("ToUnicode").Reference(to_unicode).EndDictionary();
  });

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
  file.WriteObject(descendant, [&](PdfSyntax& font) {
    font.BeginDictionary().Name("Type").Name("Font").Name("Subtype").Name("CIDFontType2");
    font.Name("BaseFont").Name(name);
    WriteSystemInfo(font, "Identity");
    font.Name("FontDescriptor").Reference(descriptor);
    font.Name("CIDToGIDMap").Name("Identity");
    font.Name("DW").Integer(default_width).Name("W").BeginArray();
    for (const auto& [glyph, width] : widths) {
      // Each glyph's entry ends with a space.
      if (width != default_width)
        font.Integer(glyph).BeginArray().Integer(width).EndArray().Space();
    }
    font.EndArray().EndDictionary();
  });

  // Fixed pitch, and the characters of the standard Latin set; italic where it is.
  const int flags = 1 | 32 | (face.italic() ? 64 : 0);
  file.WriteObject(descriptor, [&](PdfSyntax& font) {
    font.BeginDictionary().Name("Type").Name("FontDescriptor");
    font.Name("FontName").Name(name).Name("Flags").Integer(flags);
    font.Name("FontBBox").BeginArray();
    for (const double edge : face.bounding_box())
      font.Number(edge * per_unit, 0);
    font.EndArray();
    font.Name("ItalicAngle").Number(face.location().slant != 0 ? -11 : face.italic_angle(), 2);
    font.Name("Ascent").Number(face.ascender() * per_unit, 0);
    font.Name("Descent").Number(face.descender() * per_unit, 0);
    font.Name("CapHeight").Number(face.cap_height() * per_unit, 0);
    font.Name("StemV").Integer(80);
    font.Name("FontFile2").Reference(font_program).EndDictionary();
  });

  std::string length;
  PdfSyntax(length).Name("Length1").Integer(static_cast<std::int64_t>(font_file.size()));
  file.WriteStream(font_program, length, font_file);
  file.WriteStream(to_unicode, "", ToUnicodeMap(glyphs));
}

}  // namespace lentar::backends::pdf
