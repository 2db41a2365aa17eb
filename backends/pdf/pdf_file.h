// The objects of one PDF file, written as they are made into a DocumentSink, and the
// cross-reference stream that ends the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "backends/pdf/object_offsets.h"
#include "backends/pdf/pdf_syntax.h"
#include "platform/document_sink.h"
#include "system/deflater.h"

namespace lentar::backends::pdf {

// What the file keeps of its objects is their offsets, a few bytes each (ObjectOffsets). The
// sink's failures (PrinterError) pass through every call that writes.
class PdfFile {
 public:
  // Writes the header.
  PdfFile(platform::DocumentSink& sink, system::Deflater& deflater);

  // A number for an object that is written later.
  int Reserve();
  // The object `number` (reserved), whose value `write(PdfSyntax&)` writes straight into
  // the file. When `write` throws, the file is left unfinished, as after a failure of the
  // sink.
  template <typename Write>
  void WriteObject(int number, Write&& write) {
    PdfSyntax value = StartObject(number);
    write(value);
    EndObject();
  }
  // The object `number` as a stream of `data`, compressed, with `dictionary` (entries
  // without the brackets) besides its length and filter.
  void WriteStream(int number, std::string_view dictionary, std::string_view data);
  // `data` compressed as WriteStream compresses it; valid until the next call that writes a
  // stream.
  std::string_view Compress(std::string_view data) { return deflater_.Compress(data); }
  // The same with `compressed` compressed already.
  void WriteCompressedStream(int number, std::string_view dictionary, std::string_view compressed);
  // Ends the file: its cross-reference stream, whose trailer names `catalog` and `info`,
  // and the end mark; hands everything to the sink. Every reserved object must have been
  // written. The stream is not compressed, so that it is written as it is made.
  void Finish(int catalog, int info);

 private:
  PdfSyntax StartObject(int number);
  void EndObject();
  void Flush();

  platform::DocumentSink& sink_;
  system::Deflater& deflater_;
  std::string buffer_;
  std::uint64_t flushed_ = 0;  // bytes handed to the sink
  ObjectOffsets offsets_;
};

}  // namespace lentar::backends::pdf
