/*
 * Shows and hides a panel by setting its animator parameter, and notes the open type in a state
 * shared by all panels of the world.
 */
#include "shell/popup_screen.h"

#include "platform/core/world.h"
#include "platform/ui/animator.h"

namespace cb {
namespace {

struct PopupState {
  PopupType currentlyOpenPopup = PopupType::none;
  Ref<Animator> popupAnimator;
};

PopupState& state() {
  return World::currentState<PopupState>();
}

}  // namespace

PopupType PopupScreen::CurrentlyOpenPopup() {
  return state().currentlyOpenPopup;
}

void PopupScreen::start() {
  PopupState& s = state();
  if (animator.get() == nullptr) {
    // The search runs once per world; later panels without an animator reuse its result.
    if (s.popupAnimator.get() == nullptr)
      if (Animator* a = node().getComponentInParent<Animator>())
        s.popupAnimator = a->ref<Animator>();
    animator = s.popupAnimator;
  }
}

void PopupScreen::setParameter(bool on) {
  Animator* a = animator.get();
  // Covers a call made before `start` has run.
  if (a == nullptr) a = state().popupAnimator.get();
  if (a != nullptr) a->setBool(TriggerName, on);
}

void PopupScreen::Show() {
  setParameter(true);
  shown = true;
  state().currentlyOpenPopup = Type;
}

void PopupScreen::Hide() {
  setParameter(false);
  shown = false;
  // Cleared whatever type was noted, so hide the old panel before showing the next.
  state().currentlyOpenPopup = PopupType::none;
}

}  // namespace cb
