// The stamps on the canvas: at most one in edit mode, dragged and turned with its handle.
// Not built yet: every operation does nothing and answers as when no stamp is selected.
#pragma once

#include "drawing/i_canvas_object_manager.h"
#include "platform/core/singleton.h"

namespace cb {

class StampManager : public Singleton<StampManager>, public ICanvasObjectManager {
 public:
  StampManager() = default;
  StampManager(const StampManager&) = default;

  void DeactivateStampEditMode(bool pTappedGreenButtonInToolset);
  bool IsStampDragable() const { return false; }

  bool UsingRotateResizeTool() const override { return false; }
  void DeactivateEditMode(bool tappedGreenButton) override {
    DeactivateStampEditMode(tappedGreenButton);
  }
  void DeactivateEditModeIfClickedOnNonUIObject() override;
  bool IsDragable() const override { return IsStampDragable(); }
  void SetPosition(Vec3 pPosition) override;
  void ToggleDragable(bool /*on*/) override {}
  void UndoCreate(Node* object) override;
  void UndoChange(const UndoStackObject& record) override;
  void ShowContainer() override;
};

}  // namespace cb
