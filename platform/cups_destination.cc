/*
 * Turns a queue name, or the user's default, into the queue, paper and margins that a job is drawn
 * for. Each lookup opens its own connection, fetches the destination and passes both to Describe,
 * which copies what it needs before they are released on return. The lookup by name throws
 * PrinterError on failure; the default one returns nullopt and puts the reason in `why`.
 */
#include "platform/cups_destination.h"

#include "platform/cups_connection.h"
#include "platform/printer.h"

namespace lentar::platform {
namespace {

constexpr int kDrawingDpi = 600;

// cupsFreeDests takes a count and an array, so the single destination goes in as an array of one.
struct DestFree {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct DestInfoFree {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

// CUPS gives sizes in hundredths of millimetres.
double Points(int hundredths_of_mm) {
  // A4's width of 21000 gives 21000 / 2540.0 * 72, about 595.28 points.
  return hundredths_of_mm / 2540.0 * 72.0;
}

CupsDestination Describe(http_t* http, cups_dest_t* dest) {
  CupsDestination destination;
  destination.queue = dest->name;
  destination.setup.dpi = kDrawingDpi;
  const std::unique_ptr<cups_dinfo_t, DestInfoFree> info(cupsCopyDestInfo(http, dest));
  cups_size_t size{};
  // Without a default size, or with a zero side, `media` stays empty and `setup` keeps PageSetup's
  // A4 without margins.
  if (info && cupsGetDestMediaDefault(http, dest, info.get(), 0, &size) != 0 && size.width > 0 &&
      size.length > 0) {
    destination.media = size.media;
    destination.setup.width_points = Points(size.width);
    destination.setup.height_points = Points(size.length);
    destination.setup.left_points = Points(size.left);
    destination.setup.top_points = Points(size.top);
    destination.setup.right_points = Points(size.right);
    destination.setup.bottom_points = Points(size.bottom);
  }
  return destination;
}

}  // namespace

CupsDestination FindCupsDestination(const std::string& name) {
  const std::string subject = CupsSubject(name);
  const CupsConnection http = ConnectToCups(subject);
  const auto slash = name.find('/');
  const std::string queue = name.substr(0, slash);
  // "office/duplex" gives queue "office" and instance "duplex"; "office" and "office/" both leave
  // the instance empty, which is passed as null.
  const std::string instance = slash == std::string::npos ? "" : name.substr(slash + 1);
  const std::unique_ptr<cups_dest_t, DestFree> dest(
      cupsGetNamedDest(http.get(), queue.c_str(), instance.empty() ? nullptr : instance.c_str()));
  if (!dest)
    throw PrinterError(subject + ": " + LastCupsError());
  return Describe(http.get(), dest.get());
}

std::optional<CupsDestination> FindDefaultCupsDestination(std::string& why) {
  CupsConnection http;
  try {
    http = ConnectToCups("no CUPS default destination");
  } catch (const PrinterError& error) {
    why = error.what();
    return std::nullopt;
  }
  const std::unique_ptr<cups_dest_t, DestFree> dest(cupsGetNamedDest(http.get(), nullptr, nullptr));
  if (!dest) {
    why = "no CUPS default destination: " + LastCupsError();
    return std::nullopt;
  }
  return Describe(http.get(), dest.get());
}

}  // namespace lentar::platform
