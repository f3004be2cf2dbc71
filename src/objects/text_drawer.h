// The text tool as the drawing controller sees it: a touch on the page makes a text there;
// everything after belongs to the text's edit mode.
#pragma once

#include <string>

#include "objects/canvas_object_drawer.h"
#include "objects/text_save_object.h"
#include "platform/core/node.h"

namespace cb {

class TextDrawer : public CanvasObjectDrawer {
 public:
  TextDrawer() = default;
  TextDrawer(const TextDrawer&) = default;

  Color curColor = Color::black();

  // The highlight of the font button pressed last.
  Node* FontBackground() const { return fontBackground_.get(); }
  void FontBackground(Node* image) {
    fontBackground_ = image != nullptr ? image->ref() : Ref<Node>();
  }

  void ClearObjects() override;
  void DrawBegin(Vec3 touchPosition, int sortingOrder) override;
  // The controller's colour becomes the tool's, and the edited text's.
  void ChangeColor() override;
  void DrawFromObject(const TextSaveObject& text);

 private:
  Ref<Node> fontBackground_;
};

}  // namespace cb
