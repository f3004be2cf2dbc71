// Starts desktop programs (the mail composer, the image viewer) with an argument list, never
// through a shell, so a path with blanks or quotes stays one argument. Every command is logged
// ("Launch: " and the words) and kept in a list tests read. Headless runs start nothing unless
// launching was switched on for them; the window always starts the program.
#pragma once

#include <string>
#include <vector>

namespace cb {

class ProcessLauncher {
 public:
  // Starts `program` (looked up on PATH) with `args` and returns at once; the child is reaped
  // on a thread of its own, so nothing waits for it. False when the program cannot be started
  // (not installed, not executable).
  static bool Start(const std::string& program, const std::vector<std::string>& args);
  // Whether a headless run really starts programs (a test's stand-in on PATH).
  static void SetLaunchHeadless(bool launch);
  static bool LaunchHeadless();
  // This run's commands, program first, oldest first; kept whether or not anything started.
  static const std::vector<std::vector<std::string>>& Launched();
  static void ClearLaunched();
};

}  // namespace cb
