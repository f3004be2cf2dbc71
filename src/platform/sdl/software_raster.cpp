#include "platform/sdl/software_raster.h"

#include <algorithm>
#include <cmath>

namespace cb {
namespace {

// E(x, y) = a x + b y + c: positive inside a triangle of positive area in y-down pixels.
// `bias` is 0 for a top or left edge (E == 0 counts as inside) and a tiny amount otherwise.
struct Edge {
  float a, b, c;
  float bias;
};

Edge makeEdge(Vec2 p, Vec2 q) {
  Edge e{p.y - q.y, q.x - p.x, p.x * q.y - q.x * p.y, 0};
  // With y down and positive area, a > 0 is an edge running upwards, with the inside to its right,
  // and a == 0 with b > 0 is a top edge. Neighbouring triangles run along a shared edge in
  // opposite directions, so just one of them claims centres lying exactly on it.
  const bool topOrLeft = (e.a == 0 && e.b > 0) || e.a > 0;
  e.bias = topOrLeft ? 0.0f : 1e-7f;
  return e;
}

// x × y / 255, rounded, for bytes.
inline int mul255(int x, int y) {
  // Avoids a division: 255 × 255 gives t = 65153, then (65153 + 254) >> 8 = 255, so full strength
  // loses nothing.
  const int t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

// A value interpolated over the triangle: its value at (0, 0) and its steps in x and y.
struct Plane {
  float at0, dx, dy;
  float at(float x, float y) const { return at0 + dx * x + dy * y; }
};

// `invArea` is one over twice the signed area, with the points in this same order. For (0,0),
// (4,0), (0,4) with values 0, 8, 0 it is 1/16, so dx = 8 * 4 / 16 = 2 and dy = 0.
Plane plane(Vec2 p0, Vec2 p1, Vec2 p2, float f0, float f1, float f2, float invArea) {
  // Gradient of the linear function through the three points.
  const float dx = ((f1 - f0) * (p2.y - p0.y) - (f2 - f0) * (p1.y - p0.y)) * invArea;
  const float dy = ((f2 - f0) * (p1.x - p0.x) - (f1 - f0) * (p2.x - p0.x)) * invArea;
  return {f0 - dx * p0.x - dy * p0.y, dx, dy};
}

// One triangle ready to fill: its edges, its interpolated texture coordinates and colour, and
// the rows it covers.
struct Triangle {
  Edge e0, e1, e2;
  Plane pu, pv, pr, pg, pb, pa;
  Color32 c0;
  bool flat;
  float xmin, xmax;
  int y0, y1;
};

// The triangle of the three indices, turned to positive area; nothing when an index is out of
// range, a corner is not finite or the triangle has no area.
[[gnu::always_inline]] inline bool setUp(const RasterTarget& target,
                                         const std::vector<Vec2>& positions, const DrawBatch& batch,
                                         float tw, float th, size_t t, Triangle& tri) {
  const size_t n = positions.size();
  const auto& idx = batch.indices;
  int i0 = idx[t], i1 = idx[t + 1], i2 = idx[t + 2];
  if (i0 < 0 || i1 < 0 || i2 < 0 || static_cast<size_t>(i0) >= n || static_cast<size_t>(i1) >= n ||
      static_cast<size_t>(i2) >= n)
    return false;
  Vec2 p0 = positions[static_cast<size_t>(i0)], p1 = positions[static_cast<size_t>(i1)],
       p2 = positions[static_cast<size_t>(i2)];
  if (!std::isfinite(p0.x) || !std::isfinite(p0.y) || !std::isfinite(p1.x) ||
      !std::isfinite(p1.y) || !std::isfinite(p2.x) || !std::isfinite(p2.y))
    return false;
  float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  if (std::fabs(area) < 1e-6f) return false;
  if (area < 0) {
    std::swap(p1, p2);
    std::swap(i1, i2);
    area = -area;
  }
  const float inv = 1.0f / area;
  const Vertex& v0 = batch.vertices[static_cast<size_t>(i0)];
  const Vertex& v1 = batch.vertices[static_cast<size_t>(i1)];
  const Vertex& v2 = batch.vertices[static_cast<size_t>(i2)];
  tri.e0 = makeEdge(p1, p2);
  tri.e1 = makeEdge(p2, p0);
  tri.e2 = makeEdge(p0, p1);
  tri.pu = plane(p0, p1, p2, std::clamp(v0.uv.x, 0.0f, 1.0f) * tw,
                 std::clamp(v1.uv.x, 0.0f, 1.0f) * tw, std::clamp(v2.uv.x, 0.0f, 1.0f) * tw, inv);
  tri.pv = plane(p0, p1, p2, std::clamp(v0.uv.y, 0.0f, 1.0f) * th,
                 std::clamp(v1.uv.y, 0.0f, 1.0f) * th, std::clamp(v2.uv.y, 0.0f, 1.0f) * th, inv);
  tri.c0 = v0.color;
  tri.flat = v0.color == v1.color && v1.color == v2.color;
  tri.pr = plane(p0, p1, p2, v0.color.r, v1.color.r, v2.color.r, inv);
  tri.pg = plane(p0, p1, p2, v0.color.g, v1.color.g, v2.color.g, inv);
  tri.pb = plane(p0, p1, p2, v0.color.b, v1.color.b, v2.color.b, inv);
  tri.pa = plane(p0, p1, p2, v0.color.a, v1.color.a, v2.color.a, inv);
  tri.y0 = std::max(0, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
  tri.y1 = std::min(target.height - 1, static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))));
  tri.xmin = std::min({p0.x, p1.x, p2.x});
  tri.xmax = std::max({p0.x, p1.x, p2.x});
  return true;
}

// The span of pixel centres on the row inside all three edges; false when there is none.
[[gnu::always_inline]] inline bool rowSpan(const RasterTarget& target, const Triangle& tri,
                                           float yc, int& x0, int& x1) {
  float lo = tri.xmin - 1, hi = tri.xmax + 1;
  for (const Edge* e : {&tri.e0, &tri.e1, &tri.e2}) {
    const float rest = e->b * yc + e->c;
    if (e->a > 0) {
      lo = std::max(lo, -rest / e->a);
    } else if (e->a < 0) {
      hi = std::min(hi, -rest / e->a);
    } else if (rest < e->bias) {
      return false;
    }
  }
  if (lo > hi) return false;
  x0 = std::max(0, static_cast<int>(std::floor(lo - 0.5f)));
  x1 = std::min(target.width - 1, static_cast<int>(std::ceil(hi - 0.5f)));
  return x0 <= x1;
}

// One row of the triangle: each pixel inside takes the texel times the colour, blended over.
[[gnu::always_inline]] inline void fillRow(RasterTarget& target, const RasterTexture& texture,
                                           const Triangle& tri, int y) {
  const float yc = static_cast<float>(y) + 0.5f;
  int x0 = 0, x1 = 0;
  if (!rowSpan(target, tri, yc, x0, x1)) return;
  const Edge &e0 = tri.e0, &e1 = tri.e1, &e2 = tri.e2;
  const Plane &pu = tri.pu, &pv = tri.pv, &pr = tri.pr, &pg = tri.pg, &pb = tri.pb, &pa = tri.pa;
  const float xc0 = static_cast<float>(x0) + 0.5f;
  float E0 = e0.a * xc0 + e0.b * yc + e0.c, E1 = e1.a * xc0 + e1.b * yc + e1.c,
        E2 = e2.a * xc0 + e2.b * yc + e2.c;
  float u = pu.at(xc0, yc), v = pv.at(xc0, yc);
  float r = pr.at(xc0, yc), g = pg.at(xc0, yc), b = pb.at(xc0, yc), al = pa.at(xc0, yc);
  uint8_t* d = target.pixels + static_cast<size_t>(y) * static_cast<size_t>(target.pitch) +
               static_cast<size_t>(x0) * 4;
  for (int x = x0; x <= x1; ++x, d += 4, E0 += e0.a, E1 += e1.a, E2 += e2.a, u += pu.dx, v += pv.dx,
           r += pr.dx, g += pg.dx, b += pb.dx, al += pa.dx) {
    if (E0 < e0.bias || E1 < e1.bias || E2 < e2.bias) continue;
    const int tx = std::clamp(static_cast<int>(u), 0, texture.width - 1);
    const int ty = std::clamp(static_cast<int>(v), 0, texture.height - 1);
    const Color32 s2 = texture.texels[static_cast<size_t>(ty) * static_cast<size_t>(texture.width) +
                                      static_cast<size_t>(tx)];
    int cr = tri.c0.r, cg = tri.c0.g, cb2 = tri.c0.b, ca = tri.c0.a;
    if (!tri.flat) {
      cr = std::clamp(static_cast<int>(std::floor(r + 0.5f)), 0, 255);
      cg = std::clamp(static_cast<int>(std::floor(g + 0.5f)), 0, 255);
      cb2 = std::clamp(static_cast<int>(std::floor(b + 0.5f)), 0, 255);
      ca = std::clamp(static_cast<int>(std::floor(al + 0.5f)), 0, 255);
    }
    const int sa = mul255(s2.a, ca);
    if (sa == 0) continue;
    const int keep = 255 - sa;
    d[0] = static_cast<uint8_t>(mul255(mul255(s2.r, cr), sa) + mul255(d[0], keep));
    d[1] = static_cast<uint8_t>(mul255(mul255(s2.g, cg), sa) + mul255(d[1], keep));
    d[2] = static_cast<uint8_t>(mul255(mul255(s2.b, cb2), sa) + mul255(d[2], keep));
    d[3] = static_cast<uint8_t>(sa + mul255(d[3], keep));
  }
}

}  // namespace

void rasterizeTriangles(RasterTarget& target, const std::vector<Vec2>& positions,
                        const DrawBatch& batch, const RasterTexture& texture) {
  if (target.pixels == nullptr || texture.texels == nullptr || texture.width <= 0 ||
      texture.height <= 0)
    return;
  const float tw = static_cast<float>(texture.width), th = static_cast<float>(texture.height);
  Triangle tri{};
  for (size_t t = 0; t + 2 < batch.indices.size(); t += 3) {
    if (!setUp(target, positions, batch, tw, th, t, tri)) continue;
    for (int y = tri.y0; y <= tri.y1; ++y)
      fillRow(target, texture, tri, y);
  }
}

}  // namespace cb
