/*
 * Stores face metrics as text: a fixed first line, then one line of tab-separated fields for each
 * face. Entries reads the file once, on first use, into a list that Find searches and Keep
 * changes; Keep then writes the whole list back through the CacheDirectory. The order of the
 * fields is laid down twice, in Entries for reading and in Keep for writing, and the two must
 * change together.
 */
#include "backends/pdf/face_cache.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "backends/pdf/cache_lines.h"

namespace lentar::backends::pdf {
namespace {

constexpr char kName[] = "faces";
// A file that starts otherwise counts as empty, so a change in the layout of the lines needs
// another text here.
constexpr char kMagic[] = "lentar face cache 1\n";
// A face is a few kilobytes of numbers.
constexpr std::size_t kMaxSize = 1 << 20;

// Reads the numbers and words of one line, each followed by a tab or the line's end.
class Fields {
 public:
  explicit Fields(std::string_view line) : rest_(line) {}

  bool Word(std::string& word) {
    std::string_view field;
    if (!Next(field) || field.empty())
      return false;
    word.assign(field);
    return true;
  }
  template <typename Value>
  bool Numbers(Value* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      std::string_view field;
      if (!Next(field) || !ParseNumber(field, values[i]))
        return false;
    }
    return true;
  }
  template <typename Value>
  bool Number(Value& value) {
    return Numbers(&value, 1);
  }
  bool AtEnd() const { return done_; }

 private:
  // A line of a, tab, b gives a, then b; the field with no tab after it sets done_. A line that
  // ends in a tab therefore still has one empty field to give.
  bool Next(std::string_view& field) {
    if (done_)
      return false;
    const std::size_t tab = rest_.find('\t');
    field = rest_.substr(0, tab);
    if (tab == std::string_view::npos)
      done_ = true;
    else
      rest_.remove_prefix(tab + 1);
    return true;
  }

  std::string_view rest_;
  bool done_ = false;
};

template <typename Number>
void Append(std::string& out, Number value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
  out += '\t';
}

}  // namespace

std::vector<FaceCache::Entry>& FaceCache::Entries() {
  if (loaded_)
    return entries_;
  // Set before reading, so that a missing or unreadable file is not tried again.
  loaded_ = true;
  std::string contents;
  if (!directory_.Read(kName, contents, kMaxSize) || !contents.starts_with(kMagic))
    return entries_;
  std::string_view text(contents);
  // sizeof counts the closing NUL: 21 - 1 = 20 characters are taken off.
  text.remove_prefix(sizeof kMagic - 1);
  // A last line cut short is left out.
  for (std::string_view line; TakeLine(text, line);) {
    Fields fields(line);
    Entry entry;
    FaceMetrics& m = entry.metrics;
    FileStamp& s = entry.stamp;
    int italic = 0;
    // The fields are taken from left to right up to the first that fails; AtEnd then refuses a
    // line with fields left over.
    const bool read = fields.Word(entry.file) && fields.Number(entry.index) &&
                      fields.Number(s.device) && fields.Number(s.inode) && fields.Number(s.size) &&
                      fields.Number(s.seconds) && fields.Number(s.nanoseconds) &&
                      fields.Word(m.postscript_name) && fields.Number(italic) &&
                      fields.Number(m.units_per_em) && fields.Number(m.ascender) &&
                      fields.Number(m.descender) && fields.Number(m.underline_position) &&
                      fields.Number(m.underline_thickness) && fields.Number(m.cap_height) &&
                      fields.Number(m.italic_angle) && fields.Numbers(m.bounding_box.data(), 4) &&
                      fields.Numbers(m.glyphs.data(), m.glyphs.size()) &&
                      fields.Numbers(m.advances.data(), m.advances.size()) && fields.AtEnd();
    // A damaged file is no cache: the faces are read again.
    if (!read || (italic != 0 && italic != 1) || m.units_per_em <= 0) {
      // The faces of the lines before go as well, and the next Keep writes a file without them.
      entries_.clear();
      return entries_;
    }
    m.italic = italic != 0;
    entries_.push_back(std::move(entry));
  }
  return entries_;
}

std::optional<FaceMetrics> FaceCache::Find(const std::string& file, int index,
                                           const FileStamp& stamp) {
  for (const Entry& entry : Entries()) {
    if (entry.file == file && entry.index == index && entry.stamp == stamp)
      return entry.metrics;
  }
  return std::nullopt;
}

void FaceCache::Keep(const std::string& file, int index, const FileStamp& stamp,
                     const FaceMetrics& metrics) {
  // A file name with a tab or a line's end cannot be kept in the file's lines.
  if (!Printable(file))
    return;
  // Loaded before the change, or writing would lose the faces already in the file.
  std::vector<Entry>& entries = Entries();
  std::erase_if(entries, [&](const Entry& e) { return e.file == file && e.index == index; });
  entries.push_back({file, index, stamp, metrics});
  // The oldest are at the front: with 33 entries and a limit of 32, the first one goes.
  if (entries.size() > kMaxFaces)
    entries.erase(entries.begin(), entries.end() - kMaxFaces);
  std::string text = kMagic;
  for (const Entry& e : entries) {
    const FaceMetrics& m = e.metrics;
    text += e.file + '\t';
    Append(text, e.index);
    for (const auto value : {e.stamp.device, e.stamp.inode})
      Append(text, value);
    // Apart from the list above because a braced list in a for loop needs a single type: these
    // values are signed, those unsigned.
    for (const auto value : {e.stamp.size, e.stamp.seconds, e.stamp.nanoseconds})
      Append(text, value);
    text += m.postscript_name + '\t';
    for (const int value : {m.italic ? 1 : 0, m.units_per_em, m.ascender, m.descender,
                            m.underline_position, m.underline_thickness, m.cap_height})
      Append(text, value);
    Append(text, m.italic_angle);
    for (const int value : m.bounding_box)
      Append(text, value);
    for (const std::uint16_t glyph : m.glyphs)
      Append(text, glyph);
    for (const std::int32_t advance : m.advances)
      Append(text, advance);
    // Each field was followed by a tab; the last tab becomes the line's end, without which
    // TakeLine would not find the line.
    text.back() = '\n';
  }
  directory_.Write(kName, text);
}

}  // namespace lentar::backends::pdf
