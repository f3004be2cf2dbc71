// The index (home) screen, built in code: the background picture, the entry to the page
// chooser, the blank and the mystery page, the mandala creator, and the tab toggles home and
// gallery. Each control is named after what it opens, so a script can press it.
#pragma once

#include "platform/core/node.h"

namespace cb {

class Image;
class UICanvas;

class IndexScreen : public Component {
 public:
  IndexScreen() = default;
  IndexScreen(const IndexScreen&) = default;

  Ref<UICanvas> canvas;
  // Cut to the screen's shape from the middle of the wide picture, never stretched.
  Ref<Image> background;

  // Builds the index under a new "IndexGUICanvas" and gives its parts to the WindowManager.
  static IndexScreen* build(World& world);

  void update() override;

 private:
  int width_ = 0, height_ = 0;
  const void* croppedFrom_ = nullptr;
};

}  // namespace cb
