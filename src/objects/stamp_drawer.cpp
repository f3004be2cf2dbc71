#include "objects/stamp_drawer.h"

#include "objects/stamp_manager.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"

namespace cb {

void StampDrawer::ClearObjects() {
  // Tagged leftovers first, then whatever the object layer still holds.
  while (Node* tagged = world().findWithTag("StampObject"))
    world().destroy(tagged);
  if (StampManager* manager = links.stamps.get()) manager->ClearObjects();
}

void StampDrawer::DrawBegin(Vec3 touchPosition, int /*sortingOrder*/) {
  Node* button = stampTemplate.get();
  if (button == nullptr) return;
  SpritePtr picture;
  for (Node* child : button->children())
    if (const Image* image = child->getComponent<Image>()) {
      picture = image->sprite();
      break;
    }
  if (StampManager* manager = links.stamps.get())
    manager->InstantiateStamp(std::move(picture), touchPosition);
  stampTemplate.reset();
}

void StampDrawer::DrawFromObject(const StampSaveObject& stamp) {
  if (StampManager* manager = links.stamps.get()) manager->InstantiateStamp(stamp);
}

}  // namespace cb
