#include "platform/core/stop_signal.h"

#include <csignal>

namespace cb {
namespace {

volatile std::sig_atomic_t received_ = 0;

extern "C" void onStopSignal(int signal) {
  received_ = signal;
}

}  // namespace

void StopSignal::install() {
  received_ = 0;
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  // Restart interrupted reads and writes; the next signal gets the default action.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int StopSignal::received() {
  return received_;
}

const char* StopSignal::name(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    default:
      return "a signal";
  }
}

}  // namespace cb
