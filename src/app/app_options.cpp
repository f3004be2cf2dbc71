#include "app/app_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>

#include "platform/core/input.h"

namespace cb {

namespace {
// The whole text must be one number: the end check refuses "12a", though out then already holds
// 12. Empty text, a leading '+' or blank, and a value too large for int fail as well.
bool parseInt(std::string_view s, int& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // tolower is undefined for negative char values, hence the casts to unsigned char.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool parseSize(std::string_view s, int& w, int& h) {
  const size_t x = s.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  // Cut at the first x, "10x20x30" leaves "20x30" for the height, which parseInt refuses. parseInt
  // accepts a minus sign, so both sides are checked to be above 0 here.
  return parseInt(s.substr(0, x), w) && parseInt(s.substr(x + 1), h) && w > 0 && h > 0;
}
}  // namespace

std::string appUsage() {
  return "Usage: coloring-book [options] [FILE...]\n"
         "A coloring book and drawing app: color pages, paint, make mandalas.\n\n"
         "  --headless          run without a window (software rendering, fixed 1/30 s frames)\n"
         "  --screen WxH        screen size headless; the first window size otherwise\n"
         "  --script FILE       replay a scripted session (see README.md)\n"
         "  --data DIR          the data directory (default: the XDG data directory)\n"
         "  --assets DIR        the resource folder\n"
         "  --dpi N             the screen density headless (default 0: unknown)\n"
         "  --language NAME     the language, such as Dutch (default: the desktop's)\n"
         "  --page NAME|FILE    open a shipped page (heart1, mandala3, ...) or a PNG of line art\n"
         "  --blank             open a blank page\n"
         "  --mystery           open a mystery page\n"
         "  --open NAME         reopen a saved drawing by its name in the data directory\n"
         "  --widgets           show every user-interface widget on one screen\n"
         "  --no-frame-cache    draw every frame whole (the pixels are the same, only slower)\n"
         "  --version           the version\n"
         "  --pictures DIR      the pictures folder that saved pictures go to\n"
         "  --launch-programs   headless too, start the desktop programs that shares call for\n"
         "  --fxaa on|off|auto  the anti-aliasing post effect (default: the device's rule in the\n"
         "                      window, off headless; auto: the rule headless too)\n"
         "  --verbose           the whole log on stderr (a window run prints only warnings and\n"
         "                      errors; headless and scripted runs print everything)\n"
         "  --help              this text\n";
}

namespace {

// Options that are a switch, and the value each sets.
struct FlagOption {
  std::string_view name;
  bool AppOptions::*field;
  bool value;
};
constexpr FlagOption kFlags[] = {
    {"--headless", &AppOptions::headless, true},
    {"--help", &AppOptions::help, true},
    {"-h", &AppOptions::help, true},
    {"--version", &AppOptions::version, true},
    {"--blank", &AppOptions::blank, true},
    {"--mystery", &AppOptions::mystery, true},
    {"--widgets", &AppOptions::widgets, true},
    {"--no-frame-cache", &AppOptions::frameCache, false},
    {"--launch-programs", &AppOptions::launchPrograms, true},
    {"--verbose", &AppOptions::verbose, true},
};

// Options whose value is taken as it stands; none may be empty.
struct TextOption {
  std::string_view name;
  std::string AppOptions::*field;
};
constexpr TextOption kTexts[] = {
    {"--script", &AppOptions::script}, {"--data", &AppOptions::data},
    {"--assets", &AppOptions::assets}, {"--page", &AppOptions::page},
    {"--open", &AppOptions::open},     {"--pictures", &AppOptions::pictures},
};

// The checked options: an error text, empty when the value is taken.
std::string takeChecked(std::string_view arg, std::string_view value, AppOptions& o) {
  if (arg == "--screen") {
    if (!parseSize(value, o.width, o.height))
      return "--screen expects WxH, such as 1080x1920, not '" + std::string(value) + "'";
    if (o.width > kMaxScreenSide || o.height > kMaxScreenSide)
      return "--screen " + std::to_string(o.width) + "x" + std::to_string(o.height) +
             " is larger than the limit of " + std::to_string(kMaxScreenSide) + " pixels per side";
  } else if (arg == "--dpi") {
    float v = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(v) || v < 0)
      return "--dpi expects a number of 0 or more, not '" + std::string(value) + "'";
    o.dpi = v;
  } else if (arg == "--fxaa") {
    if (value != "on" && value != "off" && value != "auto")
      return "--fxaa expects on, off or auto, not '" + std::string(value) + "'";
    o.fxaa = std::string(value);
  } else if (arg == "--language") {
    // "Unknown" is a language too: it lets a session try the fallback.
    if (languageFromName(value) == SystemLanguage::Unknown && !equalsNoCase(value, "unknown"))
      return "--language: unknown language '" + std::string(value) + "'";
    o.language = std::string(value);
  }
  return {};
}

bool isChecked(std::string_view arg) {
  return arg == "--screen" || arg == "--dpi" || arg == "--fxaa" || arg == "--language";
}

}  // namespace

ParsedOptions parseAppOptions(const std::vector<std::string_view>& args) {
  ParsedOptions out;
  AppOptions& o = out.options;
  for (size_t i = 0; i < args.size() && out.error.empty(); ++i) {
    std::string_view arg = args[i];
    std::string_view value;
    bool inlineValue = false;
    if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    // The value follows as the next argument unless it came after "=".
    auto take = [&]() -> bool {
      if (inlineValue) return true;
      if (i + 1 >= args.size()) {
        out.error = std::string(arg) + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    const auto* flag = std::find_if(std::begin(kFlags), std::end(kFlags),
                                    [&](const FlagOption& f) { return f.name == arg; });
    const auto* text = std::find_if(std::begin(kTexts), std::end(kTexts),
                                    [&](const TextOption& t) { return t.name == arg; });
    if (flag != std::end(kFlags)) {
      if (inlineValue) out.error = std::string(arg) + " takes no value";
      o.*(flag->field) = flag->value;
    } else if (text != std::end(kTexts)) {
      if (take()) {
        o.*(text->field) = std::string(value);
        if (value.empty()) out.error = std::string(arg) + " needs a value";
      }
    } else if (isChecked(arg)) {
      if (take()) out.error = takeChecked(arg, value, o);
    } else if (!arg.empty() && arg[0] != '-') {
      // Files to open, as the desktop passes them (Exec=coloring-book %F): paths or file: URIs.
      o.files.push_back(std::string(args[i]));
    } else {
      out.error = "unknown option '" + std::string(args[i]) + "'";
    }
  }
  if (out.error.empty() && (!o.page.empty()) + o.blank + o.mystery + (!o.open.empty()) > 1)
    out.error = "choose one of --page, --blank, --mystery and --open";
  return out;
}

}  // namespace cb
