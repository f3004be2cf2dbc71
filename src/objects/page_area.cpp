/*
 * Finds the page rectangle from the zoom and holds moves inside it, testing each axis by itself so
 * that an object pressed against one edge still slides along it.
 */
#include "objects/page_area.h"

namespace cb {

std::array<float, 4> PageAreaAround(Vec3 zoomPosition, float zoom, float screenWidth,
                                    float screenHeight, float heightFraction) {
  return {zoomPosition.x - zoom * screenWidth * 0.5f,
          zoomPosition.y - zoom * (screenHeight * heightFraction),
          zoomPosition.x + zoom * screenWidth * 0.5f,
          zoomPosition.y + zoom * (screenHeight * heightFraction)};
}

Vec3 MoveWithinPageArea(Vec3 from, Vec3 to, const std::array<Vec2, 4>& detectors,
                        const std::array<float, 4>& area) {
  const auto [left, bottom, right, top] = area;
  bool blockX = false, blockY = false;
  for (const Vec2 b : detectors) {
    // Detectors are positions taken while the object is at `from`, so the shift is added: from.x
    // 100, to.x 130 and a detector at 140 test 170.
    const float x = to.x - from.x + b.x;
    const float y = to.y - from.y + b.y;
    blockX = blockX || x < left || x > right;
    blockY = blockY || y < bottom || y > top;
  }
  return {blockX ? from.x : to.x, blockY ? from.y : to.y, 0};
}

}  // namespace cb
