// Layout rectangles of the user interface, in screen pixels.
//
// A rectangle sits in its parent's rectangle by anchors (min, max: fractions of the parent),
// a pivot (fraction of itself), an anchored position (pivot relative to the anchor point)
// and a size delta (size beyond the anchors' span). The node's local position is the truth
// (so code may move the node directly); the anchored position is derived from it, and
// changing a rectangle keeps the anchored positions of everything inside it.
#pragma once

#include <array>
#include <optional>

#include "platform/core/math.h"
#include "platform/core/node.h"

namespace cb {

class RectTransform : public Component {
 public:
  RectTransform() = default;
  RectTransform(const RectTransform&) = default;

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMin(Vec2 a);
  void setAnchorMax(Vec2 a);
  void setAnchors(Vec2 min, Vec2 max);
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 p);
  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 s);
  // Corners relative to the anchors: bottom-left and top-right.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void setOffsetMin(Vec2 o);
  void setOffsetMax(Vec2 o);
  // Sets the width (axis 0) or height (axis 1), whatever the anchors.
  void setSizeWithCurrentAnchors(int axis, float size);
  // Convenience for building layouts: anchors, pivot, position and size at once.
  void set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);
  // Fills the parent, inset by the margins (left, bottom, right, top).
  void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // The rectangle in the node's own space (origin at the pivot).
  Rect rect() const;
  Vec2 size() const {
    const Rect r = rect();
    return {r.width, r.height};
  }
  // Corners in screen pixels: bottom-left, bottom-right, top-right, top-left.
  std::array<Vec2, 4> worldCorners() const;
  Rect screenBounds() const;
  std::optional<Rect> screenRect() const override { return screenBounds(); }
  // The screen point in the rectangle's own space; whether it lies inside.
  Vec2 screenToLocal(Vec2 screen) const;
  // World units to screen pixels for this rectangle (the canvas view inside the drawing).
  Affine2 worldToScreen() const;
  bool containsScreenPoint(Vec2 screen) const;

  RectTransform* parentRect() const;

 private:
  Vec2 anchorReference() const;  // the anchor point in the parent's space
  // Runs a change of this rectangle, keeping the anchored positions of it and its subtree.
  template <class F>
  void change(F f);

  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
};

// The node's rectangle, added when missing.
RectTransform& rectOf(Node& node);

}  // namespace cb
