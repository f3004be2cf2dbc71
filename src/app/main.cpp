#include <cstdio>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/app_options.h"
#include "platform/core/app_version.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const cb::ParsedOptions parsed = cb::parseAppOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "coloring-book: %s\n%s", parsed.error.c_str(), cb::appUsage().c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(cb::appUsage().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    // The first line alone is the version, for scripts that read it.
    std::printf(
        "coloring-book %s\n"
        "Copyright (C) 2026-2027 Kleurboek\n"
        "License GPL-3.0-or-later: GNU GPL version 3 or later "
        "<https://gnu.org/licenses/gpl.html>.\n"
        "This is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.\n",
        cb::appVersion().c_str());
    return 0;
  }
  return cb::runApp(parsed.options);
}
