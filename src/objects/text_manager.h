// The texts on the canvas: at most one in edit mode, dragged and turned with its handle.
// Not built yet: every operation does nothing and answers as when no text is selected.
#pragma once

#include "drawing/i_canvas_object_manager.h"
#include "platform/core/singleton.h"

namespace cb {

class TextManager : public Singleton<TextManager>, public ICanvasObjectManager {
 public:
  TextManager() = default;
  TextManager(const TextManager&) = default;

  void DeactivateTextEditMode(bool pTappedGreenButtonInToolset);
  bool IsTextDragable() const { return false; }
  void ToggleTextDragable(bool on);

  bool UsingRotateResizeTool() const override { return false; }
  void DeactivateEditMode(bool tappedGreenButton) override {
    DeactivateTextEditMode(tappedGreenButton);
  }
  void DeactivateEditModeIfClickedOnNonUIObject() override;
  bool IsDragable() const override { return IsTextDragable(); }
  void SetPosition(Vec3 pPosition) override;
  void ToggleDragable(bool on) override { ToggleTextDragable(on); }
  void UndoCreate(Node* object) override;
  void UndoChange(const UndoStackObject& record) override;
  void ShowContainer() override;
};

}  // namespace cb
