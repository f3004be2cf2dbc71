/*
 * Measures the turn between two stroke segments and bends turns that fall inside a given band.
 * optimizeAngle relies on turnAngle giving right turns as values above 180, so each side has its
 * own test.
 */
#include "drawing/stroke_geometry.h"

#include <cmath>

namespace cb {
namespace {
constexpr double kPi = 3.14159265358979323846;
}

float turnAngle(Vec2 from, Vec2 to) {
  const double cross = static_cast<double>(from.x) * to.y - static_cast<double>(from.y) * to.x;
  const double dot = static_cast<double>(from.x) * to.x + static_cast<double>(from.y) * to.y;
  double deg = std::atan2(cross, dot) * 180.0 / kPi;
  if (deg < 0) deg += 360.0;
  // A tiny negative angle plus 360 can round to exactly 360, which has to become 0.
  if (deg >= 360.0) deg -= 360.0;
  return static_cast<float>(deg);
}

// With limits 45 and 120, a left turn of 90 lies between 60 and 135 and is cut to 60; a right turn
// of 90 measures 270, lies between 225 and 300 and becomes 300. Gentler and sharper turns pass
// unchanged.
Vec3 optimizeAngle(Vec3 prevPrevPoint, Vec3 prevPoint, Vec3 point, int minOptimizationAngle,
                   int maxOptimizationAngle, float lineThickness, bool& bent) {
  bent = false;
  const Vec3 v = point - prevPoint;
  const float m = v.length();
  // A repeated point has no direction, and m is a divisor below.
  if (m <= 0) return point;
  const float z = turnAngle((prevPoint - prevPrevPoint).xy(), v.xy());
  const float lo = static_cast<float>(minOptimizationAngle);
  const float hi = static_cast<float>(maxOptimizationAngle);
  float target = 0;
  if (lo + 180 < z && z < hi + 180) {
    target = hi + 180;
  } else if (180 - hi < z && z < 180 - lo) {
    target = 180 - hi;
  } else {
    return point;
  }
  bent = true;
  const double rad = (target - z) * kPi / 180.0;
  const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
  const Vec3 rotated{v.x * c - v.y * s, v.x * s + v.y * c, v.z};
  return prevPoint + rotated * (0.8f * lineThickness / m);
}

}  // namespace cb
