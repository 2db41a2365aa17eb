// The printers drawn with cairo (the PNG previews and cairo's PDF, kept to compare the PDF
// printer with) live in a module of their own, linked with cairo and loaded when one of them
// is chosen: a job that prints to PDF or CUPS never loads cairo's libraries.
#pragma once

#include <memory>
#include <string>

#include "platform/document_sink.h"
#include "platform/page_setup.h"
#include "platform/printer.h"

namespace lentar::modules {

// The module's file name, and the names of the functions it exports. Each makes a printer
// with `new`.
inline constexpr char kCairoModuleName[] = "lentar_cairo.so";
inline constexpr char kMakePngPrinterSymbol[] = "LentarMakePngPrinter";
inline constexpr char kMakeCairoPdfPrinterSymbol[] = "LentarMakeCairoPdfPrinter";
// The PngPrinter of `setup`, `directory` and `base_name`.
using MakePngPrinterFunction = platform::Printer* (*)(const platform::PageSetup* setup,
                                                      const char* directory, const char* base_name);
// The CairoPdfPrinter of `setup`, writing into `sink`, which it takes.
using MakeCairoPdfPrinterFunction = platform::Printer* (*)(const platform::PageSetup* setup,
                                                           platform::DocumentSink* sink);

// The module's PngPrinter of `setup`, drawing every page as an image in `directory` named after
// `base_name`. Throws platform::PrinterError when the module cannot be loaded.
std::unique_ptr<platform::Printer> MakePngPrinter(const platform::PageSetup& setup,
                                                  const std::string& directory,
                                                  const std::string& base_name);
// The module's CairoPdfPrinter of `setup`, writing into `sink`. Throws platform::PrinterError
// when the module cannot be loaded.
std::unique_ptr<platform::Printer> MakeCairoPdfPrinter(
    const platform::PageSetup& setup, std::unique_ptr<platform::DocumentSink> sink);

}  // namespace lentar::modules
