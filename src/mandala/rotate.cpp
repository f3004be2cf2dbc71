/*
 * Scales the object's width by the cosine of an angle that grows with frame time, relative to the
 * scale read in start().
 */
#include "mandala/rotate.h"

#include <cmath>

#include "platform/core/world.h"

namespace cb {

void Rotate::start() {
  angle = {0, 0, node().localRotation()};
  scale_ = node().localScale();
}

void Rotate::update() {
  angle.y =
      std::fmod(angle.y + kDegreesPerSecond * static_cast<float>(world().time().deltaTime), 360.0f);
  // At 60 degrees the width is half; between 90 and 270 the cosine is negative and the object
  // shows mirrored.
  const float turn = std::cos(angle.y * 3.14159265f / 180.0f);
  node().setLocalScale({scale_.x * turn, scale_.y, scale_.z});
  node().setLocalRotation(angle.z);
}

}  // namespace cb
