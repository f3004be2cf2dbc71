/*
 * Runs one world step with SetDragTreshold beside an event system and checks the drag threshold
 * that is left there.
 */
#include "drawing/set_drag_treshold.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/ui/event_system.h"

namespace cb {
namespace {

TEST(SetDragTreshold, ThresholdIsDpiOverThirtyWhenTheDensityIsKnown) {
  struct Case {
    float dpi;
    int threshold;
  };
  // 160 / 30 is 5.33 and gives 5; with a density of 0 the 7 set beforehand must stay.
  for (const Case c : {Case{480, 16}, Case{160, 5}, Case{0, 7}}) {
    World w;
    w.screen().dpi = c.dpi;
    auto* events = w.createNode("EventSystem")->addComponent<EventSystem>();
    events->setDragThreshold(7);
    w.createNode("drag")->addComponent<SetDragTreshold>();
    w.stepFixed();
    EXPECT_EQ(events->dragThreshold(), c.threshold) << c.dpi;
  }
}

}  // namespace
}  // namespace cb
