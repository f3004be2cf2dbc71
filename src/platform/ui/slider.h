// Sliders: a value in a range (whole numbers if asked), set by pressing or dragging along
// the slider, shown by a fill rectangle and a handle.
#pragma once

#include "platform/core/signal.h"
#include "platform/ui/button.h"

namespace cb {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  Slider() { setPressedScale(1); }
  Slider(const Slider&) = default;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void setRange(float min, float max);
  bool wholeNumbers() const { return whole_; }
  void setWholeNumbers(bool on);
  float value() const { return value_; }
  void setValue(float v);  // notifies when it really changes
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float t);
  SliderDirection direction() const { return direction_; }
  void setDirection(SliderDirection d);

  // The fill's anchors and the handle's anchors follow the value.
  void setFillRect(RectTransform* r);
  void setHandleRect(RectTransform* r);

  Signal<float> onValueChanged;
  Signal<float> onDragEnded;  // the finger let go, with the final value

  void awake() override {
    Selectable::awake();
    refreshVisuals();
  }
  void onCloned(const CloneMap& map) override;
  bool handles(PointerEventKind kind) const override;
  void onPointerDown(PointerEvent& e) override;
  void onPointerUp(PointerEvent& e) override;
  void onInitializePotentialDrag(PointerEvent&) override {}
  void onDrag(PointerEvent& e) override;
  void onEndDrag(PointerEvent& e) override;

 private:
  float clampValue(float v) const;
  void set(float v, bool notify);
  void setFromPointer(Vec2 screen);
  void refreshVisuals();
  bool vertical() const {
    return direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
  }
  bool reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
  }

  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
  bool dragging_ = false;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Ref<RectTransform> fill_, handle_;
};

}  // namespace cb
