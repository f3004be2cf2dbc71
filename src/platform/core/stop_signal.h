// SIGTERM and SIGINT ask the app to stop. The handler only records the signal; the frame loop
// sees it at its next turn and the app ends in order (writes finished, stores closed), in the
// window and headless alike.
#pragma once

namespace cb {

class StopSignal {
 public:
  // Installs the handler for SIGTERM and SIGINT. Call it before the window opens: SDL then
  // leaves these signals to us instead of turning them into its own quit event. A second
  // signal of the same kind ends the process at once, for a shutdown that hangs.
  static void install();
  // The signal received since install() (SIGTERM or SIGINT), or 0.
  static int received();
  // "SIGTERM", "SIGINT", or "a signal" for any other.
  static const char* name(int signal);
};

}  // namespace cb
