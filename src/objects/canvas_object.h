// What stamps and texts have in common on the canvas: a box in the object layer that follows
// the zoom, a toolset with a rotate/resize handle, the wobble on deselection, and the snapshot
// that becomes an undo step when an edit changed the object.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "drawing/i_drawer.h"
#include "drawing/undo_stack_object.h"
#include "objects/canvas_object_links.h"
#include "platform/core/node.h"
#include "platform/core/routine.h"

namespace cb {

class RectTransform;

class CanvasObject : public Component {
 public:
  static constexpr float RadiansToDegrees = 57.295776f;

  CanvasObjectLinks links;
  Ref<Node> toolset;
  std::vector<Ref<Node>> ToolsetHandles;  // the rotate/resize handle
  bool usingRotateResizeTool = false;
  Vec3 previousContainerPosition;
  std::array<float, 4> coloringPageBorder{};  // left, bottom, right, top
  Vec2 loadedSizeDelta;
  Vec2 clickDifference, resizeDifference;
  // The wobble on deselection.
  Vec2 punchAmount{0.1f, 0.1f};
  float punchDuration = 0.5f;
  int punchVibrato = 8;
  float punchElasticity = 0.5f;

  bool LoadedFromSave() const { return loadedFromSave_; }
  float ContainerRectPositionX() const { return node().position().x; }
  float ContainerRectPositionY() const { return node().position().y; }
  float ContainerRectRotationZ() const;  // 0 to 360
  float ContainerRectSizeDeltaX() const;
  float ContainerRectSizeDeltaY() const;
  float zoomScale() const;
  Vec3 zoomPosition() const;
  int SortingOrder() const { return node().siblingIndex(); }
  void SortingOrder(int index) { node().setSiblingIndex(index); }

  virtual void OnZoomContainerChanged() = 0;
  // While the handle is held: whether the pointer is where the box may grow or shrink to.
  virtual bool IsMouseWithinResizeBoundaries() const = 0;
  void UpdateColoringPageBorder();
  // Moves the box towards the position, kept within the page; by the finger, the offset noted
  // when it pressed the object is kept.
  void SetContainerPosition(Vec3 pPosition, bool pUsingFinger);

  void DoDeselectAnimation();
  // Ends a running wobble at its rest scale, so flips and snapshots see the true scale.
  void StopDeselectAnimation();

  // Snapshot routines: note the local position now, fill the snapshot once the object has
  // settled (a text's size follows its letters a frame late).
  Routine CreateUndoStackObject();
  Routine CreateUndoStackObjectAndSetAsLastSibling(bool pInstantiating);
  // Records a change step when the object differs from its snapshot; true when it did.
  bool KeepUndoStackObject();
  void ApplyUndoChange(const UndoStackObject& record);
  // The change step that would bring the object back to how it stands now.
  UndoStackObject SnapshotStep() { return snapshotStep(node().localPosition()); }

  void onDestroy() override { stopZoomNotifications(); }

 protected:
  CanvasObject(int settleFrames, float pageAreaMargin)
      : settleFrames_(settleFrames), pageAreaMargin_(pageAreaMargin) {}
  CanvasObject(const CanvasObject&) = default;

  RectTransform& rect() const;
  // The outline's corners stand for the border detectors.
  std::array<Vec2, 4> borderDetectors() const;
  Vec2 vectorToPointer() const;
  // While the handle is held: turns the box towards the pointer, the handle standing at
  // `handleAngle` degrees around it; true when the pointer has moved since the last resize
  // step, to where the box may take that size.
  bool turnWithHandle(float handleAngle);
  // The box has just been turned.
  virtual void onTurned() {}
  static bool nearlyEqual(Vec3 a, Vec3 b);
  void followZoom();
  void stopZoomNotifications();

  // Whether a press on the object selects it, in this kind's mode `own`: in the other kind's
  // mode an object of that kind under the finger (even one behind this one) is the one meant,
  // and without one the press switches to this kind's mode. A second finger selects nothing.
  bool pressSelects(DrawingModes own, DrawingModes other);
  // The other kind's object under the finger enters its edit mode; false when there is none.
  virtual bool selectOtherKindUnderPointer() = 0;

  // The snapshot, with the local position noted when the edit began.
  virtual UndoStackObject snapshotStep(Vec3 notedLocalPosition) = 0;
  // The node whose scale a snapshot holds; none: the scale reads as 1.
  virtual Node* recordedScaleNode() const = 0;
  // The parts of the snapshot that are the object's own, unchanged since it was taken.
  virtual bool ownPartsUnchanged(const UndoStackObject& snapshot) const = 0;
  // Restores the object's own parts after the box has been restored.
  virtual void applyOwnUndoChange(const UndoStackObject& record) = 0;
  // What wobbles, and the node whose scale sets how far.
  virtual Node* wobbleNode() const = 0;
  virtual const Node& wobbleReference() const = 0;

  bool loadedFromSave_ = false;
  bool alive_ = false;
  Vec2 fingerAndContainerDifference;

 private:
  int settleFrames_;
  float pageAreaMargin_;
  std::optional<UndoStackObject> snapshot_;
  uint64_t zoomListener_ = 0;
};

}  // namespace cb
