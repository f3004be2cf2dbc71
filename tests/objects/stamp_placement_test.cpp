#include <gtest/gtest.h>

#include <cmath>

#include "objects/stamp_manager.h"
#include "objects/stamp_selection_button.h"
#include "platform/core/world.h"

namespace cb {
namespace {

TEST(StampSpawnGrid, TapsFillThreeRowsOfThreeOnATallPhoneThenStartAgain) {
  World w;
  w.screen().width = 1080;
  w.screen().height = 1920;
  auto* stamps = w.createNode("StampManager")->addComponent<StampManager>();
  w.stepFixed();
  EXPECT_EQ(stamps->maxStampsOnEachAxis.x, 3);
  const float expected[][2] = {{348, 1472}, {540, 1472}, {732, 1472}, {348, 1280}, {540, 1280},
                               {732, 1280}, {348, 1088}, {540, 1088}, {732, 1088}, {348, 1472}};
  for (const auto& e : expected) {
    const Vec3 p = stamps->GetNextPositionOnSpawnGrid();
    EXPECT_FLOAT_EQ(p.x, e[0]);
    EXPECT_FLOAT_EQ(p.y, e[1]);
    EXPECT_EQ(p.z, -2);
  }
  stamps->GetNextPositionOnSpawnGrid();
  stamps->ResetStampSpawnGrid();
  EXPECT_FLOAT_EQ(stamps->GetNextPositionOnSpawnGrid().x, 348);
}

TEST(StampSpawnGrid, AWindowTooNarrowForOneCellStillHasOneColumn) {
  World w;
  w.screen().width = 100;
  w.screen().height = 1000;
  auto* stamps = w.createNode("StampManager")->addComponent<StampManager>();
  w.stepFixed();
  EXPECT_EQ(stamps->maxStampsOnEachAxis.x, 1);
  const Vec3 first = stamps->GetNextPositionOnSpawnGrid();
  const Vec3 second = stamps->GetNextPositionOnSpawnGrid();
  EXPECT_FLOAT_EQ(first.x, 50);
  EXPECT_FLOAT_EQ(first.y, 766);  // 2 * (1000 / 3) + 100
  EXPECT_FLOAT_EQ(second.x, 50);
  EXPECT_FLOAT_EQ(second.y, 666);
}

TEST(StampSelectionButton, AReleaseUpToThirtyPixelsFromThePressIsATap) {
  struct Case {
    Vec3 release;
    bool tap;
  };
  const Vec3 press{500, 300, 0};
  const Case cases[] = {
      {{500, 300, 0}, true},  {{530, 300, 0}, true},  {{500, 270, 0}, true},
      {{518, 324, 0}, true},  // 30 pixels on a slant
      {{531, 300, 0}, false}, {{500, 331, 0}, false}, {{522, 322, 0}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StampSelectionButton::IsTap(press, c.release), c.tap)
        << c.release.x << "," << c.release.y;
}

}  // namespace
}  // namespace cb
