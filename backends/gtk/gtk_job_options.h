// What the print dialog's settings ask of a CUPS job, as the job's options.
#pragma once

#include <gtk/gtkunixprint.h>

#include <string>
#include <utility>
#include <vector>

namespace lentar::backends::gtk {

using JobOptions = std::vector<std::pair<std::string, std::string>>;

// The pages of each document to print, in CUPS's page-ranges form ("1-3,5", pages from 1);
// empty for all of them.
std::string PageRangesOf(GtkPrintSettings* settings);

// Everything the dialog set for a CUPS queue but the copies, which the job makes itself: the
// queue's own options (GTK's "cups-*" settings: duplex, tray, resolution...) but its paper,
// which the page set-up gives; the pages in reverse order or not; the pages; when the job is
// to print; the cover pages.
JobOptions CupsJobOptionsOf(GtkPrintSettings* settings);

}  // namespace lentar::backends::gtk
