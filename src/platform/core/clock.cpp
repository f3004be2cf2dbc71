/*
 * Reads the steady clock in seconds; only differences between readings mean anything.
 */
#include "platform/core/clock.h"

#include <chrono>

namespace cb {

double monotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace cb
