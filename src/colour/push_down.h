// Raises one pencil of the colour strip and lowers the others. The pencil's animator has the
// boolean "up"; animators of lowered pencils are switched off once they have come to rest.
#pragma once

#include "platform/core/node.h"
#include "platform/core/routine.h"

namespace cb {

class Animator;

class PushDown : public Component {
 public:
  PushDown() = default;
  PushDown(const PushDown&) = default;

  // The name that marks the rainbow pencil.
  static constexpr const char* kRainbowName = "RainbowBackground";

  bool isActiveColor = false;
  float dontStopAnimationBefore = 0;  // real-time clock, seconds
  bool pencilIsUp = false;
  // Whose pencils a raise lowers: the whole strip (history and fixed pencils), so only one
  // pencil stands up. Unset: this pencil's parent.
  Ref<Node> group;

  void doPush();
  void DisableAnimatorAfter3Seconds();

  void onCloned(const CloneMap& map) override { group = map.remap(group); }

 private:
  Animator* animator() const;
  void switchAnimatorOn();
  void lower();
  Routine switchOffLater();
};

}  // namespace cb
