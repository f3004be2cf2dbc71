// Small value types shared by the whole app: vectors, colours, rectangles.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cb {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Exact comparison with no tolerance, unlike Color below.
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
  static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float ax, float ay, float az = 0) : x(ax), y(ay), z(az) {}
  // Explicit, so a Vec2 does not silently turn into a Vec3 with z 0.
  constexpr explicit Vec3(Vec2 v) : x(v.x), y(v.y) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
  static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

// Rounds to the nearest integer, halves to the even neighbour (banker's rounding).
inline int roundToInt(double v) {
  // nearbyint follows the current rounding mode, and half-to-even is the default: 2.5 gives 2 and
  // 3.5 gives 4. The result must fit in an int.
  return static_cast<int>(std::nearbyint(v));
}

// Declared early because Color::to32 returns it; that body has to wait until Color32 is complete.
struct Color32;

// Colour with four float channels 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float ar, float ag, float ab, float aa = 1) : r(ar), g(ag), b(ab), a(aa) {}
  // Equal when the sum of squared channel differences is below 1e-10.
  bool operator==(const Color& o) const {
    const double dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
    // For a single channel the limit is a difference of 0.00001: 0.000005 squares to 2.5e-11 and
    // counts as equal, 0.00002 squares to 4e-10 and does not. One byte step (1/255) is far above
    // it.
    return dr * dr + dg * dg + db * db + da * da < 1e-10;
  }
  // The weights add up to 1, so white gives 1 and black 0; alpha plays no part.
  float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  inline Color32 to32() const;
};

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr Color32() = default;
  constexpr Color32(uint8_t ar, uint8_t ag, uint8_t ab, uint8_t aa = 255)
      : r(ar), g(ag), b(ab), a(aa) {}
  constexpr bool operator==(const Color32&) const = default;
  // A byte b reads back as b / 255.
  Color toColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  // Clamp to 0..1, times 255, rounded half to even.
  static uint8_t channel(float v) {
    // Clamping comes first so the cast to a byte cannot wrap: 2.0 becomes 1 and gives 255. A value
    // of 0.5 gives 127.5, which rounds to the even 128.
    return static_cast<uint8_t>(roundToInt(std::clamp(v, 0.0f, 1.0f) * 255.0));
  }
};

inline Color32 Color::to32() const {
  return {Color32::channel(r), Color32::channel(g), Color32::channel(b), Color32::channel(a)};
}

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr bool contains(Vec2 p) const {
    // Left and top-of-range edges differ: the minimum is inside, the maximum outside. With x 0 and
    // width 10, 0 is in and 10 is out, so adjoining rectangles do not both claim a shared edge. A
    // zero or negative size contains nothing.
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
};

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const RectInt&) const = default;
};

// 2D affine transform: [a c tx; b d ty]. Applies to x and y; z passes through.
struct Affine2 {
  // The defaults form the identity transform.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  // Scales first, then rotates, then translates. With 90 degrees and scale (2, 3) the matrix is
  // about a 0, b 2, c -3, d 0, so point (1, 0) lands at (0, 2) plus t.
  static Affine2 trs(Vec2 t, float rotationDeg, Vec2 s) {
    const double rad = rotationDeg * 3.14159265358979323846 / 180.0;
    const float cs = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  // The product applies `o` first and then this, so a parent's matrix goes on the left of its
  // child's.
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out the translation, for directions and offsets rather than points.
  Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 inverse() const {
    const float det = a * d - b * c;
    // A zero scale on either axis makes the determinant 0 and the matrix has no inverse; the
    // identity is returned instead of dividing by zero.
    if (det == 0) return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The new translation is the old one sent through the inverted linear part and negated. With
    // scale 2 and tx 4, x 1 maps to 6; the inverse has ia 0.5 and translation -2, and 0.5 * 6 - 2
    // is 1 again.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

}  // namespace cb
