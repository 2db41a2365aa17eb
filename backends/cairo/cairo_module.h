// The printers drawn with cairo (the PNG previews and cairo's PDF, kept to compare the PDF
// printer with) live in a module of their own, linked with cairo and loaded when one of them
// is chosen: a job that prints to PDF or CUPS never loads cairo's libraries.
#pragma once

#include "platform/document_sink.h"
#include "platform/page_setup.h"
#include "platform/printer.h"

namespace lentar::platform {

// The module's file name, and the names of the functions it exports. Each makes a printer
// with `new`.
inline constexpr char kCairoModuleName[] = "lentar_cairo.so";
inline constexpr char kMakePngPrinterSymbol[] = "LentarMakePngPrinter";
inline constexpr char kMakeCairoPdfPrinterSymbol[] = "LentarMakeCairoPdfPrinter";
// The PngPrinter of `setup`, `directory` and `base_name`.
using MakePngPrinterFunction = Printer* (*)(const PageSetup* setup, const char* directory,
                                            const char* base_name);
// The CairoPdfPrinter of `setup`, writing into `sink`, which it takes.
using MakeCairoPdfPrinterFunction = Printer* (*)(const PageSetup* setup, DocumentSink* sink);

}  // namespace lentar::platform
