/*
 * Turns pointer events into a pressed state and shows it in two ways: squeeze changes the node's
 * scale and position, and refreshLook picks the tint for the target graphic. Whatever changes the
 * state calls refreshLook afterwards. Button adds the click, from the pointer or from press, under
 * the same conditions.
 */
#include "platform/ui/button.h"

namespace cb {

void Selectable::awake() {
  if (!target_) {
    if (auto* g = node().getComponent<Graphic>()) target_ = g->ref<Graphic>();
  }
  refreshLook();
}

void Selectable::setInteractable(bool on) {
  interactable_ = on;
  refreshLook();
}

void Selectable::setTargetGraphic(Graphic* g) {
  target_ = g != nullptr ? g->ref<Graphic>() : Ref<Graphic>();
  refreshLook();
}

void Selectable::setColors(ColorBlock c) {
  colors_ = c;
  refreshLook();
}

// Ends a press that is still held, so the node does not stay shrunk while disabled.
void Selectable::onDisable() {
  if (pressed_) {
    pressed_ = false;
    squeeze(false);
  }
  refreshLook();
}

bool Selectable::handles(PointerEventKind kind) const {
  return interactable_ && (kind == PointerEventKind::Down || kind == PointerEventKind::Up ||
                           kind == PointerEventKind::Click);
}

void Selectable::onPointerDown(PointerEvent&) {
  if (!interactable_) return;
  // A second press would otherwise record the shrunken scale as the resting one.
  if (pressed_) return;
  restScale_ = node().localScale();
  pressed_ = true;
  if (pressedScale_ != 1) squeeze(true);
  refreshLook();
}

void Selectable::onPointerUp(PointerEvent&) {
  if (!pressed_) return;
  pressed_ = false;
  if (pressedScale_ != 1) squeeze(false);
  refreshLook();
}

void Selectable::squeeze(bool in) {
  // Shrinks about the rectangle's centre, whatever the pivot: the node moves by the part of
  // the centre's offset that the scale takes away (and back by the same on release).
  Node& n = node();
  if (in) {
    const Vec3 to = restScale_ * pressedScale_;
    const Vec2 c = rectOf(n).rect().center();
    // At scale 1 shrinking to 0.96, unrotated, a centre at x = 50 would move to 48, so the shift
    // is 2.
    squeezeShift_ =
        Affine2::trs({}, n.localRotation(), {restScale_.x - to.x, restScale_.y - to.y}).apply(c);
    n.setLocalScale(to);
    n.setLocalPosition(n.localPosition() + Vec3(squeezeShift_));
  } else {
    n.setLocalScale(restScale_);
    // Taking the shift back, rather than restoring a saved position, keeps any movement made
    // during the press.
    n.setLocalPosition(n.localPosition() - Vec3(squeezeShift_));
    squeezeShift_ = {};
  }
}

void Selectable::refreshLook() {
  Graphic* g = target_.get();
  if (g == nullptr) return;
  const Color tint = !interactable_ ? colors_.disabled
                     : pressed_     ? colors_.pressed
                                    : colors_.normal;
  g->setStateTint(tint);
}

void Button::onPointerClick(PointerEvent&) {
  if (interactable() && isActiveAndEnabled()) onClick();
}

void Button::press() {
  if (interactable() && isActiveAndEnabled()) onClick();
}

}  // namespace cb
