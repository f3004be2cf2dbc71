// Buttons: a click notification, a pressed look and an on/off switch for interaction.
#pragma once

#include "platform/core/signal.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"

namespace cb {

// How a selectable control shows its state on its target graphic.
struct ColorBlock {
  Color normal = Color::white();
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// Base of the controls that can be pressed: interactable, target graphic, state tint.
class Selectable : public Component, public PointerHandler {
 public:
  Selectable() = default;
  Selectable(const Selectable&) = default;

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  Graphic* targetGraphic() const { return target_.get(); }
  void setTargetGraphic(Graphic* g);
  ColorBlock colors() const { return colors_; }
  void setColors(ColorBlock c);
  // A pressed control shrinks a little (1: no change).
  float pressedScale() const { return pressedScale_; }
  void setPressedScale(float s) { pressedScale_ = s; }
  bool isPressed() const { return pressed_; }

  void awake() override;
  void onDisable() override;
  void onCloned(const CloneMap& map) override { target_ = map.remap(target_); }
  bool handles(PointerEventKind kind) const override;
  void onPointerDown(PointerEvent& e) override;
  void onPointerUp(PointerEvent& e) override;

 protected:
  void refreshLook();
  void squeeze(bool in);

 private:
  Ref<Graphic> target_;
  ColorBlock colors_;
  float pressedScale_ = 0.96f;
  Vec3 restScale_{1, 1, 1};
  Vec2 squeezeShift_;
  bool interactable_ = true;
  bool pressed_ = false;
};

class Button : public Selectable {
 public:
  Button() = default;
  Button(const Button&) = default;
  Signal<> onClick;

  void onPointerClick(PointerEvent& e) override;
  // Clicks it from code (scripts, keyboard).
  void press();
};

}  // namespace cb
