// The interface of every drawing tool, and the drawing modes.
#pragma once

#include <string>

#include "platform/core/math.h"

namespace cb {

// The values are fixed explicitly, so keep each number when adding or reordering modes.
enum class DrawingModes : int32_t { line = 0, stamp = 1, fill = 2, erase = 3, text = 4 };

// One stroke is DrawBegin, then zero or more DrawMove calls, then DrawEnd or
// CancelCurrentDrawingAction. LineDrawer, for one, turns a stroke without moves into a dot.
class IDrawer {
 public:
  virtual ~IDrawer() = default;
  virtual const std::string& SortingLayer() const = 0;
  virtual void SortingLayer(const std::string& layer) = 0;
  virtual void AppStart() = 0;
  virtual void InitObject() = 0;
  virtual void ActivateDrawer() = 0;
  virtual void ClearObjects() = 0;
  virtual void DrawBegin(Vec3 touchPosition, int sortingOrder) = 0;
  virtual void DrawMove(Vec3 touchPosition) = 0;
  virtual void DrawEnd() = 0;
  virtual void CancelCurrentDrawingAction() = 0;
  virtual void ChangeColor() = 0;
};

}  // namespace cb
