// What the renderers emit and which of them a camera draws, in what order (no pixels).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/render/render.h"

namespace cb {
namespace {

// Each test builds nodes and components in a fresh World, or a bare DrawList, and compares exact
// results worked out by hand. Three stages are covered: the quads a renderer appends to a DrawList
// and how they batch, the sorted and filtered list that visibleRenderers hands out, and the
// mapping between world units and target pixels that a Camera provides. Layer ids and mask bits
// tie them together, since a camera's culling mask decides both what is listed and which camera
// screenRect goes through.
TEST(RenderLayers, NamesRoundTripAndUnknownNamesAreNeutral) {
  for (int id = sorting_layer::Default; id <= sorting_layer::UI; ++id)
    EXPECT_EQ(sortingLayerFromName(sortingLayerName(id)), id);
  EXPECT_EQ(sortingLayerFromName("Nope"), sorting_layer::Default);
  EXPECT_EQ(sortingLayerName(99), "Default");
  EXPECT_EQ(sortingLayerFromName("Background"), sorting_layer::Background);

  for (int layer : {render_layer::Default, render_layer::UI, render_layer::CreatedColoringPage,
                    render_layer::Stamp, render_layer::TextArea, render_layer::Capture})
    EXPECT_EQ(renderLayerFromName(renderLayerName(layer)), layer);
  // Sorting layers fall back to Default, but an unknown render layer gives -1. As layerBit(-1) is
  // 0, a mask built from a misspelt name selects nothing instead of quietly selecting layer 0.
  EXPECT_EQ(renderLayerFromName("Nope"), -1);
  EXPECT_EQ(renderLayerName(31), "");
  // Shifting a 32-bit value by -1 or by 32 is undefined in C++, so ids outside 0 to 31 must be
  // caught before the shift.
  EXPECT_EQ(layerBit(-1), 0u);
  EXPECT_EQ(layerBit(32), 0u);
  EXPECT_EQ(layerBit(render_layer::Stamp), 1u << 9);
}

TEST(DrawList, MergesOnlyConsecutiveMatchingBatches) {
  Texture a(1, 1), b(1, 1);
  const Vertex q[4] = {};
  DrawList list;
  list.addQuad(&a, q);
  list.addQuad(&a, q);
  list.addQuad(&b, q);
  // Texture a comes back after b. Joining this quad to the first batch would draw it before b's
  // quad and change what overlaps what, so it opens a new batch.
  list.addQuad(&a, q);
  list.addQuad(&a, q, BlendMode::Additive);
  list.addQuad(&a, q, BlendMode::Additive, true);
  // Six quads give five batches: the first two merge, then the change to b, the return to a, the
  // additive blend and the screen-space flag each start another.
  ASSERT_EQ(list.batches().size(), 5u);
  const DrawBatch& first = list.batches()[0];
  EXPECT_EQ(first.vertices.size(), 8u);
  // Indices count from the start of the batch, so the second quad repeats 0 1 2 0 2 3 with 4
  // added.
  EXPECT_EQ(first.indices, (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
  EXPECT_TRUE(list.batches()[4].screenSpace);
}

struct QuadCase {
  const char* what;
  Rect rect;
  // A fraction of the rect, not texels: 0.5, 0.5 on an 8 by 4 sprite at (10, 20) puts the corner
  // at 10 - 4 = 6 and 20 - 2 = 18.
  Vec2 pivot;
  // Texels per world unit: at 2, the 8 by 4 texels cover 4 by 2 units.
  float ppu;
  // A flip mirrors the quad about the pivot, so the bounds can move. With the pivot at the left
  // edge, x from 10 to 18 becomes 2 to 10.
  bool flipX, flipY;
  Rect bounds;           // world
  float u0, v0, u1, v1;  // at the bottom-left and top-right corners
};

TEST(SpriteRenderer, EmitsOneQuadFromRectPivotAndDensity) {
  const QuadCase cases[] = {
      {"whole, pivot bottom-left",
       {0, 0, 8, 4},
       {0, 0},
       1,
       false,
       false,
       {10, 20, 8, 4},
       0,
       0,
       1,
       1},
      {"centred", {0, 0, 8, 4}, {0.5f, 0.5f}, 1, false, false, {6, 18, 8, 4}, 0, 0, 1, 1},
      {"two texels per unit", {0, 0, 8, 4}, {0, 0}, 2, false, false, {10, 20, 4, 2}, 0, 0, 1, 1},
      {"sub-rect",
       {2, 1, 4, 2},
       {0, 0},
       1,
       false,
       false,
       {10, 20, 4, 2},
       0.25f,
       0.25f,
       0.75f,
       0.75f},
      {"flip x about the pivot", {0, 0, 8, 4}, {0, 0}, 1, true, false, {2, 20, 8, 4}, 1, 0, 0, 1},
      {"flip y about the pivot", {0, 0, 8, 4}, {0, 0}, 1, false, true, {10, 16, 8, 4}, 0, 1, 1, 0},
  };
  for (const auto& c : cases) {
    World world;
    auto tex = Texture::create(8, 4);
    Node* n = world.createNode("s");
    n->setPosition({10, 20, 0});
    auto* r = n->addComponent<SpriteRenderer>();
    r->setSprite(Sprite::create(tex, c.rect, c.pivot, c.ppu));
    r->setFlipX(c.flipX);
    r->setFlipY(c.flipY);
    r->setColor({1, 0, 0, 0.5f});
    EXPECT_EQ(r->worldBounds(), c.bounds) << c.what;

    DrawList list;
    r->draw(list);
    ASSERT_EQ(list.batches().size(), 1u) << c.what;
    const DrawBatch& b = list.batches()[0];
    EXPECT_EQ(b.texture, tex.get());
    ASSERT_EQ(b.vertices.size(), 4u);
    // Corners run bottom-left, bottom-right, top-right, top-left on the screen.
    EXPECT_EQ(b.vertices[0].position, Vec2(c.bounds.x, c.bounds.y)) << c.what;
    EXPECT_EQ(b.vertices[2].position, Vec2(c.bounds.xMax(), c.bounds.yMax())) << c.what;
    // A flipped quad keeps its screen corner order and swaps texture coordinates instead: with
    // flipX, vertex 0 is still bottom-left but has u = 1.
    EXPECT_EQ(b.vertices[0].uv, Vec2(c.u0, c.v0)) << c.what;
    EXPECT_EQ(b.vertices[2].uv, Vec2(c.u1, c.v1)) << c.what;
    // Alpha 0.5 × 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(b.vertices[1].color, Color32(255, 0, 0, 128));
  }
}

TEST(SpriteRenderer, FollowsTheHierarchyTransformAndDrawsNothingWithoutASprite) {
  World world;
  Node* parent = world.createNode("zoom");
  parent->setPosition({100, 50, 0});
  parent->setLocalScale({2, 2, 1});
  Node* n = world.createNode("s", parent);
  n->setLocalPosition({5, 5, 0});
  auto* r = n->addComponent<SpriteRenderer>();
  DrawList list;
  r->draw(list);
  EXPECT_TRUE(list.batches().empty());

  r->setSprite(Sprite::create(Texture::create(4, 2), {0, 0}));
  // The parent's scale applies to the child's offset as well as its size: 100 + 2 × 5 = 110, 50 +
  // 2 × 5 = 60, and 4 by 2 texels become 8 by 4 units.
  EXPECT_EQ(r->worldBounds(), (Rect{110, 60, 8, 4}));
  // A texture-less sprite and a bad density are neutral.
  r->setSprite(Sprite::create(nullptr, {0, 0}));
  r->draw(list);
  EXPECT_TRUE(list.batches().empty());
  // A density of 0 counts as one texel per unit, which avoids a division by zero in the size.
  EXPECT_EQ(Sprite::create(Texture::create(4, 2), {0, 0}, 0)->size(), Vec2(4, 2));
}

TEST(SpriteRenderer, ScreenRectGoesThroughTheCameraThatSeesIt) {
  World world;
  world.screen() = {100, 80, 0};
  Node* n = world.createNode("stamp");
  n->setPosition({20, 30, 0});
  auto* r = n->addComponent<SpriteRenderer>();
  r->setSprite(Sprite::create(Texture::create(10, 6), {0, 0}));
  EXPECT_EQ(r->screenRect(), (Rect{20, 30, 10, 6}));  // no camera: world units are pixels

  Node* camNode = world.createNode("Main Camera");
  camNode->setPosition({60, 40, -10});  // shifted right by 10
  auto* cam = camNode->addComponent<Camera>();
  // The orthographic size is half the view height, so 80 units fill the 80 pixel screen at one
  // pixel per unit. The view's left edge is at 60 - 50 = 10, which moves the stamp from x = 20 to
  // 10.
  cam->setOrthographicSize(40);
  EXPECT_EQ(r->screenRect(), (Rect{10, 30, 10, 6}));
  cam->setCullingMask(~layerBit(render_layer::Default));  // a camera that does not see it
  EXPECT_EQ(r->screenRect(), (Rect{20, 30, 10, 6}));
  n->setActive(false);
  EXPECT_EQ(r->screenRect(), std::nullopt);
}

// Draws nothing; only its name matters.
class NamedRenderer : public Renderer {
 public:
  explicit NamedRenderer(std::string n) : name(std::move(n)) {}
  void draw(DrawList&) const override {}
  std::string name;
};

// The cast is unchecked, so a world passed here may hold no visible renderer of another type.
std::vector<std::string> namesOf(const World& world, uint32_t mask) {
  std::vector<std::string> out;
  for (const Renderer* r : visibleRenderers(world, mask))
    out.push_back(static_cast<const NamedRenderer*>(r)->name);
  return out;
}

TEST(VisibleRenderers, SortByLayerThenOrderThenHierarchy) {
  World world;
  auto add = [&](const char* name, Node* parent, int layer, int order) {
    Node* n = world.createNode(name, parent);
    auto* r = n->addComponent<NamedRenderer>(name);
    r->setSortingLayer(layer);
    r->setSortingOrder(order);
    return n;
  };
  Node* ui = add("ui", nullptr, sorting_layer::UI, 0);
  add("uiChild", ui, sorting_layer::UI, 0);  // after its parent
  add("fill2", nullptr, sorting_layer::Background, 2);
  // The low order does not bring the stamp forward, because orders are compared only within one
  // sorting layer.
  add("stamp", nullptr, sorting_layer::Stamps, -100);
  Node* page = add("page", nullptr, sorting_layer::ColoringPage, 0);
  // Being a child of page does not tie it to the page's layer: it sorts with the background,
  // before its own parent.
  add("fill1", page, sorting_layer::Background, 1);
  add("fill1b", nullptr, sorting_layer::Background, 1);  // same order: hierarchy decides
  add("default", nullptr, sorting_layer::Default, 50);

  EXPECT_EQ(namesOf(world, render_layer::kEverything),
            (std::vector<std::string>{"default", "fill1", "fill1b", "fill2", "page", "stamp", "ui",
                                      "uiChild"}));

  // Moving a sibling changes the hierarchy order.
  ui->setAsFirstSibling();
  // This lands in front of ui, and so ahead of page and its child fill1. The tie at order 1 now
  // goes to fill1b, right after "default".
  world.find("fill1b")->setAsFirstSibling();
  EXPECT_EQ(namesOf(world, render_layer::kEverything)[1], "fill1b");
}

TEST(VisibleRenderers, LeaveOutMaskedInactiveAndDisabled) {
  World world;
  auto add = [&](const char* name, int layer) {
    Node* n = world.createNode(name);
    n->setLayer(layer);
    n->addComponent<NamedRenderer>(name);
    return n;
  };
  add("default", render_layer::Default);
  add("stamp", render_layer::Stamp);
  Node* off = add("inactive", render_layer::Default);
  Node* child = world.createNode("childOfInactive", off);
  child->addComponent<NamedRenderer>("childOfInactive");
  // Switching off the parent must also hide the child, whose own active flag is untouched.
  off->setActive(false);
  add("disabled", render_layer::Default)->getComponent<NamedRenderer>()->setEnabled(false);
  // Layer 40 has no bit in a 32-bit mask, so even kEverything leaves it out.
  add("badLayer", 40);

  EXPECT_EQ(namesOf(world, render_layer::kEverything),
            (std::vector<std::string>{"default", "stamp"}));
  EXPECT_EQ(namesOf(world, ~layerBit(render_layer::Stamp)), (std::vector<std::string>{"default"}));
  EXPECT_EQ(namesOf(world, layerBit(render_layer::Stamp)), (std::vector<std::string>{"stamp"}));
  EXPECT_TRUE(namesOf(world, 0).empty());
}

struct MappingCase {
  int w, h;
  Vec3 camPos;
  float ortho;
  Vec2 world, pixel;
};

TEST(Camera, MapsWorldToTargetPixels) {
  // The scale is h / (2 × ortho). With h = 100 and ortho 25 it is 2, so (60, 40), which is 10
  // right of and 10 below the centre, lands at 50 + 20 = 70 and 50 - 20 = 30. In the odd case x
  // would come to 3 - 540 + 540.5 = 3.5, and snapping the offset to whole pixels makes it 3.
  const MappingCase cases[] = {
      {1080, 1920, {540, 960, -10}, 960, {0, 0}, {0, 0}},
      {1080, 1920, {540, 960, -10}, 960, {1079.5f, 1919.5f}, {1079.5f, 1919.5f}},
      {1081, 1081, {540, 540.5f, -10}, 540.5f, {3, 4}, {3, 4}},  // odd: offset snapped
      {100, 100, {50, 50, -10}, 25, {50, 50}, {50, 50}},         // zoomed in twice
      {100, 100, {50, 50, -10}, 25, {60, 40}, {70, 30}},
      {100, 100, {50, 50, -10}, 0, {60, 40}, {50, 50}},  // degenerate: neutral
  };
  for (const auto& c : cases) {
    World world;
    Node* n = world.createNode("cam");
    n->setPosition(c.camPos);
    auto* cam = n->addComponent<Camera>();
    cam->setOrthographicSize(c.ortho);
    EXPECT_EQ(cam->worldToPixels(c.w, c.h).apply(c.world), c.pixel)
        << c.w << "x" << c.h << " ortho " << c.ortho;
    const Vec3 s = cam->worldToScreenPoint({c.world.x, c.world.y, 0}, c.w, c.h);
    // The third value is the distance in front of the camera: 0 - (-10) = 10.
    EXPECT_EQ(s, Vec3(c.pixel.x, c.pixel.y, 10));
    // At size 0 every point maps to the centre, so there is no way back to check. For the others
    // the inverse has to undo the snapped offset too.
    if (c.ortho > 0) {
      EXPECT_EQ(cam->screenToWorldPoint(s, c.w, c.h), Vec3(c.world.x, c.world.y, 0));
    }
  }
}

TEST(Camera, RotationTurnsTheView) {
  World world;
  Node* n = world.createNode("cam");
  n->setPosition({0, 0, -10});
  n->setRotation(90);
  auto* cam = n->addComponent<Camera>();
  cam->setOrthographicSize(50);
  const Vec2 p = cam->worldToPixels(100, 100).apply({0, 10});
  // A camera turned left sees the world's up as its right.
  EXPECT_NEAR(p.x, 60, 1e-4);
  // The sine and cosine of a right angle are not exact in floating point, hence the tolerance.
  EXPECT_NEAR(p.y, 50, 1e-4);
}

}  // namespace
}  // namespace cb
