// The look of a redo button: dimmed and deaf to presses while nothing can be redone, as the
// gallery tab is while nothing is saved.
#pragma once

#include <cstdint>

#include "platform/core/node.h"

namespace cb {

class DrawerMain;

class RedoAvailability : public Component {
 public:
  RedoAvailability() = default;
  RedoAvailability(const RedoAvailability&) = default;

  // Shows the controller's state now and follows it; the shadow (a sibling) dims along.
  void Follow(DrawerMain& drawer, Node* shadow);
  void Show(bool available);
  bool Shown() const { return available_; }

  void onDestroy() override;

 private:
  Ref<Node> shadow_;
  Ref<Component> drawer_;
  uint64_t listener_ = 0;
  bool available_ = true;
};

}  // namespace cb
