// What the drawing core asks of the stamps and of the texts placed on the canvas. The stamp
// manager and the text manager each answer it; the controller holds one of each.
#pragma once

#include <optional>

#include "drawing/undo_stack_object.h"
#include "platform/core/math.h"

namespace cb {

class ICanvasObjectManager {
 public:
  virtual ~ICanvasObjectManager() = default;
  // The object in edit mode holds its rotate/resize handle.
  virtual bool UsingRotateResizeTool() const = 0;
  virtual void DeactivateEditMode(bool tappedGreenButton) = 0;
  virtual void DeactivateEditModeIfClickedOnNonUIObject() = 0;
  // The object in edit mode follows the finger.
  virtual bool IsDragable() const = 0;
  virtual void SetPosition(Vec3 position) = 0;
  virtual void ToggleDragable(bool on) = 0;
  // Undo of a creation: leave edit mode. The controller then takes the object off the canvas
  // (it keeps it aside for redo).
  virtual void UndoCreate(Node* object) = 0;
  virtual void UndoChange(const UndoStackObject& record) = 0;
  // The object's state now, as a change record would hold the state before a change: what
  // redo applies through UndoChange. Nothing when the object is not one of this part's.
  virtual std::optional<UndoStackObject> SnapshotForRedo(Node* /*object*/) { return std::nullopt; }
  // Shows the container the objects sit in (after a page was opened).
  virtual void ShowContainer() = 0;
};

}  // namespace cb
