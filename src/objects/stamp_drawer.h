// The stamp tool as the drawing controller sees it: a touch on the page puts the chosen
// stamp there; moving and everything else belong to the stamp's edit mode.
#pragma once

#include <string>

#include "drawing/i_drawer.h"
#include "objects/stamp_save_object.h"
#include "platform/core/node.h"

namespace cb {

class StampDrawer : public Component, public IDrawer {
 public:
  StampDrawer() = default;
  StampDrawer(const StampDrawer&) = default;

  // The bar button of the chosen stamp; its first child image shows the picture.
  Ref<Node> stampTemplate;

  Node* StampTemplate() const { return stampTemplate.get(); }
  void StampTemplate(Node* button) {
    stampTemplate = button != nullptr ? button->ref() : Ref<Node>();
  }

  const std::string& SortingLayer() const override { return sortingLayer_; }
  void SortingLayer(const std::string& layer) override { sortingLayer_ = layer; }
  void AppStart() override {}
  void InitObject() override {}
  void ActivateDrawer() override {}
  void ClearObjects() override;
  // Places the chosen stamp at the touch, or on the grid at (0, 0, 0), and forgets the choice.
  void DrawBegin(Vec3 touchPosition, int sortingOrder) override;
  void DrawMove(Vec3 /*touchPosition*/) override {}
  void DrawEnd() override {}
  void CancelCurrentDrawingAction() override {}
  void ChangeColor() override {}
  void DrawFromObject(const StampSaveObject& stamp);

 private:
  std::string sortingLayer_;
};

}  // namespace cb
