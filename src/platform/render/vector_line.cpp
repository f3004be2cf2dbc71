#include "platform/render/vector_line.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/key_hash.h"

namespace cb {
namespace {

struct CapStyle {
  EndCap type;
  TexturePtr lineTexture;
  TexturePtr capTexture;
};

// Built on first use, so a call made during static initialisation also finds a constructed map.
std::map<std::string, CapStyle>& capStyles() {
  static std::map<std::string, CapStyle> styles;
  return styles;
}

// A quarter turn counter-clockwise: the left side of a line running along d, with y up.
Vec2 perp(Vec2 d) {
  return {-d.y, d.x};
}
Vec2 normalized(Vec2 v) {
  const float l = v.length();
  // A zero vector has no direction; the x axis stands in and avoids a division by zero.
  return l > 0 ? v / l : Vec2{1, 0};
}
// Positive when b turns left from a, negative when it turns right, zero when they are parallel.
float cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}
// Rounds to the nearest value, so halfway from 0 to 255 gives 128. t must stay within 0..1 for the
// result to fit a byte.
Color32 lerp32(Color32 a, Color32 b, float t) {
  auto ch = [t](uint8_t x, uint8_t y) {
    return static_cast<uint8_t>(
        std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
  };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

// How many tiles a line texture holds side by side (see the header).
int tileVariants(const Texture* t) {
  if (t == nullptr || t->height() <= 0 || t->width() < 2 * t->height() ||
      t->width() % t->height() != 0)
    return 1;
  return t->width() / t->height();
}

uint32_t mixBits(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

uint32_t nameSeed(const std::string& name) {
  uint32_t h = 2166136261u;
  for (const char c : name)
    h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

// Uniform Catmull-Rom between p1 and p2.
Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  // t = 0 gives exactly p1 and t = 1 gives p2 up to rounding, so neighbouring intervals meet at
  // their control point.
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}
}  // namespace

VectorLine* VectorLine::create(World& world, const std::string& name, Points points, float width,
                               LineType type, Joins joins, Node* parent) {
  Node* n = world.createNode(name, parent);
  auto* line = n->addComponent<VectorLine>();
  line->points_ = points ? std::move(points) : std::make_shared<std::vector<Vec3>>();
  line->width_ = width;
  line->type_ = type;
  line->joins_ = joins;
  line->drawEnd_ = std::max(0, static_cast<int>(line->points_->size()) - 1);
  line->tileSeed_ = nameSeed(name);
  return line;
}

void VectorLine::destroy(VectorLine* line) {
  // Takes the whole node away, with any other components on it. Null and already destroyed lines
  // are passed over.
  if (line != nullptr && !line->destroyed()) line->world().destroy(&line->node());
}

void VectorLine::destroy(const std::vector<VectorLine*>& lines) {
  for (VectorLine* l : lines)
    destroy(l);
}

void VectorLine::setEndCap(const std::string& name, EndCap type, TexturePtr lineTexture,
                           TexturePtr capTexture) {
  // A second call with the same name replaces the style. Lines see the change at their next
  // Draw(), when buildCaps() looks the name up.
  capStyles()[name] = {type, std::move(lineTexture), std::move(capTexture)};
}

bool VectorLine::hasEndCap(const std::string& name) {
  return capStyles().count(name) > 0;
}
void VectorLine::clearEndCaps() {
  capStyles().clear();
}

void VectorLine::setColor(Color c) {
  color_ = c;
  // One colour for the whole line wins only while the per-segment list is empty, as segmentColor()
  // asks that list first.
  colors_.clear();
  dirtyAll();
}

void VectorLine::setColors(const std::vector<Color32>& colors) {
  colors_ = colors;
  dirtyAll();
}

// A list shorter than the line repeats its last colour: with 3 entries, segment 7 gets entry 2.
// Negative segments get entry 0.
Color32 VectorLine::segmentColor(int segment) const {
  if (colors_.empty()) return color_.to32();
  const size_t i =
      std::clamp<size_t>(static_cast<size_t>(std::max(segment, 0)), 0, colors_.size() - 1);
  return colors_[i];
}

void VectorLine::addVertex(Vertex v, Vec2 centre) {
  if (coreFraction_ > 0) coreVertices_.push_back(coreOf(v, centre));
  vertices_.push_back(v);
}

Vertex VectorLine::coreOf(const Vertex& v, Vec2 centre) const {
  const Color32 white{255, 255, 255, v.color.a};
  return {centre + (v.position - centre) * coreFraction_, v.uv,
          lerp32(v.color, white, coreWhiten_)};
}

void VectorLine::makeSpline(const std::vector<Vec3>& cp, int segments, int startIndex, bool loop) {
  const int n = static_cast<int>(cp.size());
  if (n < 2 || segments < 1 || startIndex < 0) return;
  std::vector<Vec3>& pts = *points_;
  const int needed = startIndex + segments + 1;
  if (static_cast<int>(pts.size()) < needed) pts.resize(static_cast<size_t>(needed));
  const int intervals = loop ? n : n - 1;
  auto at = [&](int i) {
    if (loop) return cp[static_cast<size_t>(((i % n) + n) % n)];
    if (i < 0) return cp[0] * 2.0f - cp[1];
    if (i >= n) return cp[static_cast<size_t>(n - 1)] * 2.0f - cp[static_cast<size_t>(n - 2)];
    return cp[static_cast<size_t>(i)];
  };
  for (int s = 0; s <= segments; ++s) {
    const float f =
        static_cast<float>(s) / static_cast<float>(segments) * static_cast<float>(intervals);
    int k = std::min(static_cast<int>(f), intervals - 1);
    const float t = f - static_cast<float>(k);
    pts[static_cast<size_t>(startIndex) + static_cast<size_t>(s)] =
        catmullRom(at(k - 1), at(k), at(k + 1), at(k + 2), t);
  }
  rebuildFrom_ = std::min(rebuildFrom_, std::max(0, startIndex - 1 - drawStart_));
}

void VectorLine::makeCircle(Vec3 centre, float radius, int segments, int index) {
  if (segments < 3 || index < 0) return;
  std::vector<Vec3>& pts = *points_;
  const size_t end = static_cast<size_t>(index) + static_cast<size_t>(segments) + 1;
  if (pts.size() < end) pts.resize(end);
  for (int i = 0; i <= segments; ++i) {
    const double a = 2.0 * 3.14159265358979323846 * i / segments;
    pts[static_cast<size_t>(index) + static_cast<size_t>(i)] = {
        centre.x + radius * static_cast<float>(std::cos(a)),
        centre.y + radius * static_cast<float>(std::sin(a)), centre.z};
  }
  dirtyAll();
}

// The shape of one rebuild, shared by its segments and their corners: the points drawn, half
// the width, the texture's tiles and the joins.
struct VectorLine::Stroke {
  const std::vector<Vec2>& p;
  int segCount;
  float h;
  float tile;
  int variants;
  uint32_t tileSeed;
  Joins joins;
  float maxWeldDistance;

  // Texture u of a point `local` (0..1) into the tile that starts at line u `tileStart`.
  float tileU(float local, float tileStart) const {
    if (variants == 1) return local;
    const auto index = static_cast<uint32_t>(static_cast<int64_t>(tileStart));
    const uint32_t pick = mixBits(index * 0x9e3779b9u ^ tileSeed) % static_cast<uint32_t>(variants);
    return (static_cast<float>(pick) + local) / static_cast<float>(variants);
  }

  // Direction of segment s (relative), skipping zero-length ones.
  Vec2 dir(int s) const {
    for (int k = s; k >= 0; --k) {
      const Vec2 d = p[static_cast<size_t>(k) + 1] - p[static_cast<size_t>(k)];
      if (d.length() > 1e-6f) return normalized(d);
    }
    for (int k = s + 1; k < segCount; ++k) {
      const Vec2 d = p[static_cast<size_t>(k) + 1] - p[static_cast<size_t>(k)];
      if (d.length() > 1e-6f) return normalized(d);
    }
    return Vec2{1, 0};
  }

  // The offset of the edge at point i for segment s (s = i - 1: its end, s = i: its start),
  // welded to a shared miter when the corner allows it.
  Vec2 edgeOffset(int i, int s, bool& welded) const {
    welded = false;
    const Vec2 own = perp(dir(s)) * h;
    if (i <= 0 || i >= segCount || joins == Joins::None) return own;
    const Vec2 nin = perp(dir(i - 1)), nout = perp(dir(i));
    const Vec2 sum = nin + nout;
    if (sum.length() < 1e-3f) return own;  // a full reversal
    const Vec2 m = normalized(sum);
    const float c = Vec2::dot(m, nin);
    const float miter = h / std::max(c, 1e-3f);
    if (joins == Joins::Weld && miter - h <= std::max(maxWeldDistance, 0.0f)) {
      welded = true;
      return m * miter;
    }
    return own;
  }

  // The line's u at the start of segment `s`, in tiles.
  float uAt(int s) const {
    float u = 0;
    for (int k = 0; k < s; ++k)
      u += (p[static_cast<size_t>(k) + 1] - p[static_cast<size_t>(k)]).length() / tile;
    return u;
  }
};

void VectorLine::Draw() {
  static std::atomic<uint64_t> meshVersions{0};
  meshVersion_ = ++meshVersions;
  const std::vector<Vec3>& src = *points_;
  const int last = std::min(drawEnd_, static_cast<int>(src.size()) - 1);
  const int first = std::clamp(drawStart_, 0, std::max(last, 0));
  const int segCount = std::max(0, last - first);
  const int from = keepUnchangedPieces(segCount);

  std::vector<Vec2> p;
  p.reserve(static_cast<size_t>(segCount) + 1);
  for (int i = first; i <= last && i >= 0; ++i)
    p.push_back(src[static_cast<size_t>(i)].xy());

  const Stroke stroke{p,
                      segCount,
                      width_ * 0.5f,
                      std::max(width_ * textureScale_, 1e-3f),
                      tileVariants(texture_.get()),
                      tileSeed_,
                      joins_,
                      maxWeldDistance_};
  float u = 0;
  // Continue the texture where the kept part ended.
  if (from > 0 && from <= static_cast<int>(pieces_.size())) u = stroke.uAt(from);
  for (int s = from; s < segCount; ++s)
    u = addSegment(stroke, s, u);
  builtEnd_ = last;
  buildCaps(p, 0, segCount);
}

int VectorLine::keepUnchangedPieces(int segCount) {
  // Everything is rebuilt unless only the trailing points may have changed.
  int from = 0;
  if (endPointsUpdate_ > 0 && builtEnd_ >= 0) from = std::max(0, segCount - endPointsUpdate_);
  from = std::min({from, rebuildFrom_, static_cast<int>(pieces_.size())});
  rebuildFrom_ = 1 << 30;
  if (from < static_cast<int>(pieces_.size())) {
    vertices_.resize(static_cast<size_t>(pieces_[static_cast<size_t>(from)].firstVertex));
    if (coreFraction_ > 0) coreVertices_.resize(vertices_.size());
    indices_.resize(static_cast<size_t>(pieces_[static_cast<size_t>(from)].firstIndex));
    pieces_.resize(static_cast<size_t>(from));
  }
  if (coreFraction_ <= 0 || from == 0) coreVertices_.clear();
  return from;
}

float VectorLine::addSegment(const Stroke& stroke, int s, float u) {
  pieces_.push_back({static_cast<int>(vertices_.size()), static_cast<int>(indices_.size())});
  const Vec2 a = stroke.p[static_cast<size_t>(s)], b = stroke.p[static_cast<size_t>(s) + 1];
  const float len = (b - a).length();
  bool wStart = false, wEnd = false;
  const Vec2 oa = stroke.edgeOffset(s, s, wStart);
  const Vec2 ob = stroke.edgeOffset(s + 1, s, wEnd);
  const Color32 cEnd = segmentColor(s);
  const Color32 cStart = (smoothColor_ && !colors_.empty() && s > 0) ? segmentColor(s - 1) : cEnd;
  const float u0 = u, u1 = u + len / stroke.tile;
  // Cut at tile borders so every piece maps into one tile.
  float ua = u0;
  while (ua < u1 - 1e-6f || (len <= 1e-6f && ua == u0)) {
    const float tileStart = std::floor(ua + 1e-6f);
    const float ub = std::min(u1, tileStart + 1);
    const float ta = (u1 > u0) ? (ua - u0) / (u1 - u0) : 0,
                tb = (u1 > u0) ? (ub - u0) / (u1 - u0) : 1;
    const Vec2 ca = a + (b - a) * ta, cb2 = a + (b - a) * tb;
    const Vec2 offA = oa + (ob - oa) * ta, offB = oa + (ob - oa) * tb;
    const float la = stroke.tileU(ua - tileStart, tileStart),
                lb = stroke.tileU(ub - tileStart, tileStart);
    const Color32 colA = lerp32(cStart, cEnd, ta), colB = lerp32(cStart, cEnd, tb);
    const int base = static_cast<int>(vertices_.size());
    addVertex({ca - offA, {la, 0}, colA}, ca);
    addVertex({cb2 - offB, {lb, 0}, colB}, cb2);
    addVertex({cb2 + offB, {lb, 1}, colB}, cb2);
    addVertex({ca + offA, {la, 1}, colA}, ca);
    for (int k : {0, 1, 2, 0, 2, 3})
      indices_.push_back(base + k);
    if (ub <= ua || len <= 1e-6f) break;
    ua = ub;
  }
  if (!wEnd && s + 1 < stroke.segCount && joins_ != Joins::None) fillCorner(stroke, s, b, u1, cEnd);
  return u1;
}

void VectorLine::fillCorner(const Stroke& stroke, int s, Vec2 b, float u1, Color32 c) {
  const Vec2 din = stroke.dir(s), dout = stroke.dir(s + 1);
  const float turn = cross(din, dout);
  if (std::fabs(turn) > 1e-6f) {
    const float h = stroke.h;
    const float side = turn > 0 ? -1.0f : 1.0f;  // right side for a left turn
    const Vec2 e1 = b + perp(din) * h * side, e2 = b + perp(dout) * h * side;
    const float lastTile = std::floor(u1 - 1e-6f);
    const float lu = stroke.tileU(u1 - lastTile, lastTile);
    const float v = side > 0 ? 1.0f : 0.0f;
    const int base = static_cast<int>(vertices_.size());
    addVertex({b, {lu, 0.5f}, c}, b);
    addVertex({e1, {lu, v}, c}, b);
    addVertex({e2, {lu, v}, c}, b);
    for (int k : {0, 1, 2})
      indices_.push_back(base + k);
  }
}

void VectorLine::buildCaps(const std::vector<Vec2>& p, int /*from*/, int segCount) {
  for (int i = 0; i < 2; ++i) {
    capVertices_[i].clear();
    capCoreVertices_[i].clear();
  }
  capTexture_ = nullptr;
  auto it = capStyles().find(endCap_);
  if (endCap_.empty() || it == capStyles().end() || !it->second.capTexture || segCount < 1) return;
  const Texture& cap = *it->second.capTexture;
  capTexture_ = &cap;
  const float h = width_ * 0.5f;
  const float capLen = width_ * static_cast<float>(cap.width()) / static_cast<float>(cap.height());
  auto direction = [&](int a, int b) {
    const Vec2 d = p[static_cast<size_t>(b)] - p[static_cast<size_t>(a)];
    return normalized(d);
  };
  // Start: the cap's u = 1 edge meets the line; at the end its mirror image.
  const Vec2 d0 = direction(0, 1);
  const Vec2 n0 = perp(d0) * h;
  const Vec2 s = p.front();
  const Color32 c0 = segmentColor(0);
  capVertices_[0] = {{s - d0 * capLen - n0, {0, 0}, c0},
                     {s - n0, {1, 0}, c0},
                     {s + n0, {1, 1}, c0},
                     {s - d0 * capLen + n0, {0, 1}, c0}};
  const Vec2 d1 = direction(segCount - 1, segCount);
  const Vec2 n1 = perp(d1) * h;
  const Vec2 e = p.back();
  const Color32 c1 = segmentColor(segCount - 1);
  capVertices_[1] = {{e - n1, {1, 0}, c1},
                     {e + d1 * capLen - n1, {0, 0}, c1},
                     {e + d1 * capLen + n1, {0, 1}, c1},
                     {e + n1, {1, 1}, c1}};
  if (coreFraction_ > 0)
    for (int i = 0; i < 2; ++i)
      for (const Vertex& v : capVertices_[i])
        capCoreVertices_[i].push_back(coreOf(v, i == 0 ? s : e));
}

void VectorLine::draw(DrawList& out) const {
  if (indices_.empty()) return;
  const Affine2 m = node().localToWorld();
  DrawBatch& b = out.batch(texture_.get(), BlendMode::Alpha, false, true);
  const int base = static_cast<int>(b.vertices.size());
  for (const Vertex& v : vertices_)
    b.vertices.push_back({m.apply(v.position), v.uv, v.color});
  for (int i : indices_)
    b.indices.push_back(base + i);
  if (coreVertices_.size() == vertices_.size()) {
    const int coreBase = static_cast<int>(b.vertices.size());
    for (const Vertex& v : coreVertices_)
      b.vertices.push_back({m.apply(v.position), v.uv, v.color});
    for (int i : indices_)
      b.indices.push_back(coreBase + i);
  }
  if (capTexture_ != nullptr) {
    for (const auto* caps : {capVertices_, capCoreVertices_})
      for (int k = 0; k < 2; ++k) {
        const std::vector<Vertex>& quad = caps[k];
        if (quad.size() != 4) continue;
        const Vertex corners[4] = {{m.apply(quad[0].position), quad[0].uv, quad[0].color},
                                   {m.apply(quad[1].position), quad[1].uv, quad[1].color},
                                   {m.apply(quad[2].position), quad[2].uv, quad[2].color},
                                   {m.apply(quad[3].position), quad[3].uv, quad[3].color}};
        out.addQuad(capTexture_, corners, BlendMode::Alpha, false, true);
      }
  }
}

std::optional<uint64_t> VectorLine::contentKey() const {
  if (indices_.empty()) return kDrawsNothing;
  KeyHash h;
  // Stands for points, width and colours as of the last Draw(). Texture versions and the node's
  // placement are added because they can change without one.
  h.add(meshVersion_);
  // Texture ids start at 1, so 0 clearly means no texture.
  h.add(texture_ ? texture_->id() : 0).add(texture_ ? texture_->version() : 0);
  h.add(capTexture_ != nullptr ? capTexture_->id() : 0)
      .add(capTexture_ != nullptr ? capTexture_->version() : 0);
  return h.addPlacement(node()).value();
}

std::optional<Rect> VectorLine::screenRect() const {
  if (vertices_.empty()) return std::nullopt;
  const Affine2 m = node().localToWorld();
  // Starts inside out, so the first vertex sets all four sides. Moving each vertex, not just the
  // corners of a local box, keeps the result tight when the node is rotated.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Vertex& v : vertices_) {
    const Vec2 q = m.apply(v.position);
    x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  }
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace cb
