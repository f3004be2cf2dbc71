/*
 * Checks how pointer input finds its target in the UI and what that target is then told. The first
 * tests ask for the hits under a point, covering their order and what keeps a graphic out of the
 * list. The later ones feed presses, moves and releases through the fixture's input and compare
 * the events received, with the drag threshold deciding between a tap and a drag.
 */
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include "platform/render/render.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_fixture.h"

namespace cb::test {
namespace {

using EventSystemTest = UiWorld;

// Reduces the hits to node names in their given order, so one comparison checks both which nodes
// were hit and how they stack.
std::vector<std::string> names(const std::vector<RaycastResult>& hits) {
  std::vector<std::string> out;
  for (const auto& h : hits)
    out.push_back(h.node->name());
  return out;
}

TEST_F(EventSystemTest, RaycastAllListsHitsTopmostFirstWithLayerAndTag) {
  Node* back = box("back", {0, 0, 500, 500});
  Node* child = box("child", {50, 50, 100, 100}, back);
  Node* front = box("front", {80, 80, 100, 100});
  child->setLayer(render_layer::Stamp);
  child->setTag("Handle");
  // Children draw over their parent, later siblings over earlier ones.
  auto hits = events->raycastAll({100, 100});
  // The point lies in all three boxes: back spans 0 to 500, child 50 to 150 and front 80 to 180.
  EXPECT_EQ(names(hits), (std::vector<std::string>{"front", "child", "back"}));
  EXPECT_EQ(hits[1].layer, render_layer::Stamp);
  EXPECT_EQ(hits[1].tag, "Handle");
  EXPECT_EQ(hits[0].layer, render_layer::UI);  // graphics join the UI layer by default

  // Moving a rectangle to another sibling index changes the order.
  front->setSiblingIndex(0);
  // At index 0 front is drawn before back, which puts it beneath back's child as well.
  EXPECT_EQ(names(events->raycastAll({100, 100})),
            (std::vector<std::string>{"child", "back", "front"}));
  // A later canvas in the sorting order is on top of the first.
  Node* top = world.createNode("TopCanvas");
  top->addComponent<UICanvas>()->setSortingOrder(5);
  box("popup", {0, 0, 200, 200}, top);
  EXPECT_EQ(events->raycastAll({100, 100}).front().node->name(), "popup");
}

TEST_F(EventSystemTest, HitsSkipNonTargetsHiddenNodesMasksAndGroupsThatDoNotBlock) {
  Node* a = box("a", {0, 0, 100, 100});
  Node* b = box("b", {0, 0, 100, 100});
  Node* c = box("c", {0, 0, 100, 100});
  Node* masked = world.createNode("mask", root);
  rectOf(*masked).set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50});
  masked->addComponent<RectMask>();
  box("clipped", {0, 0, 100, 100}, masked);
  a->getComponent<Image>()->setRaycastTarget(false);
  b->setActive(false);
  c->addComponent<CanvasGroup>()->blocksRaycasts = false;
  // All four boxes cover this point, so an empty result needs every exclusion to work at once: no
  // raycast target, inactive node, non-blocking group, and a point outside the 50 by 50 mask. At
  // 25, 25 the mask lets its child through.
  EXPECT_TRUE(events->raycastAll({75, 75}).empty());
  EXPECT_EQ(names(events->raycastAll({25, 25})), (std::vector<std::string>{"clipped"}));
  EXPECT_TRUE(events->raycastAll({500, 500}).empty());
}

TEST_F(EventSystemTest, AlphaThresholdIgnoresTransparentPixels) {
  Node* n = box("shape", {0, 0, 100, 100});
  auto* img = n->getComponent<Image>();
  // Two pixels stretched over 100 units: x 20 falls on the transparent left one and x 80 on the
  // opaque right one.
  auto tex = Texture::create(2, 1);
  tex->setPixel32(0, 0, {255, 255, 255, 0});
  tex->setPixel32(1, 0, {255, 255, 255, 255});
  img->setSprite(Sprite::create(tex));
  EXPECT_EQ(events->raycastAll({20, 50}).size(), 1u);  // no threshold: the whole rectangle
  img->setAlphaHitTestMinimumThreshold(0.5f);
  EXPECT_TRUE(events->raycastAll({20, 50}).empty());
  EXPECT_EQ(events->raycastAll({80, 50}).size(), 1u);
}

