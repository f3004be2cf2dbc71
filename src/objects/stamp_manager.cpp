#include "objects/stamp_manager.h"

#include <algorithm>
#include <cmath>

#include "objects/stamp_drawer.h"
#include "objects/stamp_lists.h"
#include "objects/stamp_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace cb {

void StampManager::BuildStampBar() {
  Node* content = stampsPanel.get();
  const Node* tmpl = stampButtonTemplate.get();
  if (content == nullptr || tmpl == nullptr) return;
  std::vector<SpritePtr> pictures = resources().sheet("Stampsheet/Theme");
  for (SpritePtr& p : resources().sheet("Stampsheet/Common"))
    pictures.push_back(std::move(p));
  // Wide enough for every button.
  RectTransform& bar = rectOf(*content);
  // Each picture gets 0.8 of the bar's height: at height 100, 20 pictures give a width of 1600.
  const float h = bar.rect().height;
  bar.setOffsetMax({h * static_cast<float>(pictures.size()) * 0.8f, h});

  StampDrawer* drawer = world().findObjectOfType<StampDrawer>(true);
  bool first = true;
  const auto make = [&](const SpritePtr& picture) {
    Node* button = world().instantiate(*tmpl, content);
    // GetSprite looks buttons up by node name, so this has to equal the picture's name.
    button->setName(picture->name);
    if (!button->children().empty())
      if (auto* img = button->children().front()->getComponent<Image>()) img->setSprite(picture);
    button->setActive(true);
    button->setLocalScale({stampTemplateScale, stampTemplateScale, 1});
    if (first && drawer != nullptr) drawer->StampTemplate(button);
    first = false;
  };
  // Going through the names in the outer loop gives the buttons their sorted order; a name without
  // a picture adds none, and two pictures of one name add two.
  for (std::string_view name : kSortedStamps)
    for (const SpritePtr& p : pictures)
      if (p != nullptr && p->name == name) make(p);
  for (const SpritePtr& p : pictures)
    if (p != nullptr &&
        std::find(kSortedStamps.begin(), kSortedStamps.end(), p->name) == kSortedStamps.end())
      make(p);
}

void StampManager::PrepareSpawnGrid() {
  if (spawnGridPrepared_) return;
  spawnGridPrepared_ = true;
  const Screen& screen = world().drawingScreen();
  spawnGridEdges = spawnGridEdges * static_cast<float>(screen.width);
  const float cell = 0.1f * static_cast<float>(screen.height);
  const float columns = cell > 0 ? (spawnGridEdges.y - spawnGridEdges.x) / cell : 0.0f;
  // At least one column, so a narrow window still places stamps.
  maxStampsOnEachAxis = {std::max(1.0f, std::trunc(columns)), 2};
}

Vec3 StampManager::GetNextPositionOnSpawnGrid() {
  PrepareSpawnGrid();
  const Screen& screen = world().drawingScreen();
  const float w = static_cast<float>(screen.width);
  const float c = 0.1f * static_cast<float>(screen.height);
  const float m = maxStampsOnEachAxis.x;
  const float col = stampSpawnIndex.x;
  const float row = stampSpawnIndex.y;
  const Vec3 position{w / 2 - m * c / 2 + c * col + c / 2,
                      static_cast<float>(2 * (screen.height / 3)) + c * (1 - row), -2};
  stampSpawnIndex.x += 1;
  if (stampSpawnIndex.x >= m) {
    stampSpawnIndex.x = 0;
    stampSpawnIndex.y += 1;
  }
  if (stampSpawnIndex.y > 2) stampSpawnIndex = {0, 0};
  return position;
}

StampObject* StampManager::StampInEditMode() const {
  return stampInEditMode.get();
}

namespace {

constexpr const char* kNoLayer = "StampManager: no object layer to place a stamp on";

}  // namespace

