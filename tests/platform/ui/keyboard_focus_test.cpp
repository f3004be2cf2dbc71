#include "platform/ui/keyboard_focus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_fixture.h"

namespace cb::test {
namespace {

// A bar of two buttons, a 2 × 2 grid whose last tile lies under a panel, a slider, a strip
// of six tiles of which two fit its view, and a faded popup's button.
class KeyboardFocusTest : public UiWorld {
 protected:
  KeyboardFocusTest() {
    Node* bar = world.createNode("bar", root);
    button("A", {100, 1700, 300, 100}, bar);
    button("B", {600, 1700, 300, 100}, bar);
    Node* grid = world.createNode("grid", root);
    button("G1", {100, 1200, 300, 200}, grid);
    button("G2", {600, 1200, 300, 200}, grid);
    button("G3", {100, 900, 300, 200}, grid);
    button("G4", {600, 900, 300, 200}, grid);
    box("panel", {550, 850, 400, 300});
    Node* level = box("Level", {100, 600, 400, 60});
    slider = level->addComponent<Slider>();
    slider->setRange(0, 10);
    slider->setWholeNumbers(true);
    slider->onDragEnded.add([this](float v) { ended.push_back(v); });
    Node* strip = box("strip", {0, 100, 600, 200});
    strip->addComponent<RectMask>();
    scroll = strip->addComponent<ScrollView>();
    scroll->setVertical(false);
    Node* content = box("content", {0, 0, 1800, 200}, strip);
    scroll->setContent(&rectOf(*content));
    for (int i = 0; i < 6; ++i)
      button(("S" + std::to_string(i)).c_str(), {300.0f * i + 10, 10, 280, 180}, content);
    Node* popup = world.createNode("popup", root);
    popup->addComponent<CanvasGroup>()->alpha = 0;
    button("Hidden", {100, 1450, 300, 100}, popup);
    focus = KeyboardFocus::build(world);
    frame();
  }

  Button* button(const char* name, Rect r, Node* parent) {
    auto* b = box(name, r, parent)->addComponent<Button>();
    b->onClick.add([this, n = std::string(name)] { clicked.push_back(n); });
    return b;
  }

  // One frame as the app runs it: the keys, then the focus takes them, then the world.
  void key(const char* name, bool shift = false) {
    world.input().beginFrame();
    world.input().key({name, false, shift, false});
    focus->takeKeys();
    world.stepFixed();
  }
  // A finger's tap, the focus looking on as in the app.
  void touch(Vec2 p) {
    world.input().beginFrame();
    world.input().touchDown(0, p);
    focus->takeKeys();
    world.stepFixed();
    world.input().beginFrame();
    world.input().touchUp(0);
    focus->takeKeys();
    world.stepFixed();
  }
  void idle(int n) {
    for (int i = 0; i < n; ++i) {
      world.input().beginFrame();
      focus->takeKeys();
      world.stepFixed();
    }
  }
  std::string focused() const {
    return focus->focused() != nullptr ? focus->focused()->name() : "";
  }
  std::vector<std::string> tabs(int n, bool shift = false) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      key("tab", shift);
      out.push_back(focused());
    }
    return out;
  }

  KeyboardFocus* focus = nullptr;
  Slider* slider = nullptr;
  ScrollView* scroll = nullptr;
  std::vector<std::string> clicked;
  std::vector<float> ended;
};

TEST_F(KeyboardFocusTest, TabGoesThroughWhatAFingerReachesInReadingOrderAndWraps) {
  EXPECT_FALSE(focus->ringShown());
  // The covered tile, the strip's tiles beyond its view and the faded popup are left out.
  EXPECT_EQ(tabs(9),
            (std::vector<std::string>{"A", "B", "G1", "G2", "G3", "Level", "S0", "S1", "A"}));
  EXPECT_TRUE(focus->ringShown());
  EXPECT_EQ(tabs(2, true), (std::vector<std::string>{"S1", "S0"}));
  EXPECT_TRUE(clicked.empty());
}

TEST_F(KeyboardFocusTest, ArrowsStayWithinTheGridAndBringTheStripsFarTilesIntoView) {
  tabs(3);
  ASSERT_EQ(focused(), "G1");
  key("right");
  EXPECT_EQ(focused(), "G2");
  key("right");  // the grid ends there
  EXPECT_EQ(focused(), "G2");
  key("left");
  EXPECT_EQ(focused(), "G1");
  key("down");
  EXPECT_EQ(focused(), "G3");
  key("right");  // under the panel, and G2 is in another row
  EXPECT_EQ(focused(), "G3");

  while (focused() != "S0")
    key("tab");
  for (int i = 0; i < 7; ++i)
    key("right");
  EXPECT_EQ(focused(), "S5");
  idle(1);
  const Rect tile = rectOf(*world.find("S5")).screenBounds();
  const Rect view = rectOf(scroll->node()).screenBounds();
  EXPECT_GE(tile.x, view.x - 0.5f);
  EXPECT_LE(tile.xMax(), view.xMax() + 0.5f);
  // Now in view, a tap reaches it.
  key("return");
  idle(3);
  EXPECT_EQ(clicked, std::vector<std::string>{"S5"});
}

TEST_F(KeyboardFocusTest, EnterAndSpacePressAsATapAndATouchHidesTheRing) {
  key("tab");
  key("return");
  idle(3);
  key("right");
  key("space");
  idle(3);
  EXPECT_EQ(clicked, (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(focus->ringShown());

  touch({50, 50});
  idle(1);
  EXPECT_FALSE(focus->ringShown());
  // Without the ring Enter presses nothing; the next key shows the focus where it was.
  key("return");
  idle(3);
  EXPECT_EQ(clicked.size(), 2u);
  key("left");
  EXPECT_EQ(focused(), "B");
  EXPECT_TRUE(focus->ringShown());
}

TEST_F(KeyboardFocusTest, TheArrowsAlongASliderStepItAsAFingerWould) {
  while (focused() != "Level")
    key("tab");
  key("right");
  key("right");
  key("left");
  EXPECT_EQ(slider->value(), 1);
  EXPECT_EQ(ended, (std::vector<float>{1, 2, 1}));
  key("up");  // across it, to the grid above
  EXPECT_EQ(focused(), "G3");
}

TEST_F(KeyboardFocusTest, TheKeysBelongToATextWhileItIsTyped) {
  key("tab");
  auto keyboard = OnScreenKeyboard::open(world, "hi");
  key("tab");
  key("return");
  EXPECT_EQ(focused(), "A");
  keyboard->finish();
  key("return");  // the Enter that ended the typing
  idle(3);
  EXPECT_TRUE(clicked.empty());
  key("tab");
  EXPECT_EQ(focused(), "B");
}

}  // namespace
}  // namespace cb::test
