// Geometry shared by the brush and the eraser.
#pragma once

#include "platform/core/math.h"

namespace cb {

// The corner rule: a turn inside the band (minAngle, maxAngle) away from straight is bent to
// the band's edge and shortened to 0.8 line widths, which rounds sharp corners. `bent` tells
// whether the point moved.
Vec3 optimizeAngle(Vec3 prevPrevPoint, Vec3 prevPoint, Vec3 point, int minOptimizationAngle,
                   int maxOptimizationAngle, float lineThickness, bool& bent);

// Angle in degrees, in [0, 360), of the rotation about z that turns `from` into `to`.
float turnAngle(Vec2 from, Vec2 to);

}  // namespace cb
