// The app's command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cb {

// The largest screen side, above what real displays have. Every screen-sized buffer (the
// canvas, its captures, the fill masks) grows with the area: 16384 a side took 7.5 GB.
constexpr int kMaxScreenSide = 8192;

struct AppOptions {
  bool headless = false;
  bool help = false;
  bool version = false;
  int width = 0, height = 0;  // --screen; 0: the default of the mode
  float dpi = 0;              // headless only; 0 is unknown
  std::string script, data, assets, language;
  // The page to open: a shipped page's name or a PNG file of line art; or a blank or a
  // mystery page.
  std::string page;
  bool blank = false, mystery = false;
  // A saved drawing to reopen, by its name below the data directory ("heart124_02_14_09_30_00",
  // "clear/coloring_24_02_14_09_30_00").
  std::string open;
  bool widgets = false;    // the widget gallery instead of the canvas
  bool frameCache = true;  // off: every frame draws everything (for comparisons)
  // The pictures folder of the photo-gallery save ("": the user's own).
  std::string pictures;
  // Headless runs start the desktop programs of shares as the window does (tests put
  // stand-ins on PATH).
  bool launchPrograms = false;
  bool verbose = false;  // the whole log on stderr in a window run too
  // Pictures to make pages of, as if dropped onto the window: the first opens, the others wait
  // in the chooser; handed to the app already running on the same data folder, if one is.
  std::vector<std::string> files;
  // The anti-aliasing post effect: "on", "off", "auto" (the device's rule); empty: the rule in
  // the window, off headless (so sessions' screenshots stay exact).
  std::string fxaa;
};

struct ParsedOptions {
  AppOptions options;
  std::string error;  // empty when the command line is good
};

ParsedOptions parseAppOptions(const std::vector<std::string_view>& args);
std::string appUsage();

}  // namespace cb
