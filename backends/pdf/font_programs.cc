#include "backends/pdf/font_programs.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "backends/pdf/cache_lines.h"
#include "backends/pdf/font_subset.h"
#include "platform/printer.h"

namespace lentar::backends::pdf {
namespace {

constexpr char kPrefix[] = "subset-";
// The largest subsets, of faces of many thousand glyphs, are a few hundred kilobytes.
constexpr std::size_t kMaxSize = 16 << 20;

// What a subset is made of, as the first line of its file.
std::string KeyOf(const PdfFace& face, const std::vector<std::uint16_t>& glyphs,
                  const std::vector<char32_t>& characters) {
  const FileStamp& s = face.stamp();
  std::string key = "lentar subset 1\t" + face.location().file;
  for (const std::int64_t value :
       {std::int64_t{face.location().index}, static_cast<std::int64_t>(s.device),
        static_cast<std::int64_t>(s.inode), s.size, s.seconds, s.nanoseconds})
    key += '\t' + std::to_string(value);
  key += "\tglyphs";
  for (const std::uint16_t glyph : glyphs)
    key += ' ' + std::to_string(glyph);
  key += "\tcharacters";
  for (const char32_t c : characters)
    key += ' ' + std::to_string(static_cast<std::uint32_t>(c));
  return key;
}

// The name of the file of the subset `key`: its hash (FNV-1a), in hexadecimal.
std::string FileNameOf(const std::string& key) {
  std::uint64_t hash = 14695981039346656037u;
  for (const char c : key)
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  char digits[17];
  const auto end = std::to_chars(digits, digits + sizeof digits, hash, 16).ptr;
  return kPrefix + std::string(digits, end);
}

// The program in `contents` of the file of `key`: its key, its length, its compressed bytes.
bool ProgramIn(std::string_view contents, const std::string& key, FontProgram& program) {
  if (!contents.starts_with(key) || contents.size() <= key.size() || contents[key.size()] != '\n')
    return false;
  contents.remove_prefix(key.size() + 1);
  std::string_view length;
  if (!TakeLine(contents, length) || !ParseNumber(length, program.length) || program.length <= 0)
    return false;
  program.compressed.assign(contents);
  program.subset = true;
  return !program.compressed.empty();
}

}  // namespace

FontProgram FontPrograms::Make(const PdfFace& face, const std::vector<std::uint16_t>& glyphs,
                               const std::vector<char32_t>& characters, PdfFile& file) {
  const std::string key = KeyOf(face, glyphs, characters);
  if (const auto known = known_.find(key); known != known_.end()) {
    used_.splice(used_.begin(), used_, std::find(used_.begin(), used_.end(), key));
    return known->second;
  }
  const auto keep = [&](const FontProgram& program) {
    known_.emplace(key, program);
    used_.push_front(key);
    if (used_.size() > kMaxSubsets) {
      known_.erase(used_.back());
      used_.pop_back();
    }
    return program;
  };
  const std::string name = FileNameOf(key);
  FontProgram program;
  if (std::string contents; key.find('\n') == std::string::npos &&
                            directory_.Read(name, contents, kMaxSize) &&
                            ProgramIn(contents, key, program)) {
    directory_.Touch(name);
    return keep(program);
  }
  const std::string& path = face.location().file;
  const std::optional<FaceFile> face_file = FaceFile::Open(path);
  // The glyphs are those of the file the face was read from.
  if (!face_file || face_file->stamp() != face.stamp())
    throw platform::PrinterError("the font file " + path + " changed while it was printed in");
  const std::string subset =
      SubsetFace(face_file->data(), face.location().index, glyphs, characters);
  // A face of a collection (index above 0) is no font program by itself: it is embedded
  // only as a subset.
  if (subset.empty() && face.location().index != 0)
    throw platform::PrinterError("cannot embed the font " + face.postscript_name() + " of " + path);
  const std::string_view data = subset.empty() ? face_file->data() : std::string_view{subset};
  program.compressed.assign(file.Compress(data));
  program.length = static_cast<std::int64_t>(data.size());
  program.subset = !subset.empty();
  if (!program.subset)
    return program;
  if (key.find('\n') == std::string::npos) {
    directory_.Write(name, key + '\n' + std::to_string(program.length) + '\n' + program.compressed);
    directory_.Prune(kPrefix, kMaxSubsets);
  }
  return keep(program);
}

}  // namespace lentar::backends::pdf
