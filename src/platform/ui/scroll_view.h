// Scroll views: a content rectangle dragged inside a viewport, horizontally and/or
// vertically, with inertia after a fling and an elastic pull back past the edges.
#pragma once

#include "platform/core/signal.h"
#include "platform/ui/event_system.h"

namespace cb {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollView : public Component, public PointerHandler {
 public:
  ScrollView() = default;
  ScrollView(const ScrollView&) = default;

  RectTransform* content() const { return content_.get(); }
  void setContent(RectTransform* c);
  // The visible window (the scroll view's own rectangle when none is set).
  RectTransform* viewport() const;
  void setViewport(RectTransform* v);
  bool horizontal() const { return horizontal_; }
  void setHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void setVertical(bool on) { vertical_ = on; }
  MovementType movementType() const { return movement_; }
  void setMovementType(MovementType m) { movement_ = m; }
  float elasticity() const { return elasticity_; }  // seconds of the pull back
  void setElasticity(float e) { elasticity_ = std::max(0.0f, e); }
  bool inertia() const { return inertia_; }
  void setInertia(bool on) { inertia_ = on; }
  // Fraction of the velocity left after one second.
  float decelerationRate() const { return deceleration_; }
  void setDecelerationRate(float r) { deceleration_ = std::clamp(r, 0.0f, 1.0f); }
  float scrollSensitivity() const { return sensitivity_; }
  void setScrollSensitivity(float s) { sensitivity_ = s; }
  Vec2 velocity() const { return velocity_; }
  void setVelocity(Vec2 v) { velocity_ = v; }
  bool dragging() const { return dragging_; }
  void stopMovement() { velocity_ = {}; }

  // 0..1 on each axis: 0 shows the content's left (bottom) end, 1 its right (top) end.
  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void setHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setVerticalNormalizedPosition(float v);
  // The content's size in viewport units.
  Vec2 contentSize() const;
  // Moves the content the least that shows the screen rectangle (a part of the content)
  // whole in the viewport, as far as the content reaches; the glide stops.
  void scrollIntoView(Rect screen);

  Signal<Vec2> onValueChanged;

  void awake() override;
  void onCloned(const CloneMap& map) override;
  void onDisable() override;
  void update() override;
  // One step of the glide and the elastic return (update() runs it with the frame's
  // unscaled time).
  void step(float dt);

  bool handles(PointerEventKind kind) const override;
  void onInitializePotentialDrag(PointerEvent& e) override;
  void onBeginDrag(PointerEvent& e) override;
  void onDrag(PointerEvent& e) override;
  void onEndDrag(PointerEvent& e) override;
  void onScroll(PointerEvent& e) override;

 private:
  struct Bounds {
    Vec2 min, max;
  };
  Bounds viewBounds() const;               // in viewport space
  Bounds contentBounds(Vec2 shift) const;  // in viewport space, with the content shifted
  Vec2 calculateOffset(Vec2 delta) const;  // how far the content is past the edges
  void setContentAnchoredPosition(Vec2 p);
  Vec2 localPoint(Vec2 screen) const;

  Ref<RectTransform> content_, viewport_;
  bool horizontal_ = true, vertical_ = true;
  MovementType movement_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float deceleration_ = 0.135f;
  float sensitivity_ = 30;
  Vec2 velocity_;
  bool dragging_ = false;
  Vec2 pointerStart_, contentStart_, prevPosition_;
  Vec2 lastNormalized_{-1, -1};
};

// The critically damped spring step used for the elastic return.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace cb
