// What the drawing core and the page loader ask of the mandala creator.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace cb {

class IDrawer;

class ICreatorCanvas {
 public:
  virtual ~ICreatorCanvas() = default;
  // The symmetry drawer the creator draws with; nothing when there is none.
  virtual IDrawer* ActiveCreatorDrawingTool() = 0;
  virtual void ClearObjects() = 0;
  virtual void undoLastLinePoints(int mandalaPointsUndoCounter) = 0;
  // The snapping cells a stroke set (its grid-undo list), and setting them again on redo.
  virtual std::vector<Vec2> linePointsOf(int /*mandalaPointsUndoCounter*/) const { return {}; }
  virtual void redoLastLinePoints(int /*mandalaPointsUndoCounter*/,
                                  const std::vector<Vec2>& /*cells*/) {}
  virtual void SetOkButtonStatus(bool enabled) = 0;
  // Thinner symmetry lines around the region scan of a page made in the creator.
  virtual void setAllLinesToSmallerWidth() = 0;
  virtual void setAllLinesToDefaultWidth() = 0;
};

}  // namespace cb
