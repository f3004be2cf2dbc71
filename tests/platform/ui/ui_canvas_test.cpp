/*
 * Draws the fixture's canvas into a draw list and inspects the resulting batches, with no graphics
 * device involved. Colours stand for nodes, which turns the drawing order into a short list that
 * can be compared; vertex positions show clipping and the slicing of a rounded panel.
 */
#include "platform/ui/ui_canvas.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"

namespace cb::test {
namespace {

using UICanvasTest = UiWorld;

// The colours of the drawn triangles, in drawing order.
std::vector<Color32> drawnColors(const UICanvas& c) {
  // One vertex per triangle is enough, since each box has a single colour. Repeats in a row are
  // merged, so neighbouring nodes need different colours to be told apart.
  DrawList out;
  c.draw(out);
  std::vector<Color32> colors;
  for (const auto& b : out.batches()) {
    EXPECT_TRUE(b.screenSpace);
    for (size_t i = 0; i < b.indices.size(); i += 3) {
      const Color32 col = b.vertices[static_cast<size_t>(b.indices[i])].color;
      if (colors.empty() || !(colors.back() == col)) colors.push_back(col);
    }
  }
  return colors;
}

TEST_F(UICanvasTest, DrawsInHierarchyOrderAndSiblingIndexChangesIt) {
  Node* a = box("a", {0, 0, 10, 10});
  Node* b = box("b", {0, 0, 10, 10});
  // This child is made after b but must be drawn before it: the order follows the tree, not
  // creation.
  Node* a1 = box("a1", {0, 0, 10, 10}, a);
  a->getComponent<Image>()->setColor({1, 0, 0, 1});
  a1->getComponent<Image>()->setColor({0, 1, 0, 1});
  b->getComponent<Image>()->setColor({0, 0, 1, 1});
  const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
  EXPECT_EQ(drawnColors(*canvas), (std::vector<Color32>{red, green, blue}));
  b->setAsFirstSibling();
  EXPECT_EQ(drawnColors(*canvas), (std::vector<Color32>{blue, red, green}));
  // Hidden nodes, transparent groups and disabled graphics draw nothing.
  a1->setActive(false);
  // The group hides b, and the inactive node hides a1, which leaves red alone.
  b->addComponent<CanvasGroup>()->alpha = 0;
  EXPECT_EQ(drawnColors(*canvas), (std::vector<Color32>{red}));
  a->getComponent<Image>()->setEnabled(false);
  EXPECT_TRUE(drawnColors(*canvas).empty());
}

TEST_F(UICanvasTest, MasksClipGeometryAndNineSliceKeepsCorners) {
  Node* mask = box("mask", {0, 0, 100, 100});
  mask->addComponent<RectMask>();
  // The mask's own image is switched off so that the single batch belongs to the child; the mask
  // must clip all the same.
  mask->getComponent<Image>()->setEnabled(false);
  Node* wide = box("wide", {50, 50, 200, 20}, mask);
  (void)wide;
  DrawList out;
  canvas->draw(out);
  ASSERT_EQ(out.batches().size(), 1u);
  float maxX = 0;
  for (const Vertex& v : out.batches()[0].vertices)
    maxX = std::max(maxX, v.position.x);
  // The child runs from 50 to 250, and the mask cuts it at 100.
  EXPECT_FLOAT_EQ(maxX, 100);

  Node* panel = box("panel", {0, 0, 400, 200});
  auto* img = panel->getComponent<Image>();
  img->setRounded(20);
  out.clear();
  // The image is asked for its geometry directly, so the boxes made earlier do not land in the
  // list.
  img->populate({&out, panel->localToWorld(), 1, std::nullopt});
  ASSERT_EQ(out.batches().size(), 1u);
  EXPECT_EQ(out.batches()[0].vertices.size(), 9u * 4);  // nine quads
  // The panel's left edge is at 0, so the smallest positive x is the line between the corner and
  // the middle column.
  float minInnerX = 1e9f;
  for (const Vertex& v : out.batches()[0].vertices)
    if (v.position.x > 0) minInnerX = std::min(minInnerX, v.position.x);
  EXPECT_FLOAT_EQ(minInnerX, 20);  // the corner is 20 pixels wide
}

}  // namespace
}  // namespace cb::test
