// What the drawing core and the page loader ask of the mandala creator.
#pragma once

namespace cb {

class IDrawer;

class ICreatorCanvas {
 public:
  virtual ~ICreatorCanvas() = default;
  // The symmetry drawer the creator draws with; nothing when there is none.
  virtual IDrawer* ActiveCreatorDrawingTool() = 0;
  virtual void ClearObjects() = 0;
  virtual void undoLastLinePoints(int mandalaPointsUndoCounter) = 0;
  virtual void SetOkButtonStatus(bool enabled) = 0;
  // Thinner symmetry lines around the region scan of a page made in the creator.
  virtual void setAllLinesToSmallerWidth() = 0;
  virtual void setAllLinesToDefaultWidth() = 0;
};

}  // namespace cb
