// One stamp placed on the canvas: a container (position, rotation, size, zoom compensation)
// holding the picture and the toolset shown while the stamp is edited.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "objects/canvas_object.h"
#include "objects/object_toolset.h"
#include "objects/stamp_save_object.h"
#include "platform/core/node.h"
#include "platform/core/routine.h"
#include "platform/render/render.h"

namespace cb {

class Button;
class Image;
class RectTransform;

class StampObject : public CanvasObject {
 public:
  StampObject() : CanvasObject(1, 0.33f) {}
  StampObject(const StampObject&) = default;

  // How far the toolset's frame reaches beyond the stamp, in the toolset's units.
  static constexpr float kToolsetMargin = 30;

  Ref<Image> stampImage;
  bool flipXOnLoad = false, flipYOnLoad = false;
  // Smallest and largest width or height, as fractions of the screen height until the stamp
  // comes alive, then in pixels at zoom 1.
  float minHeight = 0.05f, maxHeight = 0.4f;
  Vec2 temporarySizeDelta;  // size at zoom 1
  // Of the held handle around the stamp centre, in degrees. While it is held,
  // resizeDifference is the stamp centre to the finger now, clickDifference at the last step.
  float toolAngle = 0;

  // Builds a stamp object under `parent`, as its last child: container, image, toolset.
  // A press on the picture reports the stamp as the touch's drag target (the eraser's tap).
  static StampObject* Create(World& world, Node* parent);

  std::string SpriteName() const;
  float FlipX() const;
  float FlipY() const;
  // The record saving writes for this stamp (at zoom 1).
  StampSaveObject ToSaveObject(int32_t sortingOrder) const;

  void SetDefaultValues(Vec3 pPosition, SpritePtr pSourceSprite);
  void SetLoadedValues(const StampSaveObject& pStamp, SpritePtr pSprite);

  void FlipOnXAxis(bool pCalledOnLoad);
  void FlipOnYAxis();
  void ToggleToolset(bool pBool);
  void DeleteActiveStamp();
  // The done button.
  void DeactivateEditMode();
  void SetStampContainerPosition(Vec3 pPosition, bool pUsingFinger) {
    SetContainerPosition(pPosition, pUsingFinger);
  }
  void OnClickStampObject(Vec3 fingerPosition, int touchCount);
  // A press on the picture: the stamp becomes the one edited, in stamp mode.
  void ActivateEditMode();
  void OnClickStampRotateResizeHandle(const Node& pFrame);
  void OnReleaseStampRotateResizeHandle() { usingRotateResizeTool = false; }
  // A button of the toolset is held: the finger must not drag the stamp meanwhile.
  bool ToolsetButtonHeld() const;
  // While the handle is held: the stamp turns towards the finger and grows or shrinks with it.
  void HandleRotatingAndResizing();
  bool IsMouseWithinResizeBoundaries() const override;
  void OnZoomContainerChanged() override;

  // The stamp as it stands now, as a snapshot holds it.
  StampUndoStackObject Snapshot() { return snapshotWith(node().localPosition()); }

  void start() override { InitializeStampObject(); }
  void update() override { HandleRotatingAndResizing(); }

 protected:
  bool selectOtherKindUnderPointer() override;
  UndoStackObject snapshotStep(Vec3 notedLocalPosition) override {
    return UndoStackObject(&node(), UndoAction::ChangeStamp, snapshotWith(notedLocalPosition));
  }
  Node* recordedScaleNode() const override { return &node(); }
  bool ownPartsUnchanged(const UndoStackObject& snapshot) const override;
  void applyOwnUndoChange(const UndoStackObject& record) override;
  Node* wobbleNode() const override;
  const Node& wobbleReference() const override { return node(); }
  // The discs stay upright however the stamp is turned.
  void onTurned() override { keepControlsUpright(); }

 private:
  void InitializeStampObject();
  StampUndoStackObject snapshotWith(Vec3 notedLocalPosition);
  void buildToolset(World& world);
  // Puts the toolset's controls back on the frame after a change of the stamp's size.
  void layoutToolset();
  void keepControlsUpright();

  bool toolsetWanted_ = false;
  struct ToolsetControl {
    Ref<Node> node;
    ToolsetPlace place;
    std::optional<float> follows;  // how much more the icon turns with the stamp; none: upright
  };
  std::vector<ToolsetControl> toolsetControls_;
  std::vector<Ref<Button>> toolsetButtons_;
};

}  // namespace cb
