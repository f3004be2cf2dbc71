#include "platform/core/screen_saver.h"

#include "platform/core/world.h"

namespace cb {
namespace {

struct ScreenSaverState {
  bool keptAwake = false;
  int changes = 0;
};

}  // namespace

void ScreenSaver::keepAwake(bool on) {
  ScreenSaverState& s = World::currentState<ScreenSaverState>();
  s.keptAwake = on;
  ++s.changes;
  applyToSystem(on);
}

bool ScreenSaver::keptAwake() {
  return World::currentState<ScreenSaverState>().keptAwake;
}

int ScreenSaver::changes() {
  return World::currentState<ScreenSaverState>().changes;
}

}  // namespace cb
