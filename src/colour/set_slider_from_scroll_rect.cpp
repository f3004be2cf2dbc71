/*
 * Copies a positive y to the Slider on this node, if there is one.
 */
#include "colour/set_slider_from_scroll_rect.h"

#include "platform/ui/slider.h"

namespace cb {

void SetSliderFromScrollRect::SetValue(Vec2 ScrollRectPosition) {
  if (ScrollRectPosition.y <= 0) return;
  if (auto* slider = node().getComponent<Slider>()) slider->setValue(ScrollRectPosition.y);
}

}  // namespace cb
