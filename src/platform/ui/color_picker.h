// The colour-picker control: a saturation/value square and a hue strip beside it. It shows
// a given colour, redraws on request, and while dragged keeps a given image showing the
// colour under the finger.
#pragma once

#include "platform/core/signal.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"

namespace cb {

struct Hsv {
  float h = 0, s = 0, v = 0;  // each 0..1
};
Hsv rgbToHsv(Color c);
Color hsvToRgb(Hsv hsv, float alpha = 1);

class ColorPicker : public Graphic, public PointerHandler {
 public:
  ColorPicker();
  // A copy draws its own square.
  ColorPicker(const ColorPicker& o);

  Color color() const { return hsvToRgb(hsv_); }
  Hsv hsv() const { return hsv_; }
  // Shows this colour (a grey keeps the hue shown so far).
  void setColor(Color c);
  void setHsv(Hsv hsv);
  // Remakes the square's picture for the current hue.
  void redraw();
  // The image that shows the colour under the finger while dragging.
  void setPreviewImage(Image* image);
  bool dragging() const { return dragging_; }
  // The parts, in the control's own space.
  Rect squareRect() const;
  Rect stripRect() const;

  // The colour at a screen point, as the control would pick it (nothing off the parts).
  std::optional<Color> colorAt(Vec2 screen) const;

  Signal<Color> onColorChanged;  // while dragging, with each new colour
  Signal<Color> onDragEnded;

  void onCloned(const CloneMap& map) override { preview_ = map.remap(preview_); }
  void populate(const UIDrawContext& ctx) const override;
  bool hitAt(Vec2 local) const override;
  bool handles(PointerEventKind kind) const override;
  void onPointerDown(PointerEvent& e) override;
  void onPointerUp(PointerEvent& e) override;
  void onInitializePotentialDrag(PointerEvent&) override {}
  void onDrag(PointerEvent& e) override;

 private:
  enum class Part { None, Square, Strip };
  void pick(Vec2 screen);

  Hsv hsv_{0, 1, 1};
  TexturePtr square_, strip_;
  float squareHue_ = -1;
  Ref<Image> preview_;
  Part grabbed_ = Part::None;
  bool dragging_ = false;
};

}  // namespace cb
