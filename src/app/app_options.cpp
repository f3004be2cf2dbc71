#include "app/app_options.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/core/input.h"

namespace cb {

namespace {
bool parseInt(std::string_view s, int& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool parseSize(std::string_view s, int& w, int& h) {
  const size_t x = s.find_first_of("xX");
  if (x == std::string_view::npos) return false;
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
    auto take = [&]() -> bool {
      if (inlineValue) return true;
      if (i + 1 >= args.size()) {
        out.error = std::string(arg) + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    auto flag = [&]() {
      if (inlineValue) out.error = std::string(arg) + " takes no value";
    };

    if (arg == "--headless") {
      flag();
      o.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      flag();
      o.help = true;
    } else if (arg == "--version") {
      flag();
      o.version = true;
    } else if (arg == "--screen") {
      if (take()) {
        if (!parseSize(value, o.width, o.height))
          out.error = "--screen expects WxH, such as 1080x1920, not '" + std::string(value) + "'";
        else if (o.width > kMaxScreenSide || o.height > kMaxScreenSide)
          out.error = "--screen " + std::to_string(o.width) + "x" + std::to_string(o.height) +
                      " is larger than the limit of " + std::to_string(kMaxScreenSide) +
                      " pixels per side";
      }
    } else if (arg == "--script") {
      if (take()) o.script = std::string(value);
    } else if (arg == "--data") {
      if (take()) o.data = std::string(value);
    } else if (arg == "--assets") {
      if (take()) o.assets = std::string(value);
    } else if (arg == "--dpi") {
      if (take()) {
        float v = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(v) || v < 0)
          out.error = "--dpi expects a number of 0 or more, not '" + std::string(value) + "'";
        else
          o.dpi = v;
      }
    } else if (arg == "--page") {
      if (take()) o.page = std::string(value);
    } else if (arg == "--open") {
      if (take()) o.open = std::string(value);
    } else if (arg == "--blank") {
      flag();
      o.blank = true;
    } else if (arg == "--mystery") {
      flag();
      o.mystery = true;
    } else if (arg == "--widgets") {
      flag();
      o.widgets = true;
    } else if (arg == "--no-frame-cache") {
      flag();
      o.frameCache = false;
    } else if (arg == "--pictures") {
      if (take()) o.pictures = std::string(value);
    } else if (arg == "--launch-programs") {
      flag();
      o.launchPrograms = true;
    } else if (arg == "--verbose") {
      flag();
      o.verbose = true;
    } else if (arg == "--fxaa") {
      if (take()) {
        if (value != "on" && value != "off" && value != "auto")
          out.error = "--fxaa expects on, off or auto, not '" + std::string(value) + "'";
        else
          o.fxaa = std::string(value);
      }
    } else if (arg == "--language") {
      if (take()) {
        // "Unknown" is a language too: it lets a session try the fallback.
        if (languageFromName(value) == SystemLanguage::Unknown && !equalsNoCase(value, "unknown"))
          out.error = "--language: unknown language '" + std::string(value) + "'";
        else
          o.language = std::string(value);
      }
    } else if (!arg.empty() && arg[0] != '-') {
      // Files to open, as the desktop passes them (Exec=coloring-book %F): paths or file: URIs.
      o.files.push_back(std::string(args[i]));
    } else {
      out.error = "unknown option '" + std::string(args[i]) + "'";
    }
    if (!out.error.empty()) break;
    if ((arg == "--script" || arg == "--data" || arg == "--assets" || arg == "--page" ||
         arg == "--open" || arg == "--pictures") &&
        value.empty())
      out.error = std::string(arg) + " needs a value";
  }
  if (out.error.empty() && (!o.page.empty()) + o.blank + o.mystery + (!o.open.empty()) > 1)
    out.error = "choose one of --page, --blank, --mystery and --open";
  return out;
}

}  // namespace cb
