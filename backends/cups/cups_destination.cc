#include "backends/cups/cups_destination.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "backends/cups/cups_connection.h"
#include "paper/paper.h"
#include "platform/printer.h"

namespace lentar::backends::cups {
namespace {

constexpr int kDrawingDpi = 600;

// What libcups adds to a destination's options from the printer's description, which is
// none of a job's.
constexpr std::array<std::string_view, 17> kDescription{
    "auth-info-required",
    "device-uri",
    "marker-change-time",
    "printer-commands",
    "printer-info",
    "printer-is-accepting-jobs",
    "printer-is-shared",
    "printer-is-temporary",
    "printer-location",
    "printer-make-and-model",
    "printer-mandatory-job-attributes",
    "printer-name",
    "printer-state",
    "printer-state-change-time",
    "printer-state-reasons",
    "printer-type",
    "printer-uri-supported",
};
// The options of the paper, which the job asks for by its media, and the copies.
constexpr std::array<std::string_view, 4> kJobsOwn{"media", "PageSize", "PageRegion", "copies"};

// The options of `dest` that a job takes.
std::vector<std::pair<std::string, std::string>> JobOptions(const cups_dest_t& dest) {
  std::vector<std::pair<std::string, std::string>> options;
  for (int i = 0; i < dest.num_options; ++i) {
    const std::string_view name = dest.options[i].name;
    if (std::find(kDescription.begin(), kDescription.end(), name) == kDescription.end() &&
        std::find(kJobsOwn.begin(), kJobsOwn.end(), name) == kJobsOwn.end()) {
      options.emplace_back(name, dest.options[i].value);
    }
  }
  return options;
}

// CUPS gives sizes in hundredths of millimetres.
double Points(int hundredths_of_mm) {
  return hundredths_of_mm / 2540.0 * 72.0;
}

// A paper of a destination, and whether the destination lists it, with its margins.
struct DestPaper {
  cups_size_t size{};
  bool listed = false;
};

// Whether the destination names its papers' margins (a PPD's imageable area, an IPP
// printer's media-*-margin); a raw queue names none, nor does an IPP printer that leaves
// them out.
bool NamesMargins(http_t* http, cups_dest_t* dest, cups_dinfo_t* info) {
  if (info == nullptr)
    return false;
  constexpr std::array<const char*, 4> kSides{"media-left-margin", "media-top-margin",
                                              "media-right-margin", "media-bottom-margin"};
  return std::any_of(kSides.begin(), kSides.end(), [&](const char* side) {
    return Cups().cupsFindDestSupported(http, dest, info, side) != nullptr;
  });
}

// The paper that `paper` names ("a4", "letter" or a PWG media name), as the destination
// lists it, else as PWG knows it; nullopt when no paper has that name.
std::optional<DestPaper> NamedPaper(http_t* http, cups_dest_t* dest, cups_dinfo_t* info,
                                    const std::string& paper) {
  const std::string pwg_name = paper::PwgMediaName(paper);
  DestPaper named;
  if (info != nullptr &&
      Cups().cupsGetDestMediaByName(http, dest, info, pwg_name.c_str(), 0, &named.size) != 0) {
    named.listed = true;
    return named;
  }
  const pwg_media_t* media = Cups().pwgMediaForPWG(pwg_name.c_str());
  if (media == nullptr)
    return std::nullopt;
  named.size = cups_size_t{};
  pwg_name.copy(named.size.media, sizeof named.size.media - 1);
  named.size.width = media->width;
  named.size.length = media->length;
  return named;
}

// The paper that CUPS prints a job on that asks for none: the user's own `media` for the
// destination (lpoptions), else the printer's default media (media-default: the driver's
// default page size). nullopt when the destination names none (a raw queue).
std::optional<DestPaper> DefaultPaper(http_t* http, cups_dest_t* dest, cups_dinfo_t* info) {
  const CupsFunctions& cups = Cups();
  if (info == nullptr)
    return std::nullopt;
  DestPaper chosen{{}, true};
  // cupsGetDestMediaDefault reads the user's option in any of its forms (PWG, PPD, legacy
  // names), but without one it takes Letter, not the printer's default.
  if (cups.cupsGetOption("media", dest->num_options, dest->options) != nullptr &&
      cups.cupsGetDestMediaDefault(http, dest, info, 0, &chosen.size) != 0) {
    return chosen;
  }
  ipp_attribute_t* media = cups.cupsFindDestDefault(http, dest, info, "media");
  const char* name = media == nullptr ? nullptr : cups.ippGetString(media, 0, nullptr);
  if (name == nullptr)
    return std::nullopt;
  return NamedPaper(http, dest, info, name);
}

// The destination `name` (the default one for none), asked for in an exchange of its own.
cups_dest_t* NamedDest(http_t* http, const char* name, const char* instance) {
  const CupsExchange exchange(http);
  return Cups().cupsGetNamedDest(http, name, instance);
}

// What the destination prints on; its questions to the server are the caller's exchange.
CupsDestination Describe(http_t* http, cups_dest_t* dest, const std::string& paper) {
  const CupsFunctions& cups = Cups();
  CupsDestination destination;
  destination.queue = dest->name;
  destination.options = JobOptions(*dest);
  destination.setup.dpi = kDrawingDpi;
  const std::unique_ptr<cups_dinfo_t, DestInfoFree> info(cups.cupsCopyDestInfo(http, dest));
  std::optional<DestPaper> paper_of_job;
  if (!paper.empty()) {
    paper_of_job = NamedPaper(http, dest, info.get(), paper);
    if (!paper_of_job)
      throw platform::PrinterError(CupsSubject(dest->name) + ": unknown paper \"" + paper + "\"");
  } else {
    paper_of_job = DefaultPaper(http, dest, info.get());
  }
  platform::PageSetup& setup = destination.setup;
  setup.left_points = setup.top_points = setup.right_points = setup.bottom_points =
      paper::kDefaultMarginPoints;
  if (paper_of_job && paper_of_job->size.width > 0 && paper_of_job->size.length > 0) {
    const cups_size_t& size = paper_of_job->size;
    destination.media = size.media;
    setup.width_points = Points(size.width);
    setup.height_points = Points(size.length);
    if (paper_of_job->listed && NamesMargins(http, dest, info.get())) {
      setup.left_points = Points(size.left);
      setup.top_points = Points(size.top);
      setup.right_points = Points(size.right);
      setup.bottom_points = Points(size.bottom);
    }
  }
  return destination;
}

// The default destination and the connection it was found over.
struct DefaultDest {
  CupsConnection http;
  std::unique_ptr<cups_dest_t, DestFree> dest;
};

// The default destination; nullopt when no print server answers or none is set, with the
// failure in `why`.
std::optional<DefaultDest> FindDefaultDest(platform::PrinterFailure& why) {
  CupsConnection http = ConnectToCups(why);
  if (!http)
    return std::nullopt;
  std::unique_ptr<cups_dest_t, DestFree> dest(NamedDest(http.get(), nullptr, nullptr));
  if (!dest) {
    why = LastCupsFailure("", "", platform::PrinterFault::kNoDefaultQueue);
    return std::nullopt;
  }
  return DefaultDest{std::move(http), std::move(dest)};
}

}  // namespace

CupsDestination FindCupsDestination(const std::string& name, const std::string& paper) {
  const CupsConnection http = ConnectToCupsFor(name);
  const auto slash = name.find('/');
  const std::string queue = name.substr(0, slash);
  const std::string instance = slash == std::string::npos ? "" : name.substr(slash + 1);
  const std::unique_ptr<cups_dest_t, DestFree> dest(
      NamedDest(http.get(), queue.c_str(), instance.empty() ? nullptr : instance.c_str()));
  if (!dest)
    throw platform::PrinterError(
        LastCupsFailure(name, "",
                        Cups().cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND
                            ? platform::PrinterFault::kUnknownQueue
                            : platform::PrinterFault::kUnexplained));
  const CupsExchange exchange(http.get());
  return Describe(http.get(), dest.get(), paper);
}

std::optional<CupsDestination> FindDefaultCupsDestination(platform::PrinterFailure& why) {
  const auto found = FindDefaultDest(why);
  if (!found)
    return std::nullopt;
  const CupsExchange exchange(found->http.get());
  return Describe(found->http.get(), found->dest.get(), "");
}

std::optional<std::string> FindDefaultCupsQueue(platform::PrinterFailure& why) {
  const auto found = FindDefaultDest(why);
  if (!found)
    return std::nullopt;
  return std::string(found->dest->name);
}

}  // namespace lentar::backends::cups
