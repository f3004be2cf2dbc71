// One button of the stamp bar. A press and a release close together are a tap, which puts
// the stamp on the placement grid; a longer way is a drag or a scroll of the bar.
#pragma once

#include "platform/core/math.h"

namespace cb {

class StampSelectionButton {
 public:
  static constexpr float kTapRadius = 30.0f;  // pixels

  Vec3 clickPosition;  // screen position of the press, z 0
  bool wasButtonClicked = false;

  // A release on or within the tap radius of the press.
  static bool IsTap(Vec3 pressPosition, Vec3 releasePosition) {
    const Vec2 d = releasePosition.xy() - pressPosition.xy();
    return d.x * d.x + d.y * d.y <= kTapRadius * kTapRadius;
  }
};

}  // namespace cb
