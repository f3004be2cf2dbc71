#include "mandala/rotate.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace cb {
namespace {

TEST(Rotate, TurnsAboutTheVerticalAxisAtAHundredDegreesASecond) {
  World w;
  Node* n = w.createNode("decoration");
  n->setLocalScale({2, 1, 1});
  n->setLocalRotation(15);
  auto* spin = n->addComponent<Rotate>();
  // Thirty frames a second: 90° after 27 frames, 180° after 54.
  for (int i = 0; i < 27; ++i)
    w.stepFixed();
  EXPECT_NEAR(spin->angle.y, 90, 0.01f);
  EXPECT_NEAR(n->localScale().x, 0, 0.01f);
  for (int i = 0; i < 27; ++i)
    w.stepFixed();
  EXPECT_NEAR(n->localScale().x, -2, 0.01f);  // its back, as wide as it was
  EXPECT_FLOAT_EQ(n->localScale().y, 1);
  EXPECT_FLOAT_EQ(n->localRotation(), 15);
}

}  // namespace
}  // namespace cb
