#include "objects/stamp_manager.h"

#include <algorithm>
#include <cmath>

#include "drawing/drawer_main.h"
#include "objects/stamp_drawer.h"
#include "objects/stamp_lists.h"
#include "objects/stamp_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/resources.h"
#include "platform/ui/event_system.h"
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
  const float h = bar.rect().height;
  bar.setOffsetMax({h * static_cast<float>(pictures.size()) * 0.8f, h});

  StampDrawer* drawer = world().findObjectOfType<StampDrawer>(true);
  bool first = true;
  const auto make = [&](const SpritePtr& picture) {
    Node* button = world().instantiate(*tmpl, content);
    button->setName(picture->name);
    if (!button->children().empty())
      if (auto* img = button->children().front()->getComponent<Image>()) img->setSprite(picture);
    button->setActive(true);
    button->setLocalScale({stampTemplateScale, stampTemplateScale, 1});
    if (first && drawer != nullptr) drawer->StampTemplate(button);
    first = false;
  };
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

StampObject* StampManager::makeStamp() {
  Node* layer = stampContainerParent.get();
  if (layer == nullptr) {
    logWarning("StampManager: no object layer to place a stamp on");
    return nullptr;
  }
  return StampObject::Create(world(), layer);
}

StampObject* StampManager::InstantiateStamp(SpritePtr sourceSprite, Vec3 pPosition) {
  if (pPosition.x == 0 && pPosition.y == 0 && pPosition.z == 0)
    pPosition = GetNextPositionOnSpawnGrid();
  StampObject* stamp = makeStamp();
  if (stamp == nullptr) return nullptr;
  stamp->SetDefaultValues(pPosition, std::move(sourceSprite));
  if (DrawerMain* dm = DrawerMain::Instance())
    dm->addToUndoStack(UndoStackObject(&stamp->node(), UndoAction::CreateStamp));
  ActivateStampEditMode(stamp, true);
  return stamp;
}

StampObject* StampManager::InstantiateStamp(const StampSaveObject& pStamp) {
  SpritePtr sprite = GetSprite(pStamp.spriteName);
  if (!sprite) {
    log("StampManager: the stamp picture \"" + pStamp.spriteName + "\" is not shipped; skipped");
    return nullptr;
  }
  StampObject* stamp = makeStamp();
  if (stamp == nullptr) return nullptr;
  if (pStamp.IsWellFormed()) {
    stamp->SetLoadedValues(pStamp, std::move(sprite));
  } else {
    log("StampManager: the saved stamp \"" + pStamp.spriteName +
        "\" holds numbers that are not finite; read as 0");
    stamp->SetLoadedValues(pStamp.Repaired(), std::move(sprite));
  }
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
  if (DrawerMain* dm = DrawerMain::Instance()) dm->boolSaveNecessary = true;
  if (pStamp == nullptr || pStamp == stampInEditMode.get()) return;
  if (stampInEditMode.get() != nullptr) DeactivateStampEditMode(false);
  stampInEditMode = pStamp->ref<StampObject>();
  pStamp->startRoutine(pStamp->CreateUndoStackObjectAndSetAsLastSibling(pInstantiating));
  pStamp->ToggleToolset(true);
  isStampInEditMode = true;
}

void StampManager::DeactivateStampEditMode(bool /*pTappedGreenButtonInToolset*/) {
  if (StampObject* stamp = stampInEditMode.get()) {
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

bool StampManager::UsingRotateResizeTool() const {
  const StampObject* stamp = stampInEditMode.get();
  return stamp != nullptr && stamp->usingRotateResizeTool;
}

void StampManager::DeactivateEditModeIfClickedOnNonUIObject() {
  EventSystem* events = EventSystem::current(world());
  const bool overInterface =
      events != nullptr && !events->raycastAll(world().input().mousePosition().xy()).empty();
  if (!overInterface) DeactivateStampEditMode(false);
}

bool StampManager::IsStampUnderRaycast() {
  EventSystem* events = EventSystem::current(world());
  if (events == nullptr) return false;
  for (const RaycastResult& hit : events->raycastAll(world().input().mousePosition().xy())) {
    if (hit.layer != render_layer::Stamp || hit.node == nullptr) continue;
    Node* container = hit.node->parent();
    auto* stamp = container != nullptr ? container->getComponent<StampObject>() : nullptr;
    stampUnderRaycast = stamp != nullptr ? stamp->ref<StampObject>() : Ref<StampObject>();
    return true;
  }
  return false;
}

StampObject* StampManager::StampUnderRaycast() const {
  return stampUnderRaycast.get();
}

void StampManager::SetPosition(Vec3 pPosition) {
  if (StampObject* stamp = stampInEditMode.get()) stamp->SetStampContainerPosition(pPosition, true);
}

void StampManager::ClearObjects() {
  DeactivateStampEditMode(false);
  Node* layer = stampContainerParent.get();
  if (layer == nullptr) return;
  // Destroying unsubscribes each stamp from the zoom notifications.
  for (Node* child : layer->children())
    if (child->getComponent<StampObject>() != nullptr) world().destroy(child);
}

void StampManager::UndoCreate(Node* /*object*/) {
  // The controller keeps the stamp aside for redo; it stays subscribed to the zoom, so it
  // comes back fitted to the zoom of that moment.
  DeactivateStampEditMode(false);
}

std::optional<UndoStackObject> StampManager::SnapshotForRedo(Node* object) {
  auto* stamp = object != nullptr ? object->getComponent<StampObject>() : nullptr;
  if (stamp == nullptr) return std::nullopt;
  return UndoStackObject(object, UndoAction::ChangeStamp, stamp->Snapshot());
}

void StampManager::UndoChange(const UndoStackObject& record) {
  Node* object = record.undoObject.get();
  if (object == nullptr) return;
  if (auto* stamp = object->getComponent<StampObject>()) stamp->ApplyUndoChange(record);
}

void StampManager::ShowContainer() {
  if (Node* layer = stampContainerParent.get()) layer->setActive(true);
}

}  // namespace cb
