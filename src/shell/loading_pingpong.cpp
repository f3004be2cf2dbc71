#include "shell/loading_pingpong.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/ui/tween.h"

namespace cb {

void LoadingPingpong::start() {
  startAngle_ = node().localRotation();
}

void LoadingPingpong::update() {
  elapsed_ += static_cast<float>(world().time().deltaTime);
  const float steps = std::floor(elapsed_ / kStepSeconds);
  const float within = elapsed_ / kStepSeconds - steps;
  // Whole turns are dropped so the angle stays small however long it spins.
  const float angle = std::fmod(kStepDegrees * (steps + applyEase(kDefaultEase, within)), 360.0f);
  node().setLocalRotation(startAngle_ + angle);
}

}  // namespace cb
