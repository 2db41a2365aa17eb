#include "backends/pdf/pdf_font_objects.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "backends/common/cp1250_unicode.h"
#include "backends/pdf/pdf_syntax.h"

namespace lentar::backends::pdf {
namespace {

// What the document printed in a face.
struct UsedGlyphs {
  std::map<std::uint16_t, int> widths;  // of every glyph used, in thousandths of an em
  // The glyphs that print a character, each with the first character that prints it: the
  // blank's glyph is the blank's, not the no-break space's.
  std::map<std::uint16_t, char32_t> characters;
  std::vector<char32_t> printed;  // the characters of those glyphs, for the subset
  // The codes printed (the code page's bytes), in their order, with their glyphs.
  std::vector<std::pair<std::uint8_t, std::uint16_t>> codes;
};

// The objects of an embedded face besides the font dictionary.
struct FontObjects {
  int descendant = 0;  // the CIDFont
  int descriptor = 0;
  int program = 0;   // the font file
  int encoding = 0;  // the CMap from the codes to the glyphs
  int to_unicode = 0;
};

UsedGlyphs GlyphsUsed(const PdfFace& face) {
  UsedGlyphs used;
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    if (!face.used()[byte])
      continue;
    const std::uint16_t glyph = face.Glyph(byte);
    used.codes.emplace_back(byte, glyph);
    used.widths.emplace(glyph, face.PdfWidth(byte));
    const char32_t character = common::UnicodeOfCp1250(byte);
    if (glyph != 0 && character != 0xFFFD) {
      used.characters.emplace(glyph, character);
      used.printed.push_back(character);
    }
  }
  return used;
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

// The font program that embeds what the document used of `face`, and the name it goes by:
// a subset's tagged ("ABCDEF+Name").
struct NamedProgram {
  FontProgram program;
  std::string name;
};

NamedProgram ProgramOf(const PdfFace& face, const UsedGlyphs& used, FontPrograms& programs,
                       PdfFile& file) {
  std::vector<std::uint16_t> glyphs;
  for (const auto& [glyph, width] : used.widths)
    glyphs.push_back(glyph);
  NamedProgram named{programs.Make(face, glyphs, used.printed, file), face.postscript_name()};
  if (named.program.subset)
    named.name = SubsetTag(used.characters, face.postscript_name()) + "+" + named.name;
  return named;
}

// The font that the pages name: a Type 0 font whose codes are the bytes of the code page,
// one a cell, each mapped to its glyph by the CMap `objects.encoding`.
void WriteType0Font(PdfFile& file, int number, const std::string& name,
                    const FontObjects& objects) {
  file.WriteObject(number, [&](PdfSyntax& font) {
    font.BeginDictionary().Name("Type").Name("Font").Name("Subtype").Name("Type0");
    font.Name("BaseFont").Name(name).Name("Encoding").Reference(objects.encoding);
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

void WriteFontFile(PdfFile& file, int number, const FontProgram& program) {
  std::string dictionary;
  PdfSyntax(dictionary).Name("Length1").Integer(program.length);
  file.WriteCompressedStream(number, dictionary, program.compressed);
}

// A CMap program of one-byte codes, named `name`, of the character collection Adobe's
// `ordering`, whose mappings `write_mappings(PdfSyntax&)` writes; as a stream with the
// entries `dictionary`.
template <typename WriteMappings>
void WriteCMap(PdfFile& file, int number, std::string_view dictionary, std::string_view name,
               std::string_view ordering, int type, WriteMappings&& write_mappings) {
  std::string map;
  PdfSyntax out(map);
  out.Name("CIDInit").Name("ProcSet").Operator("findresource").Operator("begin").NewLine();
  out.Integer(12).Operator("dict").Operator("begin").NewLine();
  out.Operator("begincmap").NewLine();
  WriteSystemInfo(out, ordering);
  out.Operator("def").NewLine();
  out.Name("CMapName").Name(name).Operator("def").NewLine();
  out.Name("CMapType").Integer(type).Operator("def").NewLine();
  out.Integer(1).Operator("begincodespacerange").NewLine();
  out.HexString(0, 1).HexString(0xFF, 1).NewLine();
  out.Operator("endcodespacerange").NewLine();
  write_mappings(out);
  out.Operator("endcmap").NewLine();
  out.Operator("CMapName").Operator("currentdict").Name("CMap").Operator("defineresource");
  out.Operator("pop").NewLine();
  out.Operator("end").NewLine().Operator("end").NewLine();
  file.WriteStream(number, dictionary, map);
}

// `entries` in blocks of at most 100, as CMaps have them: "N begin<kind>", the entries
// each written by `write(PdfSyntax&, const Entry&)` on a line, "end<kind>".
template <typename Entry, typename Write>
void WriteBlocks(PdfSyntax& out, std::string_view kind, const std::vector<Entry>& entries,
                 Write&& write) {
  for (std::size_t first = 0; first < entries.size(); first += 100) {
    const std::size_t count = std::min<std::size_t>(100, entries.size() - first);
    out.Integer(static_cast<std::int64_t>(count)).Operator("begin" + std::string(kind)).NewLine();
    for (std::size_t i = first; i < first + count; ++i) {
      write(out, entries[i]);
      out.NewLine();
    }
    out.Operator("end" + std::string(kind)).NewLine();
  }
}

// The glyphs of the codes: the CIDs of the descendant font, which are its glyph numbers.
// Codes that follow each other with glyphs that do (the letters, in most faces) are one
// range.
void WriteEncoding(PdfFile& file, int number, const std::string& name, const UsedGlyphs& used) {
  struct Range {
    std::uint8_t first, last;
    std::uint16_t glyph;  // of the first
  };
  std::vector<Range> ranges;
  for (const auto& [code, glyph] : used.codes) {
    Range* last = ranges.empty() ? nullptr : &ranges.back();
    if (last != nullptr && code == last->last + 1 && glyph == last->glyph + (code - last->first))
      last->last = code;
    else
      ranges.push_back({code, code, glyph});
  }
  std::vector<Range> singles;
  std::vector<Range> runs;
  for (const Range& range : ranges)
    (range.first == range.last ? singles : runs).push_back(range);
  std::string dictionary;
  PdfSyntax entries(dictionary);
  entries.Name("Type").Name("CMap").Name("CMapName").Name(name);
  WriteSystemInfo(entries, "Identity");
  WriteCMap(file, number, dictionary, name, "Identity", 1, [&](PdfSyntax& out) {
    WriteBlocks(out, "cidrange", runs, [](PdfSyntax& line, const Range& range) {
      line.HexString(range.first, 1).HexString(range.last, 1).Integer(range.glyph);
    });
    WriteBlocks(out, "cidchar", singles, [](PdfSyntax& line, const Range& range) {
      line.HexString(range.first, 1).Integer(range.glyph);
    });
  });
}

// The characters that the codes print, for text to be copied out of the pages: a code
// extracts as the first character that prints its glyph, none for the missing glyph.
void WriteToUnicode(PdfFile& file, int number, const UsedGlyphs& used) {
  std::vector<std::pair<std::uint8_t, char32_t>> characters;
  for (const auto& [code, glyph] : used.codes) {
    const auto character = used.characters.find(glyph);
    if (character != used.characters.end())
      characters.emplace_back(code, character->second);
  }
  WriteCMap(file, number, "", "Adobe-Identity-UCS", "UCS", 2, [&](PdfSyntax& out) {
    WriteBlocks(out, "bfchar", characters, [](PdfSyntax& line, const auto& entry) {
      // One UTF-16 unit: every character of code page 1250 is one.
      line.HexString(entry.first, 1).HexString(static_cast<std::uint32_t>(entry.second), 2);
    });
  });
}

}  // namespace

void WriteFontObjects(PdfFile& file, const PdfFace& face, FontPrograms& programs) {
  const UsedGlyphs used = GlyphsUsed(face);
  const NamedProgram program = ProgramOf(face, used, programs, file);
  FontObjects objects;
  objects.descendant = file.Reserve();
  objects.descriptor = file.Reserve();
  objects.program = file.Reserve();
  objects.encoding = file.Reserve();
  objects.to_unicode = file.Reserve();
  WriteType0Font(file, face.object(), program.name, objects);
  WriteCidFont(file, program.name, objects, used);
  WriteDescriptor(file, face, program.name, objects);
  WriteFontFile(file, objects.program, program.program);
  WriteEncoding(file, objects.encoding, program.name + "-CP1250", used);
  WriteToUnicode(file, objects.to_unicode, used);
}

}  // namespace lentar::backends::pdf
