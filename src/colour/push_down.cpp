/*
 * Raising a pencil sets its own animator flag and lowers the marked colour and the rainbow within
 * the same scope. A lowered pencil's animator keeps running for the way down and is switched off
 * by a delayed routine, unless the pencil has been raised in the meantime.
 */
#include "colour/push_down.h"

#include "platform/core/world.h"
#include "platform/ui/animator.h"

namespace cb {

Animator* PushDown::animator() const {
  return node().getComponent<Animator>();
}

void PushDown::switchAnimatorOn() {
  if (Animator* a = animator()) a->setEnabled(true);
}

void PushDown::lower() {
  switchAnimatorOn();
  if (Animator* a = animator()) a->setBool("up", false);
  pencilIsUp = false;
}

void PushDown::doPush() {
  const auto now = static_cast<float>(world().time().realtimeSinceStartup);
  // Guards against a timer left from an earlier lowering. Lowered at 10 s, raised at 11.5 and
  // lowered again at 12, the first timer wakes at 13, before 13.5, and leaves the animator on for
  // the second.
  dontStopAnimationBefore = now + 2;
  const bool rainbow = node().name() == kRainbowName;
  Node* scope = group.get() != nullptr ? group.get() : node().parent();
  std::vector<PushDown*> items;
  if (scope != nullptr)
    items = scope->getComponentsInChildren<PushDown>(true);
  else
    items.push_back(this);
  for (PushDown* p : items) {
    if (p == this) {
      switchAnimatorOn();
      if (Animator* a = animator()) a->setBool("up", true);
      pencilIsUp = true;
      if (!rainbow) isActiveColor = true;
    } else if (p->isActiveColor || p->node().name() == kRainbowName) {
      p->lower();
      if (node().activeInHierarchy()) {
        p->DisableAnimatorAfter3Seconds();
        // The rainbow stands in for the colour without taking its mark away.
        if (!rainbow) p->isActiveColor = false;
      }
    }
  }
}

void PushDown::DisableAnimatorAfter3Seconds() {
  if (node().activeInHierarchy()) startRoutine(switchOffLater());
}

Routine PushDown::switchOffLater() {
  co_await Seconds{3};
  const auto now = static_cast<float>(world().time().realtimeSinceStartup);
  if (pencilIsUp || now < dontStopAnimationBefore) co_return;
  if (Animator* a = animator(); a != nullptr && !a->isPlaying()) a->setEnabled(false);
}

}  // namespace cb
