// The stamps on the canvas: at most one in edit mode, dragged and turned with its handle.
// Placement on the grid is built; edit mode is not yet, so every other operation does
// nothing and answers as when no stamp is selected.
#pragma once

#include "drawing/i_canvas_object_manager.h"
#include "platform/core/singleton.h"

namespace cb {

class StampManager : public Singleton<StampManager>, public ICanvasObjectManager {
 public:
  StampManager() = default;
  StampManager(const StampManager&) = default;

  // Left and right edge of the placement grid, as fractions of the screen width until start
  // turns them into pixels.
  Vec2 spawnGridEdges{0.2f, 0.8f};
  Vec2 stampSpawnIndex{0, 0};  // column and row of the next cell
  Vec2 maxStampsOnEachAxis{0, 2};

  // Turns the grid edges into pixels and counts the columns; once.
  void PrepareSpawnGrid();
  // The centre of the next free cell, then advances: a row at a time, top row first.
  Vec3 GetNextPositionOnSpawnGrid();
  void ResetStampSpawnGrid() { stampSpawnIndex = {0, 0}; }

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

  void start() override { PrepareSpawnGrid(); }

 private:
  bool spawnGridPrepared_ = false;
};

}  // namespace cb
