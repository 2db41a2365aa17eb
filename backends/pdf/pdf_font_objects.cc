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

// What the document printed in a face.
struct UsedGlyphs {
  std::map<std::uint16_t, int> widths;  // of every glyph used, in thousandths of an em
  // The glyphs that print a character, each with the first character that prints it: the
  // blank's glyph is the blank's, not the no-break space's.
  std::map<std::uint16_t, char32_t> characters;
  std::vector<char32_t> printed;  // the characters of those glyphs, for the subset
};

// The objects of an embedded face besides the font dictionary.
struct FontObjects {
  int descendant = 0;  // the CIDFont
  int descriptor = 0;
  int program = 0;  // the font file
  int to_unicode = 0;
};

UsedGlyphs GlyphsUsed(const PdfFace& face) {
  UsedGlyphs used;
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    if (!face.used()[byte])
      continue;
    const std::uint16_t glyph = face.Glyph(byte);
    used.widths.emplace(glyph, face.PdfWidth(byte));
    const char32_t character = common::UnicodeOfCp1250(byte);
    if (glyph != 0 && character != 0xFFFD) {
      used.characters.emplace(glyph, character);
      used.printed.push_back(character);
    }
  }
  return used;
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

// The font program that embeds what the document used of `face`, and the name it goes by.
struct FontProgram {
  std::string data;
  std::string name;
};

// The subset of the glyphs used, its name tagged ("ABCDEF+Name"); where no subset can be
// made, the face's whole file. PrinterError when there is neither.
FontProgram ProgramOf(const PdfFace& face, const UsedGlyphs& used) {
  std::vector<std::uint16_t> glyphs;
  for (const auto& [glyph, width] : used.widths)
    glyphs.push_back(glyph);
  FontProgram program{SubsetFace(face.location(), glyphs, used.printed), face.postscript_name()};
  if (!program.data.empty()) {
    program.name = SubsetTag(used.characters, face.postscript_name()) + "+" + program.name;
    return program;
  }
  // A face of a collection (index above 0) is no font program by itself: it is embedded
  // only as a subset. A file that went away is no font at all.
  if (face.location().index == 0)
    program.data = WholeFile(face.location());
  if (program.data.empty()) {
    throw platform::PrinterError("cannot embed the font " + face.postscript_name() + " of " +
                                 face.location().file);
  }
  return program;
}

// The font that the pages name: a Type 0 font whose codes are the glyph numbers
// (Identity-H).
void WriteType0Font(PdfFile& file, int number, const std::string& name,
                    const FontObjects& objects) {
  file.WriteObject(number, [&](PdfSyntax& font) {
    font.BeginDictionary().Name("Type").Name("Font").Name("Subtype").Name("Type0");
    font.Name("BaseFont").Name(name).Name("Encoding").Name("Identity-H");
    font.Name("DescendantFonts").BeginArray().Reference(objects.descendant).EndArray();
    font.Name("ToUnicode").Reference(objects.to_unicode).EndDictionary();
  });
}

// The character collection of a CID font or CMap, of Adobe's `ordering`.
void WriteSystemInfo(PdfSyntax& out, std::string_view ordering) {
  out.Name("CIDSystemInfo").BeginDictionary().Name("Registry").Text("Adobe");
  out.Name("Ordering").Text(ordering).Name("Supplement").Integer(0).EndDictionary();
}

// The widths of `widths`' glyphs: the width that most of them have as the default, the
// others listed.
void WriteWidths(PdfSyntax& font, const std::map<std::uint16_t, int>& widths) {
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
  font.Name("DW").Integer(default_width).Name("W").BeginArray();
  for (const auto& [glyph, width] : widths) {
    // Each glyph's entry ends with a space.
    if (width != default_width)
      font.Integer(glyph).BeginArray().Integer(width).EndArray().Space();
  }
  font.EndArray();
}

// The Type 0 font's descendant: TrueType outlines whose CIDs are the glyph numbers.
void WriteCidFont(PdfFile& file, const std::string& name, const FontObjects& objects,
                  const UsedGlyphs& used) {
  file.WriteObject(objects.descendant, [&](PdfSyntax& font) {
    font.BeginDictionary().Name("Type").Name("Font").Name("Subtype").Name("CIDFontType2");
    font.Name("BaseFont").Name(name);
    WriteSystemInfo(font, "Identity");
    font.Name("FontDescriptor").Reference(objects.descriptor);
    font.Name("CIDToGIDMap").Name("Identity");
    WriteWidths(font, used.widths);
    font.EndDictionary();
  });
}

void WriteDescriptor(PdfFile& file, const PdfFace& face, const std::string& name,
                     const FontObjects& objects) {
  const double per_unit = 1000.0 / face.units_per_em();
  // Fixed pitch, and the characters of the standard Latin set; italic where it is.
  const int flags = 1 | 32 | (face.italic() ? 64 : 0);
  file.WriteObject(objects.descriptor, [&](PdfSyntax& descriptor) {
    descriptor.BeginDictionary().Name("Type").Name("FontDescriptor");
    descriptor.Name("FontName").Name(name).Name("Flags").Integer(flags);
    descriptor.Name("FontBBox").BeginArray();
    for (const double edge : face.bounding_box())
      descriptor.Number(edge * per_unit, 0);
    descriptor.EndArray();
    descriptor.Name("ItalicAngle")
        .Number(face.location().slant != 0 ? -11 : face.italic_angle(), 2);
    descriptor.Name("Ascent").Number(face.ascender() * per_unit, 0);
    descriptor.Name("Descent").Number(face.descender() * per_unit, 0);
    descriptor.Name("CapHeight").Number(face.cap_height() * per_unit, 0);
    descriptor.Name("StemV").Integer(80);
    descriptor.Name("FontFile2").Reference(objects.program).EndDictionary();
  });
}

void WriteFontFile(PdfFile& file, int number, const std::string& data) {
  std::string dictionary;
  PdfSyntax(dictionary).Name("Length1").Integer(static_cast<std::int64_t>(data.size()));
  file.WriteStream(number, dictionary, data);
}

// The characters that the glyphs print, for text to be copied out of the pages.
void WriteToUnicode(PdfFile& file, int number,
                    const std::map<std::uint16_t, char32_t>& characters) {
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
  auto glyph = characters.begin();
  while (glyph != characters.end()) {
    const std::size_t count = std::min<std::size_t>(
        100, static_cast<std::size_t>(std::distance(glyph, characters.end())));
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
  file.WriteStream(number, "", map);
}

}  // namespace

void WriteFontObjects(PdfFile& file, const PdfFace& face) {
  const UsedGlyphs used = GlyphsUsed(face);
  const FontProgram program = ProgramOf(face, used);
  FontObjects objects;
  objects.descendant = file.Reserve();
  objects.descriptor = file.Reserve();
  objects.program = file.Reserve();
  objects.to_unicode = file.Reserve();
  WriteType0Font(file, face.object(), program.name, objects);
  WriteCidFont(file, program.name, objects, used);
  WriteDescriptor(file, face, program.name, objects);
  WriteFontFile(file, objects.program, program.data);
  WriteToUnicode(file, objects.to_unicode, used.characters);
}

}  // namespace lentar::backends::pdf
