// The creator's spinning decoration: its object turns about the vertical axis at 100 degrees a
// second. The screen is flat, so the turn shows as the object's width narrowing and widening.
#pragma once

#include "platform/core/math.h"
#include "platform/core/node.h"

namespace cb {

class Rotate : public Component {
 public:
  Rotate() = default;
  Rotate(const Rotate&) = default;

  static constexpr float kDegreesPerSecond = 100;
  Vec3 angle;  // Euler angles in degrees

  void start() override;
  void update() override;

 private:
  Vec3 scale_{1, 1, 1};
};

}  // namespace cb
