#include "objects/stamp_selection_button.h"

#include "drawing/drawer_main.h"
#include "objects/stamp_drawer.h"
#include "objects/stamp_manager.h"
#include "objects/stamp_object.h"
#include "platform/core/world.h"
#include "platform/ui/scroll_view.h"

namespace cb {

void StampSelectionButton::OnSelect(const PointerEvent& e) {
  if (StampManager* manager = links.stamps.get()) manager->DeactivateStampEditMode(false);
  if (DrawerMain* dm = links.parts.drawer.get()) dm->StampMotherTouched(true);
  if (StampDrawer* drawer = stampDrawer.get()) drawer->StampTemplate(&node());
  clickPosition = {e.position.x, e.position.y, 0};
  wasButtonClicked = true;
}

void StampSelectionButton::setScrolling(bool on) {
  if (ScrollView* scroll = scrollRect.get()) scroll->setEnabled(on);
}

void StampSelectionButton::snapshotStampInEditMode() {
  StampManager* manager = links.stamps.get();
  StampObject* stamp = manager != nullptr ? manager->StampInEditMode() : nullptr;
  if (stamp == nullptr) return;
  stamp->startRoutine(stamp->CreateUndoStackObject());
  manager->LogUsage("StampAction", "AddedNewStamp");
  manager->LogUsage("StampAdded", stamp->SpriteName());
}

void StampSelectionButton::update() {
  if (!wasButtonClicked) return;
  const Input& input = world().input();
  const bool released = input.mouseButtonUp();
  StampManager* manager = links.stamps.get();
  // A stamp dragged out of the bar is being placed: the bar holds still meanwhile.
  if (manager != nullptr && manager->IsStampInEditMode()) {
    setScrolling(false);
    if (released) snapshotStampInEditMode();
  }
  if (!released) return;
  DrawerMain* dm = links.parts.drawer.get();
  if (IsTap(clickPosition, input.mousePosition())) {
    if (StampDrawer* drawer = stampDrawer.get()) drawer->DrawBegin({0, 0, 0}, 0);
    snapshotStampInEditMode();
    if (dm != nullptr) dm->markDrawnOn();
  }
  if (dm != nullptr) dm->StampMotherTouched(false);
  setScrolling(true);
  wasButtonClicked = false;
}

}  // namespace cb
