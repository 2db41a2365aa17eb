#include "backends/pdf/pdf_file.h"

#include <stdexcept>

#include "backends/pdf/pdf_syntax.h"

namespace lentar::backends::pdf {
namespace {

// What is gathered before the sink gets it: large blocks keep its calls few.
constexpr std::size_t kBlockSize = 256 * 1024;

}  // namespace

PdfFile::PdfFile(platform::DocumentSink& sink, Deflater& deflater)
    : sink_(sink), deflater_(deflater) {
  buffer_.reserve(kBlockSize + 64 * 1024);
  // The second line's bytes above 127 tell tools that the file is binary.
  buffer_ += "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
}

int PdfFile::Reserve() {
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size());
}

PdfSyntax PdfFile::StartObject(int number) {
  offsets_.at(static_cast<std::size_t>(number) - 1) = flushed_ + buffer_.size();
  PdfSyntax out(buffer_);
  out.Integer(number).Integer(0).Operator("obj").NewLine();
  return out;
}

void PdfFile::EndObject() {
  PdfSyntax(buffer_).NewLine().Operator("endobj").NewLine();
  if (buffer_.size() >= kBlockSize)
    Flush();
}

void PdfFile::WriteStream(int number, std::string_view dictionary, std::string_view data) {
  WriteCompressedStream(number, dictionary, deflater_.Compress(data));
}

void PdfFile::WriteCompressedStream(int number, std::string_view dictionary,
                                    std::string_view compressed) {
  PdfSyntax out = StartObject(number);
  out.BeginDictionary().Name("Length").Integer(static_cast<std::int64_t>(compressed.size()));
  out.Name("Filter").Name("FlateDecode").Tokens(dictionary).EndDictionary();
  out.Operator("stream").NewLine();
  if (buffer_.size() + compressed.size() > kBlockSize) {
    Flush();
    if (compressed.size() >= kBlockSize) {
      sink_.Write(reinterpret_cast<const unsigned char*>(compressed.data()), compressed.size());
      flushed_ += compressed.size();
    } else {
      buffer_ += compressed;
    }
  } else {
    buffer_ += compressed;
  }
  out.NewLine().Operator("endstream").NewLine().Operator("endobj").NewLine();
}

void PdfFile::Finish(int catalog, int info) {
  const int xref = Reserve();
  const std::uint64_t xref_offset = flushed_ + buffer_.size();
  offsets_.back() = xref_offset;
  // Entries of 1 + 5 bytes: type 1 and the offset, big-endian; the generation is 0.
  std::string entries(6, '\0');  // object 0, free
  entries.reserve((offsets_.size() + 1) * 6);
  for (const std::uint64_t offset : offsets_) {
    if (offset == 0)
      throw std::logic_error("a reserved PDF object was not written");
    entries += '\x01';
    for (int shift = 32; shift >= 0; shift -= 8)
      entries += static_cast<char>((offset >> shift) & 0xFF);
  }
  std::string dictionary;
  PdfSyntax trailer(dictionary);
  trailer.Name("Type").Name("XRef");
  trailer.Name("W").BeginArray().Integer(1).Integer(5).Integer(0).EndArray();
  trailer.Name("Size").Integer(xref + 1);
  trailer.Name("Root").Reference(catalog).Name("Info").Reference(info);
  WriteStream(xref, dictionary, entries);
  PdfSyntax end(buffer_);
  end.Operator("startxref").NewLine();
  end.Integer(static_cast<std::int64_t>(xref_offset)).NewLine();
  buffer_ += "%%EOF\n";
  Flush();
}

void PdfFile::Flush() {
  if (buffer_.empty())
    return;
  sink_.Write(reinterpret_cast<const unsigned char*>(buffer_.data()), buffer_.size());
  flushed_ += buffer_.size();
  buffer_.clear();
}

}  // namespace lentar::backends::pdf
