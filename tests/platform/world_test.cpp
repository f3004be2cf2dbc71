/*
 * Checks that a node made by a world keeps its name.
 */
#include <gtest/gtest.h>

#include "platform/world.h"

namespace cb {
TEST(World, Builds) {
  World w;
  Node* n = w.createNode("a");
  EXPECT_EQ(n->name(), "a");
}
}  // namespace cb
