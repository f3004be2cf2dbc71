#include "platform/ui/scroll_view.h"

#include <cmath>

#include "platform/core/world.h"

namespace cb {

// Approximates exponential decay with a polynomial, so large steps stay stable; `velocity` must be
// kept by the caller between steps. With current 0, target 10, velocity 0, smoothTime 0.1 and dt
// 0.02, e is about 0.67, the result about 0.62 and the new velocity about 54.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  if (dt <= 0) return current;
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // No overshoot past the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}

namespace {

constexpr float kRestDistance = 0.01f;  // pixels: closer than this to its bound is at its bound

// How far a drag past the edge really moves the content: less and less the further it goes.
float rubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  const float s = std::abs(overStretch);
  // The result approaches viewSize without reaching it and keeps the sign of the overstretch: 100
  // past the edge of a 100 wide view gives about 35.
  return (1 - 1 / (s * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

float axis(Vec2 v, int a) {
  return a == 0 ? v.x : v.y;
}
void setAxis(Vec2& v, int a, float f) {
  (a == 0 ? v.x : v.y) = f;
}

}  // namespace

// Called for its side effect: the node gets a rectangle if it has none, which viewport() falls
// back on.
void ScrollView::awake() {
  rectOf(node());
}

void ScrollView::onCloned(const CloneMap& map) {
  content_ = map.remap(content_);
  viewport_ = map.remap(viewport_);
}

// Without this a glide would resume on enabling, and onDrag() would go on with a drag whose start
// is out of date.
void ScrollView::onDisable() {
  dragging_ = false;
  velocity_ = {};
}

// Null clears the content; contentBounds() then equals the view, and the handlers and step()
// return early.
void ScrollView::setContent(RectTransform* c) {
  content_ = c != nullptr ? c->ref<RectTransform>() : Ref<RectTransform>();
}

RectTransform* ScrollView::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return &rectOf(node());
}

void ScrollView::setViewport(RectTransform* v) {
  viewport_ = v != nullptr ? v->ref<RectTransform>() : Ref<RectTransform>();
}

ScrollView::Bounds ScrollView::viewBounds() const {
  const Rect r = viewport()->rect();
  return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

// The shift is added after the transform, so a caller can test a position without moving the
// content.
ScrollView::Bounds ScrollView::contentBounds(Vec2 shift) const {
  RectTransform* c = content_.get();
  if (c == nullptr) return viewBounds();
  // The content's corners in the viewport's space.
  const Affine2 toView = viewport()->node().worldToLocal() * c->node().localToWorld();
  const Rect r = c->rect();
  const Vec2 pts[4] = {toView.apply({r.x, r.y}), toView.apply({r.xMax(), r.y}),
                       toView.apply({r.xMax(), r.yMax()}), toView.apply({r.x, r.yMax()})};
  Bounds b{pts[0], pts[0]};
  for (const Vec2& p : pts) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  b.min += shift;
  b.max += shift;
  // Content smaller than the view is kept at its pivot's side.
  const Bounds v = viewBounds();
  // The bounds are padded to the view's size, the excess split by the pivot: content 60 high in a
  // view of 100 with pivot y 1 grows by 40 downwards only, so it rests at the top. Callers can
  // therefore rely on bounds at least as large as the view.
  for (int a = 0; a < 2; ++a) {
    const float excess = (axis(v.max, a) - axis(v.min, a)) - (axis(b.max, a) - axis(b.min, a));
    if (excess > 0) {
      const float p = axis(c->pivot(), a);
      setAxis(b.min, a, axis(b.min, a) - excess * p);
      setAxis(b.max, a, axis(b.max, a) + excess * (1 - p));
    }
  }
  return b;
}

Vec2 ScrollView::contentSize() const {
  const Bounds b = contentBounds({});
  return b.max - b.min;
}

// Returns the move that would bring the content back, not the overshoot itself: with the view at
// 0..100 and the content at 20..320, off.x is -20. Axes that don't scroll report zero, as does
// unrestricted movement.
Vec2 ScrollView::calculateOffset(Vec2 delta) const {
  Vec2 off;
  if (movement_ == MovementType::Unrestricted) return off;
  const Bounds v = viewBounds();
  const Bounds c = contentBounds(delta);
  if (horizontal_) {
    if (c.min.x > v.min.x)
      off.x = v.min.x - c.min.x;
    else if (c.max.x < v.max.x)
      off.x = v.max.x - c.max.x;
  }
  if (vertical_) {
    if (c.max.y < v.max.y)
      off.y = v.max.y - c.max.y;
    else if (c.min.y > v.min.y)
      off.y = v.min.y - c.min.y;
  }
  return off;
}

// An axis that is switched off keeps its current coordinate, so callers may pass a full position
// without checking.
void ScrollView::setContentAnchoredPosition(Vec2 p) {
  RectTransform* c = content_.get();
  if (c == nullptr) return;
  const Vec2 cur = c->anchoredPosition();
  if (!horizontal_) p.x = cur.x;
  if (!vertical_) p.y = cur.y;
  if (!(p == cur)) c->setAnchoredPosition(p);
}

// Not clamped: content pulled past its left edge by 20 with a span of 200 reads -0.1.
Vec2 ScrollView::normalizedPosition() const {
  const Bounds v = viewBounds();
  const Bounds c = contentBounds({});
  Vec2 out;
  for (int a = 0; a < 2; ++a) {
    const float span = (axis(c.max, a) - axis(c.min, a)) - (axis(v.max, a) - axis(v.min, a));
    float n = 0;
    // With nothing to scroll the division is meaningless, so the axis reads as one end or the
    // other.
    if (span > 0.0001f)
      n = (axis(v.min, a) - axis(c.min, a)) / span;
    else
      n = axis(v.min, a) > axis(c.min, a) ? 1.0f : 0.0f;
    setAxis(out, a, n);
  }
  return out;
}

void ScrollView::setNormalizedPosition(Vec2 p) {
  RectTransform* c = content_.get();
  if (c == nullptr) return;
  const Bounds v = viewBounds();
  const Bounds b = contentBounds({});
  Vec2 ap = c->anchoredPosition();
  for (int a = 0; a < 2; ++a) {
    const float span = (axis(b.max, a) - axis(b.min, a)) - (axis(v.max, a) - axis(v.min, a));
    // Inverse of normalizedPosition(). For a view starting at 0 and a span of 200, p = 0.25 wants
    // the content's left edge at -50; the anchored position then moves by the difference.
    const float wantMin = axis(v.min, a) - axis(p, a) * span;
    setAxis(ap, a, axis(ap, a) + (wantMin - axis(b.min, a)));
  }
  // Both axes are set directly here, whatever scrolling is on.
  if (!(ap == c->anchoredPosition())) c->setAnchoredPosition(ap);
  velocity_ = {};
}

// The glide stops on both axes, since setNormalizedPosition() clears the whole velocity.
void ScrollView::setHorizontalNormalizedPosition(float v) {
  setNormalizedPosition({v, normalizedPosition().y});
}

void ScrollView::setVerticalNormalizedPosition(float v) {
  setNormalizedPosition({normalizedPosition().x, v});
}

Vec2 ScrollView::localPoint(Vec2 screen) const {
  return viewport()->screenToLocal(screen);
}

bool ScrollView::handles(PointerEventKind kind) const {
  return kind == PointerEventKind::InitializePotentialDrag || kind == PointerEventKind::BeginDrag ||
         kind == PointerEventKind::Drag || kind == PointerEventKind::EndDrag ||
         kind == PointerEventKind::Scroll;
}

// Pressing on gliding content stops it, even if no drag follows.
void ScrollView::onInitializePotentialDrag(PointerEvent&) {
  velocity_ = {};
}

void ScrollView::onBeginDrag(PointerEvent& e) {
  if (content_.get() == nullptr) return;
  dragging_ = true;
  // Measured in the viewport rather than the content, because the content moves during the drag
  // and would shift its own reference.
  pointerStart_ = localPoint(e.position);
  contentStart_ = content_->anchoredPosition();
  // Gives step() a base for the first velocity sample, so movement from before the drag isn't
  // counted.
  prevPosition_ = contentStart_;
}

void ScrollView::onDrag(PointerEvent& e) {
  RectTransform* c = content_.get();
  if (!dragging_ || c == nullptr) return;
  const Vec2 delta = localPoint(e.position) - pointerStart_;
  // Built from the drag's start instead of the last position, so the damping past an edge doesn't
  // accumulate and bringing the pointer back brings the content back.
  Vec2 pos = contentStart_ + delta;
  const Vec2 off = calculateOffset(pos - c->anchoredPosition());
  pos += off;
  // At this point `pos` sits exactly on the edge. Elastic movement subtracts a damped part of the
  // correction, which puts the content past the edge again by less than the pointer travelled.
  if (movement_ == MovementType::Elastic) {
    const Bounds v = viewBounds();
    for (int a = 0; a < 2; ++a)
      if (axis(off, a) != 0)
        setAxis(pos, a, axis(pos, a) - rubberDelta(axis(off, a), axis(v.max, a) - axis(v.min, a)));
  }
  setContentAnchoredPosition(pos);
}

void ScrollView::onEndDrag(PointerEvent&) {
  dragging_ = false;
}

void ScrollView::onScroll(PointerEvent& e) {
  RectTransform* c = content_.get();
  if (c == nullptr) return;
  // The wheel turned towards the user shows what lies below (content up, y is up) or, on a
  // sideways strip, what lies to the right.
  Vec2 d{0, -e.scrollDelta};
  if (!vertical_ && horizontal_) d = {e.scrollDelta, 0};
  Vec2 pos = c->anchoredPosition() + d * sensitivity_;
  if (movement_ == MovementType::Clamped) pos += calculateOffset(pos - c->anchoredPosition());
  setContentAnchoredPosition(pos);
}

void ScrollView::scrollIntoView(Rect screen) {
  RectTransform* c = content_.get();
  RectTransform* view = viewport();
  if (c == nullptr || view == nullptr) return;
  const Rect v = view->screenBounds();
  // Along each axis the shift that brings the nearer edge in; a rectangle larger than the
  // view shows its start.
  auto shift = [](float lo, float hi, float viewLo, float viewHi) {
    if (hi - lo > viewHi - viewLo || lo < viewLo) return viewLo - lo;
    if (hi > viewHi) return viewHi - hi;
    return 0.0f;
  };
  Vec2 d{horizontal_ ? shift(screen.x, screen.xMax(), v.x, v.xMax()) : 0,
         vertical_ ? shift(screen.y, screen.yMax(), v.y, v.yMax()) : 0};
  // A rectangle taller than the view shows its top, where reading starts.
  if (vertical_ && screen.height > v.height) d.y = v.yMax() - screen.yMax();
  if (d == Vec2{}) return;
  const Vec2 from = screen.center();
  Vec2 pos = c->anchoredPosition() + (localPoint(from + d) - localPoint(from));
  if (movement_ != MovementType::Unrestricted) pos += calculateOffset(pos - c->anchoredPosition());
  velocity_ = {};
  setContentAnchoredPosition(pos);
}

void ScrollView::update() {
  step(static_cast<float>(world().time().unscaledDeltaTime));
}

void ScrollView::step(float dt) {
  RectTransform* c = content_.get();
  if (c == nullptr || dt <= 0) return;
  const Vec2 offset = calculateOffset({});
  if (!dragging_ && (!(offset == Vec2{}) || !(velocity_ == Vec2{}))) {
    Vec2 pos = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      float v = axis(velocity_, a);
      if (movement_ == MovementType::Elastic && axis(offset, a) != 0) {
        // The spring closes in on its bound ever more slowly; the last hundredth of a pixel
        // is taken at once, so that the content comes to rest (and frames stop changing).
        const float to = axis(pos, a) + axis(offset, a);
        const float next = smoothDamp(axis(pos, a), to, v, elasticity_, dt);
        setAxis(pos, a, std::abs(to - next) < kRestDistance ? to : next);
        if (std::abs(v) < 1) v = 0;
      } else if (inertia_) {
        v *= std::pow(deceleration_, dt);
        if (std::abs(v) < 1) v = 0;
        setAxis(pos, a, axis(pos, a) + v * dt);
      } else {
        v = 0;
      }
      setAxis(velocity_, a, v);
    }
    if (movement_ == MovementType::Clamped) pos += calculateOffset(pos - c->anchoredPosition());
    setContentAnchoredPosition(pos);
  }
  if (dragging_ && inertia_) {
    const Vec2 now = c->anchoredPosition();
    const Vec2 fresh = (now - prevPosition_) / dt;
    const float k = std::min(1.0f, dt * 10);
    velocity_ = velocity_ + (fresh - velocity_) * k;
  }
  if (!horizontal_) velocity_.x = 0;
  if (!vertical_) velocity_.y = 0;
  prevPosition_ = c->anchoredPosition();
  const Vec2 n = normalizedPosition();
  if (!(n == lastNormalized_)) {
    lastNormalized_ = n;
    onValueChanged(n);
  }
}

}  // namespace cb
