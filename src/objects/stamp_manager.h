// The stamps on the canvas: places new ones on the grid or under the finger, re-creates
// saved ones, and owns the edit mode (at most one stamp) with its undo steps.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "objects/canvas_object_manager.h"
#include "objects/stamp_object.h"
#include "objects/stamp_save_object.h"
#include "platform/core/signal.h"
#include "platform/render/render.h"

namespace cb {

class StampManager : public CanvasObjectManager<StampManager, StampObject> {
 public:
  StampManager() = default;
  StampManager(const StampManager&) = default;

  // Left and right edge of the placement grid, as fractions of the screen width until start
  // turns them into pixels.
  Vec2 spawnGridEdges{0.2f, 0.8f};
  Vec2 stampSpawnIndex{0, 0};  // column and row of the next cell
  Vec2 maxStampsOnEachAxis{0, 2};
  // The layer that stamps and texts share; later children are drawn in front.
  Ref<Node> stampContainerParent;
  Ref<StampObject> stampInEditMode;
  Ref<StampObject> stampUnderRaycast;  // found by the last IsStampUnderRaycast()
  bool isStampInEditMode = false;
  // Usage events: kind and value ("StampAction", "Deleted"; "StampAdded", the stamp's name).
  Signal<const std::string&, const std::string&> OnUsageEvent;
  void LogUsage(const std::string& kind, const std::string& value) { OnUsageEvent(kind, value); }
  // Retired pictures, still found for saved stamps that use them; besides those under
  // "Stampsheet/Deprecated".
  std::map<std::string, SpritePtr> deprecatedSprites;

  // The stamp bar: the template of a button (its first child is the image of the picture),
  // the bar's content, and the scale of a button.
  Ref<Node> stampButtonTemplate;
  Ref<Node> stampsPanel;
  float stampTemplateScale = 1;
  // One button per picture under "Stampsheet/Theme" and then "Stampsheet/Common", named after
  // it: the sorted names first, then the rest in load order. The first button is the stamp
  // tool's chosen stamp. Once per screen.
  void BuildStampBar();

  // Turns the grid edges into pixels and counts the columns; once.
  void PrepareSpawnGrid();
  // The centre of the next free cell, then advances: a row at a time, top row first.
  Vec3 GetNextPositionOnSpawnGrid();
  void ResetStampSpawnGrid() { stampSpawnIndex = {0, 0}; }

  Node* StampContainerParent() const { return stampContainerParent.get(); }
  StampObject* StampInEditMode() const;
  bool IsStampInEditMode() const { return isStampInEditMode; }

  // A new stamp showing the picture, at the position or, at (0, 0, 0), on the grid; it is
  // recorded for undo and enters edit mode.
  StampObject* InstantiateStamp(SpritePtr sourceSprite, Vec3 pPosition);
  // A saved stamp, without undo step or edit mode; none when its picture is gone.
  StampObject* InstantiateStamp(const StampSaveObject& pStamp);
  // The picture of the active bar button with that name, else a retired picture of that name.
  SpritePtr GetSprite(const std::string& pSpriteName) const;

  void ActivateStampEditMode(StampObject* pStamp, bool pInstantiating);
  void DeactivateStampEditMode(bool pTappedGreenButtonInToolset);
  // In edit mode, and neither its handle nor one of its toolset buttons is held.
  bool IsStampDragable() const;
  // Whether a stamp's picture lies under the pointer; that stamp becomes stampUnderRaycast.
  bool IsStampUnderRaycast();
  StampObject* StampUnderRaycast() const;

  void DeactivateEditMode(bool tappedGreenButton) override {
    DeactivateStampEditMode(tappedGreenButton);
  }
  bool IsDragable() const override { return IsStampDragable(); }
  void ToggleDragable(bool /*on*/) override {}

  void start() override {
    PrepareSpawnGrid();
    BuildStampBar();
  }

 protected:
  Node* objectLayer() const override { return stampContainerParent.get(); }
  StampObject* objectInEditMode() const override { return stampInEditMode.get(); }

 private:
  SpritePtr findSprite(const std::string& pSpriteName) const;
  bool spawnGridPrepared_ = false;
  // The pictures looked up in one frame: a reopened drawing's stamps are made in one frame,
  // and each search walks every node, the stamps made so far among them.
  mutable std::map<std::string, SpritePtr> spritesOfFrame_;
  mutable int64_t spritesFrame_ = -1;
};

}  // namespace cb
