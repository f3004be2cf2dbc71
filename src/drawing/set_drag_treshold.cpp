/*
 * At start, turns the screen's dpi into a drag threshold and gives it to the current event system.
 */
#include "drawing/set_drag_treshold.h"

#include "platform/core/world.h"
#include "platform/ui/event_system.h"

namespace cb {

void SetDragTreshold::start() {
  const float dpi = world().screen().dpi;
  // Without a usable density the threshold stays as it was.
  if (dpi <= 0) return;
  if (EventSystem* events = EventSystem::current(world()))
    events->setDragThreshold(EventSystem::dragThresholdForDpi(dpi));
}

}  // namespace cb
