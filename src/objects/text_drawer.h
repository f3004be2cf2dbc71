// The text tool as the drawing controller sees it: a touch on the page makes a text there;
// everything after belongs to the text's edit mode.
#pragma once

#include <string>

#include "drawing/i_drawer.h"
#include "objects/text_save_object.h"
#include "platform/core/node.h"

namespace cb {

class TextDrawer : public Component, public IDrawer {
 public:
  TextDrawer() = default;
  TextDrawer(const TextDrawer&) = default;

  Color curColor = Color::black();

  // The highlight of the font button pressed last.
  Node* FontBackground() const { return fontBackground_.get(); }
  void FontBackground(Node* image) {
    fontBackground_ = image != nullptr ? image->ref() : Ref<Node>();
  }

  const std::string& SortingLayer() const override { return sortingLayer_; }
  void SortingLayer(const std::string& layer) override { sortingLayer_ = layer; }
  void AppStart() override {}
  void InitObject() override {}
  void ActivateDrawer() override {}
  void ClearObjects() override;
  void DrawBegin(Vec3 touchPosition, int sortingOrder) override;
  void DrawMove(Vec3 /*touchPosition*/) override {}
  void DrawEnd() override {}
  void CancelCurrentDrawingAction() override {}
  // The controller's colour becomes the tool's, and the edited text's.
  void ChangeColor() override;
  void DrawFromObject(const TextSaveObject& text);

 private:
  std::string sortingLayer_;
  Ref<Node> fontBackground_;
};

}  // namespace cb
