// The settings file: one line of up to five comma-separated values beside the executable.
#pragma once

#include <string>

#include "platform/file_io.h"

namespace lentar::settings {

inline constexpr char kSettingsFileName[] = "LENTAR98.INI";

struct JobSettings {
  float ScalePercent = 97;  // per cent of the base cell width
  float TopMargin = 0;      // in units of 2.2 base line heights
  float LeftMargin = 0;     // in units of 3.94 base cell widths
  bool HeavyPrint = false;  // heavier font weights and pens
  bool AskPrinter = false;  // run the printer setup dialog before printing
};

// Reads the settings from the file at `path`. Never fails: a file that cannot be opened or
// read gives the defaults, a value out of range its replacement value.
JobSettings LoadSettings(const std::string& path, platform::FileIo& io);

}  // namespace lentar::settings
