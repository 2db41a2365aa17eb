#include "backends/gtk/gtk_job_options.h"

#include <cstdio>
#include <ctime>
#include <string_view>
#include <utility>

namespace lentar::backends::gtk {
namespace {

constexpr std::string_view kCupsPrefix = "cups-";
// GTK's value for an option left as the queue has it.
constexpr std::string_view kIgnored = "gtk-ignore-value";

// A time of day of today, "HH:MM" or "HH:MM:SS" in local time as the dialog takes it, in
// UTC as CUPS takes it; empty for a text that is none.
std::string UtcTimeOfDay(const std::string& local) {
  int hour = 0;
  int minute = 0;
  int second = 0;
  if (std::sscanf(local.c_str(), "%d:%d:%d", &hour, &minute, &second) < 2 || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return "";
  }
  std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  today.tm_hour = hour;
  today.tm_min = minute;
  today.tm_sec = second;
  today.tm_isdst = -1;
  const std::time_t then = std::mktime(&today);
  std::tm utc{};
  gmtime_r(&then, &utc);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

// The setting `key`; empty when it is not set.
std::string_view SettingOf(GtkPrintSettings* settings, const char* key) {
  const gchar* value = gtk_print_settings_get(settings, key);
  return value == nullptr ? std::string_view() : value;
}

// Sets the option `name` to `value`, replacing the one that the queue's options gave.
void Set(JobOptions& options, const std::string& name, std::string value) {
  std::erase_if(options, [&](const auto& option) { return option.first == name; });
  options.emplace_back(name, std::move(value));
}

}  // namespace

std::string PageRangesOf(GtkPrintSettings* settings) {
  if (gtk_print_settings_get_print_pages(settings) != GTK_PRINT_PAGES_RANGES)
    return "";
  gint count = 0;
  GtkPageRange* ranges = gtk_print_settings_get_page_ranges(settings, &count);
  std::string text;
  for (gint i = 0; i < count; ++i) {
    // GTK counts pages from 0; a range without an end runs to the last page.
    if (!text.empty())
      text += ',';
    text += std::to_string(ranges[i].start + 1);
    text += '-';
    if (ranges[i].end >= ranges[i].start)
      text += std::to_string(ranges[i].end + 1);
  }
  g_free(ranges);
  return text;
}

JobOptions CupsJobOptionsOf(GtkPrintSettings* settings) {
  JobOptions options;
  gtk_print_settings_foreach(
      settings,
      [](const gchar* key, const gchar* value, gpointer data) {
        const std::string_view name(key);
        if (!name.starts_with(kCupsPrefix) || kIgnored == value)
          return;
        const std::string option(name.substr(kCupsPrefix.size()));
        if (option != "PageSize" && option != "PageRegion" && option != "media")
          static_cast<JobOptions*>(data)->emplace_back(option, value);
      },
      &options);
  if (gtk_print_settings_get_reverse(settings))
    Set(options, "outputorder", "reverse");
  if (const std::string pages = PageRangesOf(settings); !pages.empty())
    Set(options, "page-ranges", pages);
  const std::string_view print_at = SettingOf(settings, "print-at");
  if (print_at == "on-hold") {
    Set(options, "job-hold-until", "indefinite");
  } else if (print_at == "at") {
    if (const std::string time = UtcTimeOfDay(std::string(SettingOf(settings, "print-at-time")));
        !time.empty()) {
      Set(options, "job-hold-until", time);
    }
  }
  const std::string_view before = SettingOf(settings, "cover-before");
  const std::string_view after = SettingOf(settings, "cover-after");
  if (!before.empty() && !after.empty() && (before != "none" || after != "none"))
    Set(options, "job-sheets", std::string(before) + "," + std::string(after));
  return options;
}

}  // namespace lentar::backends::gtk
