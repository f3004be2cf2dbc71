// The part of the page that stamps and texts stay on: a rectangle about the zoom layer's
// position that grows with the zoom, and moves held back on each axis where one of an
// object's border detectors would leave it.
#pragma once

#include <array>

#include "platform/core/math.h"

namespace cb {

// Left, bottom, right, top: half the screen width each side of the zoom layer, and
// `heightFraction` of the screen height above and below it, both times the zoom.
std::array<float, 4> PageAreaAround(Vec3 zoomPosition, float zoom, float screenWidth,
                                    float screenHeight, float heightFraction);

// Where an object at `from` goes when asked to `to`: an axis on which any detector (a point
// that moves with the object) would leave the area keeps its old value; depth 0.
Vec3 MoveWithinPageArea(Vec3 from, Vec3 to, const std::array<Vec2, 4>& detectors,
                        const std::array<float, 4>& area);

}  // namespace cb
