// Keeps the slider on its own object at a scroll view's vertical position.
#pragma once

#include "platform/core/math.h"
#include "platform/core/node.h"

namespace cb {

class SetSliderFromScrollRect : public Component {
 public:
  SetSliderFromScrollRect() = default;
  SetSliderFromScrollRect(const SetSliderFromScrollRect&) = default;

  // A position at or below 0 leaves the slider where it is.
  void SetValue(Vec2 ScrollRectPosition);
};

}  // namespace cb
