// One button of the stamp bar. A press chooses its stamp; a release close to the press is a
// tap, which puts the stamp on the placement grid, while a longer way is a drag onto the page
// or a scroll of the bar.
#pragma once

#include "objects/canvas_object_links.h"
#include "platform/core/node.h"
#include "platform/ui/event_system.h"

namespace cb {

class ScrollView;
class StampDrawer;

class StampSelectionButton : public Component, public PointerHandler {
 public:
  StampSelectionButton() = default;
  StampSelectionButton(const StampSelectionButton&) = default;

  static constexpr float kTapRadius = 30.0f;  // pixels

  Ref<ScrollView> scrollRect;
  Ref<StampDrawer> stampDrawer;
  CanvasObjectLinks links;
  Vec3 clickPosition;  // screen position of the press, z 0
  bool wasButtonClicked = false;

  // A release on or within the tap radius of the press.
  static bool IsTap(Vec3 pressPosition, Vec3 releasePosition) {
    const Vec2 d = releasePosition.xy() - pressPosition.xy();
    return d.x * d.x + d.y * d.y <= kTapRadius * kTapRadius;
  }

  // Only the press: drags go on to the bar's scroll view.
  bool handles(PointerEventKind kind) const override { return kind == PointerEventKind::Down; }
  void onPointerDown(PointerEvent& e) override { OnSelect(e); }
  void OnSelect(const PointerEvent& e);
  void update() override;

 private:
  void setScrolling(bool on);
  void snapshotStampInEditMode();
};

}  // namespace cb
