// The screen that the page chooser and the gallery share, built in code: a header with the way
// home, the chooser's scrolling grid of page tiles and the gallery's grid of saved drawings
// (both filled by the catalogue).
#pragma once

#include "platform/core/node.h"

namespace cb {

class Label;
class LayoutGroup;
class RectTransform;
class UICanvas;

class PageChooserScreen : public Component {
 public:
  PageChooserScreen() = default;
  PageChooserScreen(const PageChooserScreen&) = default;

  Ref<UICanvas> canvas;
  Ref<Node> root;
  Ref<Node> gallery;  // the panel of saved drawings
  Ref<Label> title;

  // Builds the screen under a new "ColoringPagesGUICanvas", hands the chooser's parts to the
  // catalogue and the panels to the WindowManager.
  static PageChooserScreen* build(World& world);

  // Each grid takes as many columns as fit, and its height follows its tiles.
  void update() override;

 private:
  int width_ = 0, height_ = 0;
};

}  // namespace cb
