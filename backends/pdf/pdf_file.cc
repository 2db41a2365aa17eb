#include "backends/pdf/pdf_file.h"

#include <stdexcept>

#include "backends/pdf/pdf_number.h"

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

void PdfFile::StartObject(int number) {
  offsets_.at(static_cast<std::size_t>(number) - 1) = flushed_ + buffer_.size();
  AppendInteger(buffer_, number);
  buffer_ += " 0 obj\n";
}

void PdfFile::WriteObject(int number, std::string_view body) {
  StartObject(number);
  buffer_ += body;
  buffer_ += "\nendobj\n";
  if (buffer_.size() >= kBlockSize)
    Flush();
}

void PdfFile::WriteStream(int number, std::string_view dictionary, std::string_view data) {
  WriteCompressedStream(number, dictionary, deflater_.Compress(data));
}

void PdfFile::WriteCompressedStream(int number, std::string_view dictionary,
                                    std::string_view compressed) {
  StartObject(number);
  buffer_ += "<</Length ";
  AppendInteger(buffer_, static_cast<std::int64_t>(compressed.size()));
  buffer_ += "/Filter/FlateDecode";
  buffer_ += dictionary;
  buffer_ += ">>stream\n";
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
  buffer_ += "\nendstream\nendobj\n";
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
  std::string dictionary = "/Type/XRef/W[1 5 0]/Size ";
  AppendInteger(dictionary, xref + 1);
  dictionary += "/Root ";
  AppendInteger(dictionary, catalog);
  dictionary += " 0 R/Info ";
  AppendInteger(dictionary, info);
  dictionary += " 0 R";
  WriteStream(xref, dictionary, entries);
  buffer_ += "startxref\n";
  AppendInteger(buffer_, static_cast<std::int64_t>(xref_offset));
  buffer_ += "\n%%EOF\n";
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
