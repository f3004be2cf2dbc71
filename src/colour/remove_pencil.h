// Removing a history colour: hold a history pencil (or pull it up) and the bin slides in; drop
// the pencil's ghost on the bin to remove the pencil. A sideways move scrolls the strip
// instead and never opens the bin during that press.
#pragma once

#include "colour/colour_bar_links.h"
#include "platform/core/routine.h"
#include "platform/ui/event_system.h"

namespace cb {

class Image;
class ScrollView;

class RemovePencil : public Component, public PointerHandler {
 public:
  ColourBarLinks links;
  RemovePencil() = default;
  RemovePencil(const RemovePencil&) = default;

  // The tag of the bin's hit area.
  static constexpr const char* kBinTag = "PencilBin";

  Ref<ScrollView> usedColoringPencilsScrollRect;
  Ref<Node> pencilButton;
  Ref<Image> pencilForeground, pencilBackground;
  Ref<Node> parentPencil;
  Ref<Node> pencilTrashBinRect;
  bool isPencilClicked = false;
  bool isBinOpened = false;
  bool hasFingerSwipedTooMuchOnXAxis = false;
  Vec2 beginTouchPosition;
  Vec3 differenceBetweenMouseAndPencil;
  float binThresholdBeforeOpening = 0.5f;
  float binTweenDuration = 0.5f;
  Ref<Node> toBeRemovedUsedColoringPencilsParent;
  // The ghost's two images; the background's node is the ghost itself.
  Ref<Image> placeholderPencilForeground, placeholderPencilBackground;

  void OnPointerDown(Vec2 pointer);
  void OnDrag();
  void OnPointerUp();

  void start() override;
  void update() override;
  void onCloned(const CloneMap& map) override;
  bool handles(PointerEventKind kind) const override { return kind == PointerEventKind::Down; }
  void onPointerDown(PointerEvent& e) override { OnPointerDown(e.position); }

 private:
  void openBin();
  void closeBin();
  Node* ghost() const;
  Routine holdTimer();
};

}  // namespace cb
