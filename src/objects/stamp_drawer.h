// The stamp tool as the drawing controller sees it: a touch on the page puts the chosen
// stamp there; moving and everything else belong to the stamp's edit mode.
#pragma once

#include <string>

#include "objects/canvas_object_drawer.h"
#include "objects/stamp_save_object.h"
#include "platform/core/node.h"

namespace cb {

class StampDrawer : public CanvasObjectDrawer {
 public:
  StampDrawer() = default;
  StampDrawer(const StampDrawer&) = default;

  // The bar button of the chosen stamp; its first child image shows the picture.
  Ref<Node> stampTemplate;

  Node* StampTemplate() const { return stampTemplate.get(); }
  void StampTemplate(Node* button) {
    stampTemplate = button != nullptr ? button->ref() : Ref<Node>();
  }

  void ClearObjects() override;
  // Places the chosen stamp at the touch, or on the grid at (0, 0, 0), and forgets the choice.
  void DrawBegin(Vec3 touchPosition, int sortingOrder) override;
  void DrawFromObject(const StampSaveObject& stamp);
};

}  // namespace cb
