// The wait panel: a veil over every screen with a spinning sign in the middle, shown while the
// app works on something the user waits for (a share being prepared). It takes every press
// while it is up.
#pragma once

#include "platform/core/node.h"

namespace cb {

class UICanvas;

class WaitPanel : public Component {
 public:
  WaitPanel() = default;
  WaitPanel(const WaitPanel&) = default;

  // Builds the panel above every screen, hidden, and hands it to the popup manager.
  static WaitPanel* build(World& world);

  Ref<UICanvas> canvas;
  void update() override;

 private:
  int width_ = 0, height_ = 0;
};

}  // namespace cb
