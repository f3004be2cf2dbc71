/*
 * Keeps a value within a range and mirrors it in the anchors of a fill and a handle. Pointer input
 * becomes a 0..1 fraction along the track, then a value, and set() is where the value is clamped,
 * stored, drawn and announced. Reversed directions flip the fraction once on input and once on
 * drawing, so the two must stay in step.
 */
#include "platform/ui/slider.h"

#include <cmath>

namespace cb {

void Slider::onCloned(const CloneMap& map) {
  Selectable::onCloned(map);
  fill_ = map.remap(fill_);
  handle_ = map.remap(handle_);
}

// Swapped bounds are accepted. The value is clamped again and listeners are told if that changes
// it.
void Slider::setRange(float min, float max) {
  if (max < min) std::swap(min, max);
  min_ = min;
  max_ = max;
  set(value_, true);
  // Needed because set() returns early on an equal value: 5 stays 5 when 0..10 becomes 0..20, yet
  // the handle must move from 0.5 to 0.25.
  refreshVisuals();
}

void Slider::setWholeNumbers(bool on) {
  whole_ = on;
  set(value_, true);
  refreshVisuals();
}

float Slider::clampValue(float v) const {
  // NaN and both infinities become the minimum, as a NaN would pass through the clamp.
  if (!std::isfinite(v)) v = min_;
  v = std::clamp(v, min_, max_);
  if (whole_) v = std::round(v);
  return v;
}

void Slider::set(float v, bool notify) {
  v = clampValue(v);
  // Compared after clamping, so asking for 12 on a 0..10 slider already at 10 notifies nobody.
  if (v == value_) return;
  value_ = v;
  refreshVisuals();
  if (notify) onValueChanged(value_);
}

void Slider::setValue(float v) {
  set(v, true);
}
void Slider::setValueWithoutNotify(float v) {
  set(v, false);
}

float Slider::normalizedValue() const {
  return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::setNormalizedValue(float t) {
  setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::setDirection(SliderDirection d) {
  direction_ = d;
  refreshVisuals();
}

void Slider::setFillRect(RectTransform* r) {
  fill_ = r != nullptr ? r->ref<RectTransform>() : Ref<RectTransform>();
  refreshVisuals();
}

void Slider::setHandleRect(RectTransform* r) {
  handle_ = r != nullptr ? r->ref<RectTransform>() : Ref<RectTransform>();
  refreshVisuals();
}

void Slider::refreshVisuals() {
  float t = normalizedValue();
  // For reversed sliders the fill grows from the far end: a normalized value of 0.3 gives t = 0.7,
  // a fill over 0.7..1 and the handle at 0.7. Anchors across the slider's axis are left alone.
  if (reversed()) t = 1 - t;
  const int axis = vertical() ? 1 : 0;
  if (RectTransform* f = fill_.get()) {
    Vec2 mn = f->anchorMin(), mx = f->anchorMax();
    if (axis == 0) {
      mn.x = reversed() ? t : 0;
      mx.x = reversed() ? 1 : t;
    } else {
      mn.y = reversed() ? t : 0;
      mx.y = reversed() ? 1 : t;
    }
    f->setAnchors(mn, mx);
  }
  if (RectTransform* h = handle_.get()) {
    Vec2 mn = h->anchorMin(), mx = h->anchorMax();
    if (axis == 0)
      mn.x = mx.x = t;
    else
      mn.y = mx.y = t;
    h->setAnchors(mn, mx);
  }
}

bool Slider::handles(PointerEventKind kind) const {
  if (!interactable()) return false;
  return kind == PointerEventKind::Down || kind == PointerEventKind::Up ||
         kind == PointerEventKind::InitializePotentialDrag || kind == PointerEventKind::BeginDrag ||
         kind == PointerEventKind::Drag || kind == PointerEventKind::EndDrag;
}

void Slider::setFromPointer(Vec2 screen) {
  // The handle's travel is the slider's rectangle (or the handle's parent's, when set).
  RectTransform* area = &rectOf(node());
  if (RectTransform* h = handle_.get())
    if (RectTransform* p = h->parentRect()) area = p;
  const Rect r = area->rect();
  const Vec2 l = area->screenToLocal(screen);
  // The rectangle's origin is its pivot, so its near edge is subtracted first: for a width of 200
  // from -100, a point at -50 gives 0.25.
  float t = vertical() ? (r.height > 0 ? (l.y - r.y) / r.height : 0)
                       : (r.width > 0 ? (l.x - r.x) / r.width : 0);
  t = std::clamp(t, 0.0f, 1.0f);
  if (reversed()) t = 1 - t;
  setNormalizedValue(t);
}

void Slider::onPointerDown(PointerEvent& e) {
  Selectable::onPointerDown(e);
  if (!interactable()) return;
  dragging_ = true;
  setFromPointer(e.position);
}

void Slider::onPointerUp(PointerEvent& e) {
  Selectable::onPointerUp(e);
  if (dragging_) {
    // Cleared before the signal, so handlers see the drag as over. A press without movement also
    // ends here and is announced.
    dragging_ = false;
    onDragEnded(value_);
  }
}

void Slider::onDrag(PointerEvent& e) {
  if (interactable()) setFromPointer(e.position);
}

void Slider::onEndDrag(PointerEvent&) {}

}  // namespace cb
