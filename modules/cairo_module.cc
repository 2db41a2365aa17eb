#include "modules/cairo_module.h"

#include "system/executable_path.h"
#include "system/loadable_module.h"

namespace lentar::modules {
namespace {

// The function `name` of the cairo module, looked for beside the executable, then where the
// build made it (or where an installed build puts it). Throws platform::PrinterError when the
// module cannot be loaded.
template <typename Function>
Function CairoFunction(const char* name) {
  static system::LoadableModule module(
      {system::DirectoryOf(system::ExecutablePath()) + kCairoModuleName, LENTAR_CAIRO_MODULE});
  const auto function = module.Function<Function>(name);
  if (function == nullptr)
    throw platform::PrinterError("cannot load the cairo printers: " + module.failure());
  return function;
}

}  // namespace

std::unique_ptr<platform::Printer> MakePngPrinter(const platform::PageSetup& setup,
                                                  const std::string& directory,
                                                  const std::string& base_name) {
  const auto make = CairoFunction<MakePngPrinterFunction>(kMakePngPrinterSymbol);
  return std::unique_ptr<platform::Printer>(make(&setup, directory.c_str(), base_name.c_str()));
}

std::unique_ptr<platform::Printer> MakeCairoPdfPrinter(
    const platform::PageSetup& setup, std::unique_ptr<platform::DocumentSink> sink) {
  const auto make = CairoFunction<MakeCairoPdfPrinterFunction>(kMakeCairoPdfPrinterSymbol);
  return std::unique_ptr<platform::Printer>(make(&setup, sink.release()));
}

}  // namespace lentar::modules
