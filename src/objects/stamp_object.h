// One stamp placed on the canvas: a container (position, rotation, size, zoom compensation)
// holding the picture and the toolset shown while the stamp is edited.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "drawing/undo_stack_object.h"
#include "objects/object_toolset.h"
#include "objects/stamp_save_object.h"
#include "platform/core/node.h"
#include "platform/core/routine.h"
#include "platform/render/render.h"

namespace cb {

class Button;
class Image;
class RectTransform;

class StampObject : public Component {
 public:
  StampObject() = default;
  StampObject(const StampObject&) = default;

  static constexpr float RadiansToDegrees = 57.295776f;
  // How far the toolset's frame reaches beyond the stamp, in the toolset's units.
  static constexpr float kToolsetMargin = 30;

  Vec3 previousContainerPosition;
  StampUndoStackObject temporaryUndoStackObject;
  Ref<Node> toolset;
  std::vector<Ref<Node>> ToolsetHandles;  // the rotate/resize handle
  Ref<Image> stampImage;
  bool usingRotateResizeTool = false;
  bool flipXOnLoad = false, flipYOnLoad = false;
  // Smallest and largest width or height, as fractions of the screen height until the stamp
  // comes alive, then in pixels at zoom 1.
  float minHeight = 0.05f, maxHeight = 0.4f;
  Vec2 temporarySizeDelta;  // size at zoom 1
  Vec2 loadedSizeDelta;
  std::array<float, 4> coloringPageBorder{};  // left, bottom, right, top
  Vec2 fingerAndStampContainerDifference;
  // The wobble on deselection.
  Vec2 punchAmount{0.1f, 0.1f};
  float punchDuration = 0.5f;
  int punchVibrato = 8;
  float punchElasticity = 0.5f;
  float toolAngle = 0;    // degrees, of the held handle around the stamp centre
  Vec2 resizeDifference;  // stamp centre to finger, now
  Vec2 clickDifference;   // stamp centre to finger, at the last resize step

  // Builds a stamp object under `parent`, as its last child: container, image, toolset.
  // A press on the picture reports the stamp as the touch's drag target (the eraser's tap).
  static StampObject* Create(World& world, Node* parent);

  bool LoadedFromSave() const { return loadedFromSave_; }
  float ContainerRectPositionX() const { return node().position().x; }
  float ContainerRectPositionY() const { return node().position().y; }
  float ContainerRectRotationZ() const;  // 0 to 360
  float ContainerRectSizeDeltaX() const;
  float ContainerRectSizeDeltaY() const;
  std::string SpriteName() const;
  float FlipX() const;
  float FlipY() const;
  float zoomScale() const;
  Vec3 zoomPosition() const;
  int SortingOrder() const { return node().siblingIndex(); }
  void SortingOrder(int index) { node().setSiblingIndex(index); }
  // The record saving writes for this stamp (at zoom 1).
  StampSaveObject ToSaveObject(int32_t sortingOrder) const;

  void SetDefaultValues(Vec3 pPosition, SpritePtr pSourceSprite);
  void SetLoadedValues(const StampSaveObject& pStamp, SpritePtr pSprite);

  void FlipOnXAxis(bool pCalledOnLoad);
  void FlipOnYAxis();
  void ToggleToolset(bool pBool);
  void DoDeselectAnimation();
  // Ends a running wobble at its rest scale, so flips and snapshots see the true scale.
  void StopDeselectAnimation();
  void DeleteActiveStamp();
  // The done button.
  void DeactivateEditMode();
  void SetStampContainerPosition(Vec3 pPosition, bool pUsingFinger);
  void OnClickStampObject(Vec3 fingerPosition, int touchCount);
  // A press on the picture: the stamp becomes the one edited, in stamp mode.
  void ActivateEditMode();
  void OnClickStampRotateResizeHandle(const Node& pFrame);
  void OnReleaseStampRotateResizeHandle() { usingRotateResizeTool = false; }
  // A button of the toolset is held: the finger must not drag the stamp meanwhile.
  bool ToolsetButtonHeld() const;
  // While the handle is held: the stamp turns towards the finger and grows or shrinks with it.
  void HandleRotatingAndResizing();
  bool IsMouseWithinResizeBoundaries() const;
  void OnZoomContainerChanged();
  void UpdateColoringPageBorder();

  // Snapshot routines: note the local position now, fill the snapshot a frame later.
  Routine CreateUndoStackObject();
  Routine CreateUndoStackObjectAndSetAsLastSibling(bool pInstantiating);
  // Records a change step when the stamp differs from its snapshot; true when it did.
  bool KeepUndoStackObject();
  void ApplyUndoChange(const UndoStackObject& record);
  // The stamp as it stands now, as a snapshot holds it.
  StampUndoStackObject Snapshot() { return snapshotWith(node().localPosition()); }

  void start() override { InitializeStampObject(); }
  void update() override { HandleRotatingAndResizing(); }
  void onDestroy() override;

 private:
  void InitializeStampObject();
  RectTransform& rect() const;
  StampUndoStackObject snapshotWith(Vec3 notedLocalPosition);
  std::array<Vec2, 4> borderDetectors() const;
  Vec2 GetVectorFromStampToMouse() const;
  void buildToolset(World& world);
  // Puts the toolset's controls back on the frame after a change of the stamp's size.
  void layoutToolset();
  void keepControlsUpright();

  bool loadedFromSave_ = false;
  bool snapshotTaken_ = false;
  bool alive_ = false;
  bool toolsetWanted_ = false;
  uint64_t zoomListener_ = 0;
  struct ToolsetControl {
    Ref<Node> node;
    ToolsetPlace place;
    std::optional<float> follows;  // how much more the icon turns with the stamp; none: upright
  };
  std::vector<ToolsetControl> toolsetControls_;
  std::vector<Ref<Button>> toolsetButtons_;
};

}  // namespace cb
