// The loading spinner: its object turns a quarter turn every half second, easing into each
// step, for as long as it is shown; each step goes on from where the last one ended.
#pragma once

#include "platform/core/node.h"

namespace cb {

class LoadingPingpong : public Component {
 public:
  LoadingPingpong() = default;
  LoadingPingpong(const LoadingPingpong&) = default;

  static constexpr float kStepDegrees = 90;
  static constexpr float kStepSeconds = 0.5f;

  void start() override;
  void update() override;

 private:
  float elapsed_ = 0;
  float startAngle_ = 0;
};

}  // namespace cb
