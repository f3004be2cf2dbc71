#include "platform/ui/rect_transform.h"

#include "platform/core/world.h"
#include "platform/ui/ui_canvas.h"

#include <utility>
#include <vector>

namespace cb {

namespace {

void collectSubtree(Node& n, std::vector<std::pair<RectTransform*, Vec2>>& out) {
  for (Node* c : n.children()) {
    if (auto* rt = c->getComponent<RectTransform>()) out.emplace_back(rt, rt->anchoredPosition());
    collectSubtree(*c, out);
  }
}

Vec2 lerp(Vec2 a, Vec2 b, Vec2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

// Adds the component when it is missing, so asking can change the node.
RectTransform& rectOf(Node& node) {
  if (auto* rt = node.getComponent<RectTransform>()) return *rt;
  return *node.addComponent<RectTransform>();
}

// Looks at the direct parent only; a plain node in between counts as no parent rectangle.
RectTransform* RectTransform::parentRect() const {
  Node* p = node().parent();
  return p != nullptr ? p->getComponent<RectTransform>() : nullptr;
}

// Relative to the node's own pivot. In a parent 200 wide, anchors 0 to 1 and a size delta of -20
// give a width of 180, and a centred pivot puts x at -90.
Rect RectTransform::rect() const {
  const RectTransform* p = parentRect();
  const Rect pr = p != nullptr ? p->rect() : Rect{};
  const float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  const float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vec2 RectTransform::anchorReference() const {
  const RectTransform* p = parentRect();
  if (p == nullptr) return {};
  const Rect pr = p->rect();
  // The pivot picks the point between the anchors on each axis: anchors 0 and 1 with pivot 0.5
  // refer to the parent's middle.
  const Vec2 a = lerp(anchorMin_, anchorMax_, pivot_);
  return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

Vec2 RectTransform::anchoredPosition() const {
  return node().localPosition().xy() - anchorReference();
}

void RectTransform::setAnchoredPosition(Vec2 p) {
  const Vec2 ref = anchorReference();
  const Vec3 lp = node().localPosition();
  node().setLocalPosition({ref.x + p.x, ref.y + p.y, lp.z});
}

template <class F>
void RectTransform::change(F f) {
  // Positions must be read before f() runs, because the new values move the reference points they
  // are measured from.
  const Vec2 own = anchoredPosition();
  std::vector<std::pair<RectTransform*, Vec2>> inside;
  collectSubtree(node(), inside);
  f();
  setAnchoredPosition(own);
  for (auto& [rt, ap] : inside)
    rt->setAnchoredPosition(ap);
}

void RectTransform::setAnchorMin(Vec2 a) {
  change([&] { anchorMin_ = a; });
}
void RectTransform::setAnchorMax(Vec2 a) {
  change([&] { anchorMax_ = a; });
}
void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  // Unchanged values skip the walk over the subtree, which matters when a layout group places its
  // children again and again.
  if (min == anchorMin_ && max == anchorMax_) return;
  change([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}
void RectTransform::setPivot(Vec2 p) {
  if (p == pivot_) return;
  change([&] { pivot_ = p; });
}
void RectTransform::setSizeDelta(Vec2 s) {
  if (s == sizeDelta_) return;
  change([&] { sizeDelta_ = s; });
}

// The lower-left corner measured from the lower-left anchor; offsetMax() is the upper-right corner
// from the upper-right anchor.
Vec2 RectTransform::offsetMin() const {
  const Vec2 ap = anchoredPosition();
  return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() const {
  const Vec2 ap = anchoredPosition();
  return {ap.x + sizeDelta_.x * (1 - pivot_.x), ap.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::setOffsetMin(Vec2 o) {
  // The opposite corner is read first, as resizing would move it. With offsetMax at -10 and o at
  // 10 the size delta is -20, and a centred pivot gives position 0.
  const Vec2 mx = offsetMax();
  setSizeDelta(mx - o);
  setAnchoredPosition({o.x + sizeDelta_.x * pivot_.x, o.y + sizeDelta_.y * pivot_.y});
}

void RectTransform::setOffsetMax(Vec2 o) {
  const Vec2 mn = offsetMin();
  setSizeDelta(o - mn);
  setAnchoredPosition({mn.x + sizeDelta_.x * pivot_.x, mn.y + sizeDelta_.y * pivot_.y});
}

// Solves rect() for the size delta: a width of 150 between anchors 0 and 1 of a parent 200 wide
// needs -50. The other axis keeps its delta.
void RectTransform::setSizeWithCurrentAnchors(int axis, float size) {
  const RectTransform* p = parentRect();
  const Rect pr = p != nullptr ? p->rect() : Rect{};
  Vec2 s = sizeDelta_;
  if (axis == 0)
    s.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
  else
    s.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
  setSizeDelta(s);
}

void RectTransform::set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                        Vec2 sizeDelta) {
  if (anchorMin == anchorMin_ && anchorMax == anchorMax_ && pivot == pivot_ &&
      sizeDelta == sizeDelta_) {
    setAnchoredPosition(anchoredPosition);
    return;
  }
  change([&] {
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    sizeDelta_ = sizeDelta;
  });
  // Has to follow change(), which puts the old anchored position back.
  setAnchoredPosition(anchoredPosition);
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
  change([&] {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
  });
  setOffsetMin({left, bottom});
  // Margins count inwards, but offsetMax points right and up, hence the signs.
  setOffsetMax({-right, -top});
}

std::array<Vec2, 4> RectTransform::worldCorners() const {
  const Rect r = rect();
  const Affine2 m = node().localToWorld();
  // Counter-clockwise from the bottom-left in local space; rotation or mirroring carries the order
  // along.
  return {m.apply({r.x, r.y}), m.apply({r.xMax(), r.y}), m.apply({r.xMax(), r.yMax()}),
          m.apply({r.x, r.yMax()})};
}

// A rectangle under a canvas that lives in the drawing is seen through the canvas camera; every
// other one is in screen pixels already.
Affine2 RectTransform::worldToScreen() const {
  for (const Node* n = &node(); n != nullptr; n = n->parent()) {
    const auto* canvas = n->getComponent<UICanvas>();
    if (canvas == nullptr) continue;
    if (canvas->worldSpace()) return world().canvasView();
    if (n->parent() == nullptr) break;
  }
  return {};
}

Rect RectTransform::screenBounds() const {
  auto c = worldCorners();
  const Affine2 view = worldToScreen();
  for (Vec2& p : c)
    p = view.apply(p);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::screenToLocal(Vec2 screen) const {
  return node().worldToLocal().apply(worldToScreen().inverse().apply(screen));
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
  const Rect r = rect();
  const Vec2 l = screenToLocal(screen);
  // Edges count as inside, so two touching rectangles both contain a point on their shared edge.
  return l.x >= r.x && l.x <= r.xMax() && l.y >= r.y && l.y <= r.yMax();
}

}  // namespace cb