StampObject* StampManager::InstantiateStamp(SpritePtr sourceSprite, Vec3 pPosition) {
  if (pPosition.x == 0 && pPosition.y == 0 && pPosition.z == 0)
    pPosition = GetNextPositionOnSpawnGrid();
  StampObject* stamp = makeObject(kNoLayer);
  if (stamp == nullptr) return nullptr;
  stamp->SetDefaultValues(pPosition, std::move(sourceSprite));
  canvas_objects::RecordUndoStep(links.parts,
                                 UndoStackObject(&stamp->node(), UndoAction::CreateStamp));
  ActivateStampEditMode(stamp, true);
  return stamp;
}

StampObject* StampManager::InstantiateStamp(const StampSaveObject& pStamp) {
  SpritePtr sprite = GetSprite(pStamp.spriteName);
  if (!sprite) {
    log("StampManager: the stamp picture \"" + pStamp.spriteName + "\" is not shipped; skipped");
    return nullptr;
  }
  StampObject* stamp = makeObject(kNoLayer);
  if (stamp == nullptr) return nullptr;
  loadSaved(pStamp, "StampManager: the saved stamp \"" + pStamp.spriteName + "\"",
            [&](const StampSaveObject& s) { stamp->SetLoadedValues(s, std::move(sprite)); });
  return stamp;
}

SpritePtr StampManager::GetSprite(const std::string& pSpriteName) const {
  const int64_t frame = world().time().frameCount;
  if (frame != spritesFrame_) {
    spritesOfFrame_.clear();
    spritesFrame_ = frame;
  }
  const auto known = spritesOfFrame_.find(pSpriteName);
  if (known != spritesOfFrame_.end()) return known->second;
  SpritePtr sprite = findSprite(pSpriteName);
  spritesOfFrame_.emplace(pSpriteName, sprite);
  return sprite;
}

SpritePtr StampManager::findSprite(const std::string& pSpriteName) const {
  if (Node* button = world().find(pSpriteName, false))
    for (Node* child : button->children())
      if (const Image* image = child->getComponent<Image>()) {
        if (image->sprite()) return image->sprite();
        break;
      }
  const auto retired = deprecatedSprites.find(pSpriteName);
  if (retired != deprecatedSprites.end()) return retired->second;
  const std::string path = "Stampsheet/Deprecated/" + pSpriteName;
  return resources().exists(path) ? resources().sprite(path) : SpritePtr();
}

void StampManager::ActivateStampEditMode(StampObject* pStamp, bool pInstantiating) {
  if (!beginEditMode(pStamp)) return;
  stampInEditMode = pStamp->ref<StampObject>();
  pStamp->startRoutine(pStamp->CreateUndoStackObjectAndSetAsLastSibling(pInstantiating));
  pStamp->ToggleToolset(true);
  isStampInEditMode = true;
}

void StampManager::DeactivateStampEditMode(bool /*pTappedGreenButtonInToolset*/) {
  if (StampObject* stamp = stampInEditMode.get()) {
    // Compared before the deselect wobble starts, because the wobble swings the picture's scale,
    // which also holds the flips.
    stamp->KeepUndoStackObject();
    stamp->usingRotateResizeTool = false;
    stamp->ToggleToolset(false);
    stamp->DoDeselectAnimation();
  }
  stampInEditMode.reset();
  isStampInEditMode = false;
}

bool StampManager::IsStampDragable() const {
  const StampObject* stamp = stampInEditMode.get();
  return isStampInEditMode && stamp != nullptr && !stamp->usingRotateResizeTool &&
         !stamp->ToolsetButtonHeld();
}

bool StampManager::IsStampUnderRaycast() {
  std::optional<Ref<StampObject>> hit = objectUnderPointer(render_layer::Stamp);
  if (!hit) return false;
  stampUnderRaycast = std::move(*hit);
  return true;
}

StampObject* StampManager::StampUnderRaycast() const {
  return stampUnderRaycast.get();
}

}  // namespace cb
