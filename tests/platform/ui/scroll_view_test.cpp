#include "platform/ui/scroll_view.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"

namespace cb::test {
namespace {

// A 600-pixel-wide view over 2400 pixels of content, scrolled sideways.
class ScrollViewTest : public UiWorld {
 protected:
  ScrollViewTest() {
    view = box("view", {0, 0, 600, 200});
    view->addComponent<RectMask>();
    scroll = view->addComponent<ScrollView>();
    content = box("content", {0, 0, 2400, 200}, view);
    scroll->setContent(&rectOf(*content));
    scroll->setVertical(false);
  }
  float x() const { return rectOf(*content).anchoredPosition().x; }

  Node* view = nullptr;
  Node* content = nullptr;
  ScrollView* scroll = nullptr;
};

TEST_F(ScrollViewTest, AFlingGlidesOnAndSlowsDownToRest) {
  down({500, 100});
  for (int i = 1; i <= 5; ++i)
    move({500 - 40.0f * i, 100});
  up();
  const float released = x();
  EXPECT_LT(released, -200);              // the last drag step, and the first frame of the glide
  EXPECT_LT(scroll->velocity().x, -500);  // about 1200 px/s
  std::vector<float> steps;
  float last = released;
  for (int i = 0; i < 120; ++i) {
    frame();
    steps.push_back(last - x());
    last = x();
  }
  EXPECT_LT(x(), released - 100);      // it glided on
  EXPECT_GT(steps[0], steps[10]);      // ever slower
  EXPECT_EQ(scroll->velocity().x, 0);  // and stopped
  EXPECT_GT(x(), -1800);               // within the content
  const float rest = x();
  frames(5);
  EXPECT_EQ(x(), rest);
}

TEST_F(ScrollViewTest, PulledPastTheEdgeItGivesLessAndReturnsElastically) {
  down({100, 100});
  move({300, 100});
  move({500, 100});
  // 400 pixels of pull move the content much less past the edge.
  EXPECT_GT(x(), 50);
  EXPECT_LT(x(), 300);
  up();
  frames(30);  // one second is plenty for an elasticity of 0.1 s
  EXPECT_NEAR(x(), 0, 0.5f);
  EXPECT_EQ(scroll->velocity().x, 0);
  // And it comes to rest on the edge itself, not ever closer to it: a still screen is the
  // same from frame to frame.
  frames(30);
  EXPECT_EQ(x(), 0);
  frames(5);
  EXPECT_EQ(x(), 0);
}

TEST_F(ScrollViewTest, ClampedNeverPassesTheEdgesAndSwitchedOffItDoesNotMove) {
  scroll->setMovementType(MovementType::Clamped);
  down({100, 100});
  move({300, 100});
  up();
  EXPECT_EQ(x(), 0);
  scroll->setEnabled(false);
  down({500, 100});
  move({300, 100});
  up();
  frames(3);
  EXPECT_EQ(x(), 0);
}

TEST_F(ScrollViewTest, NormalizedPositionMapsZeroAndOneToTheEnds) {
  scroll->setHorizontalNormalizedPosition(1);
  EXPECT_NEAR(x(), -1800, 1e-3);
  scroll->setHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(x(), -900, 1e-3);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-5);
  EXPECT_EQ(scroll->contentSize().x, 2400);
  Vec2 seen{-1, -1};
  scroll->onValueChanged.add([&](Vec2 v) { seen = v; });
  frame();
  EXPECT_NEAR(seen.x, 0.5f, 1e-5);
}

TEST_F(ScrollViewTest, TheWheelTowardsTheUserShowsWhatFollows) {
  // Sideways: what lies to the right comes in.
  world.input().beginFrame();
  world.input().mouseMove({300, 100});
  world.input().wheel(-1);
  world.stepFixed();
  EXPECT_EQ(x(), -30);

  // A list from the top down, its first row showing: the content goes up, a step a notch.
  Node* list = box("list", {0, 300, 600, 400});
  list->addComponent<RectMask>();
  auto* down = list->addComponent<ScrollView>();
  down->setHorizontal(false);
  down->setScrollSensitivity(50);
  Node* rows = box("rows", {0, -1200, 600, 1600}, list);
  down->setContent(&rectOf(*rows));
  const auto y = [&] { return rectOf(*rows).anchoredPosition().y; };
  for (const float notches : {-1.0f, -2.0f, 1.0f}) {
    const float before = y();
    world.input().beginFrame();
    world.input().mouseMove({300, 500});
    world.input().wheel(notches);
    world.stepFixed();
    EXPECT_EQ(y(), before - 50 * notches) << notches;
  }
  EXPECT_EQ(y(), -1200 + 100);
}

TEST(SmoothDamp, ReachesTheTargetWithoutOvershoot) {
  float v = 0, x = 0;
  for (int i = 0; i < 60; ++i) {
    x = smoothDamp(x, 100, v, 0.1f, 1.0f / 30);
    EXPECT_LE(x, 100);
  }
  EXPECT_NEAR(x, 100, 0.01f);
}

}  // namespace
}  // namespace cb::test
