/*
 * Turns the command line into an exit code: 2 for a bad one, 0 after the help or version text,
 * otherwise what runApp answers.
 */
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/app_options.h"
#include "platform/core/app_version.h"

int main(int argc, char** argv) {
  // The views point into argv, which lasts for the whole run.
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
    std::printf("coloring-book %s\n", cb::appVersion().c_str());
    return 0;
  }
  return cb::runApp(parsed.options);
}
