/*
 * Gathers the PDF's objects in one buffer and hands it to the sink in large blocks, so a finished
 * object may still be waiting in memory. Starting an object records its file offset under its
 * reserved number, and Finish turns these offsets into the cross-reference stream. Offsets hold
 * only while the flushed count plus the buffer's length equals the bytes produced so far, so
 * whatever bypasses the buffer must be counted too.
 */
#include "backends/pdf/pdf_file.h"

#include "backends/pdf/pdf_syntax.h"

namespace lentar::backends::pdf {
namespace {

// What is gathered before the sink gets it: large blocks keep its calls few.
constexpr std::size_t kBlockSize = 256 * 1024;

}  // namespace

PdfFile::PdfFile(platform::DocumentSink& sink, system::Deflater& deflater)
    : sink_(sink), deflater_(deflater) {
  // The second line's bytes above 127 tell tools that the file is binary.
  buffer_ += "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
}

int PdfFile::Reserve() {
  return offsets_.Reserve();
}

PdfSyntax PdfFile::StartObject(int number) {
  // Taken before the header is appended, so that the offset points at the object's number.
  offsets_.Set(number, flushed_ + buffer_.size());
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
  // With 200 KiB waiting, a 100 KiB stream flushes them and is then buffered; a 300 KiB one goes
  // straight to the sink without a copy. The flush comes first in both cases, as the stream's
  // dictionary must precede its data.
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
  // Entries of a type byte (1: in use) and the offset in as many bytes as the largest
  // needs, big-endian; the generation is 0. Object 0 is the free one.
  int offset_bytes = 1;
  // The cross-reference stream starts after every other object, so its own offset is the largest:
  // 70000 (0x11170) takes 3 bytes, making entries of 4. Stopping at 8 avoids a shift by 64 bits,
  // which is undefined.
  while (offset_bytes < 8 && (xref_offset >> (8 * offset_bytes)) != 0)
    ++offset_bytes;
  const std::size_t entry_size = 1 + static_cast<std::size_t>(offset_bytes);
  PdfSyntax out = StartObject(xref);
  out.BeginDictionary().Name("Type").Name("XRef");
  out.Name("W").BeginArray().Integer(1).Integer(offset_bytes).Integer(0).EndArray();
  out.Name("Size").Integer(xref + 1);
  out.Name("Root").Reference(catalog).Name("Info").Reference(info);
  out.Name("Length").Integer(
      static_cast<std::int64_t>(static_cast<std::size_t>(xref + 1) * entry_size));
  out.EndDictionary().Operator("stream").NewLine();
  // Object 0's entry: type 0 and zeros, counted in Length by the `+ 1`.
  buffer_.append(entry_size, '\0');
  offsets_.ForEach([&](std::uint64_t offset) {
    buffer_ += '\x01';
    for (int shift = 8 * (offset_bytes - 1); shift >= 0; shift -= 8)
      buffer_ += static_cast<char>((offset >> shift) & 0xFF);
    if (buffer_.size() >= kBlockSize)
      Flush();
  });
  out.NewLine().Operator("endstream").NewLine().Operator("endobj").NewLine();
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
