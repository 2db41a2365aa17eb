/*
 * Reads the whole catalogue once, in the constructor, into a map from original to translation, and
 * answers lookups from that map. Words checks offsets against the bytes and undoes their byte
 * order, so that the constructor can follow the offsets the catalogue itself gives. The entry with
 * an empty original is not kept as a text: its Plural-Forms line sets the rule by which
 * PluralTranslation picks among the forms that FormOf splits. The map holds copies, so the bytes
 * need not outlive the constructor.
 */
#include "system/mo_catalogue.h"

#include <algorithm>
#include <cstdint>

namespace lentar::system {
namespace {

constexpr std::uint32_t kMagic = 0x950412DE;
constexpr std::size_t kHeaderSize = 28;

// The 32-bit words of a catalogue, in the byte order its magic number shows.
class Words {
 public:
  explicit Words(std::string_view bytes) : bytes_(bytes) {
    // Read checks no bounds, so the magic number is looked at only once enough bytes are there.
    if (bytes_.size() < kHeaderSize)
      return;
    if (Read(0, false) == kMagic)
      valid_ = true;
    else if (Read(0, true) == kMagic)
      valid_ = swapped_ = true;
  }

  bool valid() const { return valid_; }
  // The word at `offset`; nullopt past the end.
  std::optional<std::uint32_t> At(std::size_t offset) const {
    // Subtracting after the first test cannot wrap, as offset + 4 could.
    if (offset > bytes_.size() || bytes_.size() - offset < 4)
      return std::nullopt;
    return Read(offset, swapped_);
  }
  // The string of table entry `entry` (its length, then its offset); nullopt when it lies
  // outside the bytes.
  std::optional<std::string_view> String(std::size_t entry) const {
    const auto length = At(entry);
    const auto offset = At(entry + 4);
    if (!length || !offset || *offset > bytes_.size() || bytes_.size() - *offset < *length)
      return std::nullopt;
    return bytes_.substr(*offset, *length);
  }

 private:
  std::uint32_t Read(std::size_t offset, bool swapped) const {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = static_cast<std::uint8_t>(bytes_[offset + static_cast<std::size_t>(i)]);
      // The first byte is the lowest, or the highest when swapped: DE 12 04 95 gives 0x950412DE
      // unswapped.
      word |= std::uint32_t{byte} << (8 * (swapped ? 3 - i : i));
    }
    return word;
  }

  std::string_view bytes_;
  bool valid_ = false;
  bool swapped_ = false;
};

// The `index`-th of the NUL-separated forms of `forms`; nullopt when there are fewer.
std::optional<std::string> FormOf(std::string_view forms, std::uint64_t index) {
  for (std::uint64_t i = 0; i < index; ++i) {
    const auto end = forms.find('\0');
    if (end == std::string_view::npos)
      return std::nullopt;
    forms.remove_prefix(end + 1);
  }
  // The last form has no NUL after it: find then gives npos, and substr takes all that is left.
  std::string form(forms.substr(0, forms.find('\0')));
  if (form.empty())
    return std::nullopt;
  return form;
}

}  // namespace

MoCatalogue::MoCatalogue(std::string_view bytes) {
  const Words words(bytes);
  if (!words.valid())
    return;
  const auto count = words.At(8);
  const auto originals = words.At(12);
  const auto translations = words.At(16);
  if (!count || !originals || !translations)
    return;
  for (std::uint32_t i = 0; i < *count; ++i) {
    // Table entries are eight bytes each: with the originals at 28, entry 2 is at 44.
    const auto original = words.String(*originals + std::size_t{i} * 8);
    const auto translation = words.String(*translations + std::size_t{i} * 8);
    if (!original || !translation) {
      translations_.clear();
      return;
    }
    if (original->empty()) {
      // The header, with the language's rule of plural forms.
      for (std::string_view rest = *translation; !rest.empty();) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        // The last line may lack its newline; min keeps the removal within the text.
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
        if (line.starts_with("Plural-Forms:")) {
          if (auto rule = PluralRule::Parse(line))
            plural_rule_ = std::move(*rule);
        }
      }
      continue;
    }
    // The copies keep the NULs inside a plural entry, and the first of two equal originals stays.
    translations_.emplace(*original, *translation);
  }
}

std::optional<std::string> MoCatalogue::Translation(const char* english) const {
  const auto found = translations_.find(std::string_view(english));
  if (found == translations_.end())
    return std::nullopt;
  return FormOf(found->second, 0);
}

std::optional<std::string> MoCatalogue::PluralTranslation(const char* singular, const char* plural,
                                                          std::uint64_t count) const {
  std::string key(singular);
  // Added as a character, since a literal "\0" would append nothing.
  key += '\0';
  key += plural;
  const auto found = translations_.find(key);
  if (found == translations_.end())
    return std::nullopt;
  return FormOf(found->second, plural_rule_.FormFor(count));
}

}  // namespace lentar::system
