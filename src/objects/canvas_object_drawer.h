// The stamp and text tools as the drawing controller sees them: a press on the page makes an
// object, and everything after it belongs to that object's edit mode, so the other steps of a
// drawing tool do nothing here.
#pragma once

#include <string>

#include "drawing/i_drawer.h"
#include "objects/canvas_object_links.h"
#include "platform/core/node.h"

namespace cb {

class CanvasObjectDrawer : public Component, public IDrawer {
 public:
  CanvasObjectLinks links;

  const std::string& SortingLayer() const override { return sortingLayer_; }
  void SortingLayer(const std::string& layer) override { sortingLayer_ = layer; }
  void AppStart() override {}
  void InitObject() override {}
  void ActivateDrawer() override {}
  void DrawMove(Vec3 /*touchPosition*/) override {}
  void DrawEnd() override {}
  void CancelCurrentDrawingAction() override {}
  void ChangeColor() override {}

 protected:
  CanvasObjectDrawer() = default;
  CanvasObjectDrawer(const CanvasObjectDrawer&) = default;

 private:
  std::string sortingLayer_;
};

}  // namespace cb