// Logs the events it receives as words, so a test can compare their exact order. With drags off it
// declines the four drag kinds but still takes down, up and click.
struct Recorder : Component, PointerHandler {
  std::vector<std::string> log;
  bool drags = true;
  bool handles(PointerEventKind k) const override {
    return drags ||
           (k != PointerEventKind::BeginDrag && k != PointerEventKind::Drag &&
            k != PointerEventKind::EndDrag && k != PointerEventKind::InitializePotentialDrag);
  }
  void onPointerDown(PointerEvent&) override { log.push_back("down"); }
  void onPointerUp(PointerEvent&) override { log.push_back("up"); }
  void onPointerClick(PointerEvent&) override { log.push_back("click"); }
  void onBeginDrag(PointerEvent&) override { log.push_back("begin"); }
  void onDrag(PointerEvent& e) override {
    log.push_back("drag " + std::to_string(static_cast<int>(e.delta.x)));
  }
  void onEndDrag(PointerEvent&) override { log.push_back("end"); }
};

TEST_F(EventSystemTest, PressDragAndReleaseGoToTheTopmostHandler) {
  Node* under = box("under", {0, 0, 300, 300});
  auto* below = under->addComponent<Recorder>();
  Node* icon = box("icon", {0, 0, 100, 100}, under);  // no handler: events go to its parent
  (void)icon;
  events->setDragThreshold(10);
  down({50, 50});
  move({55, 50});  // under the threshold: still a press
  move({70, 50});
  move({90, 50});
  up();
  // The threshold is measured from the press, but each drag reports the step since the last move:
  // 55 is only 5 away, 70 is 20 away and starts the drag with 70 - 55 = 15, then 90 - 70 = 20. Up
  // comes before end, and a drag leaves no click.
  EXPECT_EQ(below->log,
            (std::vector<std::string>{"down", "begin", "drag 15", "drag 20", "up", "end"}));
  below->log.clear();
  tap({50, 50});
  EXPECT_EQ(below->log, (std::vector<std::string>{"down", "up", "click"}));
  below->log.clear();
  // Released elsewhere: no click.
  below->drags = false;
  down({50, 50});
  move({500, 500});
  up();
  // The up still reaches the node that was pressed, although the pointer has left its 300 unit
  // box.
  EXPECT_EQ(below->log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(EventSystemTest, AScrollViewTakesTheDragOnlyPastTheThreshold) {
  Node* view = box("view", {0, 0, 600, 200});
  auto* scroll = view->addComponent<ScrollView>();
  Node* content = box("content", {0, 0, 1200, 200}, view);
  scroll->setContent(&rectOf(*content));
  // The content is 1200 wide in a 600 wide view, so there is room to scroll sideways, the one
  // direction left on.
  scroll->setVertical(false);
  Node* b = box("button", {10, 10, 100, 100}, content);
  int clicks = 0;
  b->addComponent<Button>()->onClick.add([&] { ++clicks; });
  EXPECT_EQ(EventSystem::dragThresholdForDpi(0), 10);   // density unknown: the default
  EXPECT_EQ(EventSystem::dragThresholdForDpi(255), 8);  // 8.5: halves round to even
  events->setDragThreshold(EventSystem::dragThresholdForDpi(240));
  // At the rate of 8.5 for 255 dpi, 240 dpi gives exactly 8.
  EXPECT_EQ(events->dragThreshold(), 8);

  down({50, 50});
  // 6 units stay under the threshold of 8, so the button keeps its press and the content does not
  // move.
  move({56, 50});
  up();
  EXPECT_EQ(clicks, 1);  // a wobbly tap is still a tap
  EXPECT_EQ(rectOf(*content).anchoredPosition().x, 0);

  down({50, 50});
  // 10 units pass the threshold, so the scroll view takes over here and the button loses its press
  // before the release.
  move({40, 50});
  move({20, 50});
  up();
  EXPECT_EQ(clicks, 1);  // the scroll view took it
  EXPECT_LT(rectOf(*content).anchoredPosition().x, -20);
  EXPECT_FALSE(b->getComponent<Button>()->isPressed());
}

TEST_F(EventSystemTest, MouseWorksWithoutTouchesAndPointerOverUi) {
  Node* n = box("b", {0, 0, 100, 100});
  int clicks = 0;
  n->addComponent<Button>()->onClick.add([&] { ++clicks; });
  // Each step is a frame of its own: begin the frame, queue the mouse input, then step the world
  // before reading the result. Press and release go in separate frames.
  world.input().beginFrame();
  world.input().mouseMove({500, 500});
  world.stepFixed();
  EXPECT_FALSE(events->isPointerOverUI());
  world.input().beginFrame();
  world.input().mouseMove({50, 50});
  world.input().mouseDown({50, 50});
  world.stepFixed();
  EXPECT_TRUE(events->isPointerOverUI());
  world.input().beginFrame();
  world.input().mouseUp({50, 50});
  world.stepFixed();
  EXPECT_EQ(clicks, 1);
  // A non-interactable button takes no click; a group that is not interactable neither.
  n->getComponent<Button>()->setInteractable(false);
  tap({50, 50});
  // Switched back on so that the second tap tests the group alone.
  n->getComponent<Button>()->setInteractable(true);
  n->addComponent<CanvasGroup>()->interactable = false;
  tap({50, 50});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace cb::test
