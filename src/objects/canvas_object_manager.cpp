#include "objects/canvas_object_manager.h"

#include "drawing/drawer_main.h"
#include "platform/core/world.h"
#include "platform/ui/event_system.h"

namespace cb::canvas_objects {

void MarkSaveNecessary(const CanvasParts& parts) {
  if (DrawerMain* dm = parts.drawer.get()) dm->markSaveNecessary();
}

void RecordUndoStep(const CanvasParts& parts, const UndoStackObject& step) {
  if (DrawerMain* dm = parts.drawer.get()) dm->addToUndoStack(step);
}

bool PointerOverInterface(World& world) {
  EventSystem* events = EventSystem::current(world);
  return events != nullptr && !events->raycastAll(world.input().mousePosition().xy()).empty();
}

std::optional<Node*> BoxUnderPointer(World& world, int renderLayer) {
  EventSystem* events = EventSystem::current(world);
  if (events == nullptr) return std::nullopt;
  for (const RaycastResult& hit : events->raycastAll(world.input().mousePosition().xy()))
    if (hit.layer == renderLayer && hit.node != nullptr) return hit.node->parent();
  return std::nullopt;
}

}  // namespace cb::canvas_objects
