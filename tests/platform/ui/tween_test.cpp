/*
 * Starts tweens on nodes, steps the fixture's fixed frames and checks the values on the way and at
 * the end. A frame is a thirtieth of a second, so 15 frames are half of a one-second tween. End
 * values are mostly compared exactly, since a finished tween must land on its target and not near
 * it.
 */
#include "platform/ui/tween.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"

namespace cb::test {
namespace {

using TweenTest = UiWorld;

TEST_F(TweenTest, AnchoredPositionMovesWithTheEaseAndEndsExactly) {
  Node* n = box("n", {0, 0, 10, 10});
  bool done = false;
  tween::anchoredPosition(rectOf(*n), {300, 0}, 1).setEase(Ease::Linear).onComplete([&] {
    done = true;
  });
  frames(15);
  EXPECT_NEAR(rectOf(*n).anchoredPosition().x, 150, 0.5f);
  frames(15);
  EXPECT_EQ(rectOf(*n).anchoredPosition(), Vec2(300, 0));
  EXPECT_TRUE(done);
  // The default ease starts fast.
  tween::anchoredPosition(rectOf(*n), {0, 0}, 1);
  frames(15);
  EXPECT_NEAR(rectOf(*n).anchoredPosition().x, 300 * (1 - applyEase(kDefaultEase, 0.5f)), 0.5f);
  // The count is one because the first tween has already finished and no longer belongs to the
  // node's running ones.
  EXPECT_EQ(tween::kill(*n), 1);
  frames(30);
  EXPECT_NEAR(rectOf(*n).anchoredPosition().x, 75, 0.5f);  // killed: stays where it was
}

TEST_F(TweenTest, RotationAnchorsAndScaledOrRealTime) {
  Node* a = box("a", {0, 0, 10, 10});
  Node* b = box("b", {0, 0, 10, 10});
  // With time stopped, the tweens set to real time must still advance, and the plain one must hold
  // its start value.
  world.setTimeScale(0);
  tween::rotation(*a, 90, 0.5f);
  tween::rotation(*b, 90, 0.5f).setRealTime();
  tween::anchors(rectOf(*b), {1, 1}, {1, 1}, 0.5f).setRealTime();
  frames(15);
  EXPECT_EQ(a->localRotation(), 0);  // paused time
  EXPECT_FLOAT_EQ(b->localRotation(), 90);
  EXPECT_EQ(rectOf(*b).anchorMin(), Vec2(1, 1));
  world.setTimeScale(1);
  frames(15);
  EXPECT_FLOAT_EQ(a->localRotation(), 90);
}

TEST_F(TweenTest, PunchScaleSwingsBothWaysAndSettlesAtRest) {
  Node* n = box("n", {0, 0, 10, 10});
  // The rest scale is 2 and not 1, so a punch that ignored the starting scale would show.
  n->setLocalScale({2, 2, 1});
  tween::punchScale(*n, {-0.2f, -0.2f, 0}, 0.5f, 8, 0.5f);
  float lo = 2, hi = 2;
  // The punch lasts 15 frames, so 14 watch the swing and the two further down carry it past its
  // end.
  for (int i = 0; i < 14; ++i) {
    frame();
    lo = std::min(lo, n->localScale().x);
    hi = std::max(hi, n->localScale().x);
  }
  EXPECT_LT(lo, 1.9f);   // the punch
  EXPECT_GT(hi, 2.02f);  // back past the rest, less far
  EXPECT_LT(hi - 2, 2 - lo);
  frames(2);
  EXPECT_EQ(n->localScale(), Vec3(2, 2, 1));
  EXPECT_EQ(tween::playingCount(*n), 0);
}

TEST_F(TweenTest, ATweenEndsWithItsNode) {
  Node* n = box("n", {0, 0, 10, 10});
  // The handle outlives the node, so it must be able to report the end after the node is gone.
  Tween t = tween::localScale(*n, {3, 3, 1}, 1);
  frame();
  world.destroy(n);
  frame();
  EXPECT_FALSE(t.isPlaying());
  EXPECT_EQ(world.tickerCount(), 1u);  // only the canvas's layout is left
}

}  // namespace
}  // namespace cb::test
