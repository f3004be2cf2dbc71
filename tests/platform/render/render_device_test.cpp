// Pixels through the headless device: the same SDL renderer code the window uses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera_view.h"
#include "platform/render/graphics.h"
#include "platform/render/render.h"

namespace cb {
namespace {

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

// A headless screen with the canvas camera: world (x, y) is pixel (x, y).
class RenderDevice : public ::testing::Test {
 protected:
  void SetUp() override { makeScreen(40, 30); }

  // Also callable in the middle of a test to get another size: the device is replaced, while the
  // camera is kept and only refitted. An orthographic size of half the height gives one world unit
  // per pixel: for 40 × 30 the size is 15 and the camera sits at (20, 15), so the view spans x
  // 0..40 and y 0..30.
  void makeScreen(int w, int h) {
    device = GraphicsDevice::createHeadless(w, h);
    ASSERT_TRUE(device);
    Node* n = world.find("Main Camera");
    if (n == nullptr) {
      n = world.createNode("Main Camera");
      camera = n->addComponent<Camera>();
    }
    camera->setOrthographicSize(static_cast<float>(h) / 2);
    n->setPosition({static_cast<float>(w / 2), static_cast<float>(h) / 2, -10});
    camera->setBackgroundColor(Color::black());
  }

  // A w × h sprite of one colour with its bottom-left corner at (x, y).
  SpriteRenderer* addSprite(const char* name, int x, int y, int w, int h, Color32 c,
                            Node* parent = nullptr) {
    auto tex = Texture::create(w, h);
    tex->fill(c);
    Node* n = world.createNode(name, parent);
    n->setPosition({static_cast<float>(x), static_cast<float>(y), 0});
    auto* r = n->addComponent<SpriteRenderer>();
    r->setSprite(Sprite::create(tex, {0, 0}));
    return r;
  }

  // Draws a whole new frame on each call, so a change to the world shows without any further step.
  // Tests that need several pixels of the same frame call renderFrame once and keep the screen.
  Color32 pixel(int x, int y) {
    device->renderFrame(world);
    return device->readScreen()->getPixel32(x, y);
  }

  // Members are destroyed in reverse order, so the device goes before the world it has drawn. The
  // camera pointer is only borrowed from its node.
  World world;
  std::unique_ptr<GraphicsDevice> device;
  Camera* camera = nullptr;
};

// Channels may differ by up to tol, inclusive, which leaves room for rounding in the blending.
// Alpha is compared as well.
bool near(Color32 a, Color32 b, int tol = 1) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

std::string str(Color32 c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

TEST_F(RenderDevice, HeadlessScreenHasItsSizeAndNoWindow) {
  EXPECT_TRUE(device->headless());
  EXPECT_EQ(device->width(), 40);
  EXPECT_EQ(device->height(), 30);
  EXPECT_EQ(device->windowId(), 0u);
  // Sizes of zero or less still give a device: a width of -5 becomes 1.
  auto tiny = GraphicsDevice::createHeadless(-5, 0);
  ASSERT_TRUE(tiny);
  EXPECT_EQ(tiny->width(), 1);
}

TEST_F(RenderDevice, EveryFormatUploadsToItsColours) {
  struct Case {
    TextureFormat format;
    Color32 set, shown;
  };
  const Case cases[] = {
      {TextureFormat::RGBA32, {10, 20, 30, 255}, {10, 20, 30, 255}},
      {TextureFormat::ARGB32, {10, 20, 30, 255}, {10, 20, 30, 255}},
      {TextureFormat::RGB24, {10, 20, 30, 0}, {10, 20, 30, 255}},  // opaque whatever is set
      {TextureFormat::Alpha8, {10, 20, 30, 255}, {255, 255, 255, 255}},
  };
  for (const auto& c : cases) {
    auto tex = Texture::create(2, 2, c.format);
    tex->fill(c.set);
    tex->setPixel32(1, 1, {0, 0, 0, 0});  // top-right stays apart: rows are not flipped
    Node* n = world.createNode("s");
    n->setPosition({4, 6, 0});
    n->addComponent<SpriteRenderer>()->setSprite(Sprite::create(tex, {0, 0}));
    device->renderFrame(world);
    TexturePtr screen = device->readScreen();
    EXPECT_EQ(screen->getPixel32(4, 6), c.shown) << static_cast<int>(c.format);
    EXPECT_EQ(screen->getPixel32(4, 7), c.shown) << static_cast<int>(c.format);
    // Both arms are the same black, reached in different ways. RGB24 has no room for the zero
    // alpha, so its texel is drawn as opaque black; in the other formats the texel is transparent
    // and the black background shows.
    const Color32 corner = c.format == TextureFormat::RGB24 ? Color32{0, 0, 0, 255} : kBlack;
    EXPECT_EQ(screen->getPixel32(5, 7), corner) << static_cast<int>(c.format);
    world.destroy(n);
  }
}

// Small and big quads take different ways through the software renderer; both must tint.
TEST_F(RenderDevice, TintColoursAnAlphaTexture) {
  // The wide quad is 300 × 101 and starts at (10, 10), so it needs more room than the default
  // screen has. The narrow one is 3 × 2.
  makeScreen(400, 300);
  camera->setBackgroundColor(Color::white());
  for (int w : {3, 300}) {
    auto tex = Texture::create(w, w / 3 + 1, TextureFormat::Alpha8);
    // Alpha8 has one byte per texel, so these are the texels (0, 0) and (1, 0). The rest are left
    // as created, and the check at x = 12 relies on them being transparent.
    tex->mutableData()[0] = 255;
    tex->mutableData()[1] = 128;
    Node* n = world.createNode("page");
    n->setPosition({10, 10, 0});
    auto* r = n->addComponent<SpriteRenderer>();
    r->setSprite(Sprite::create(tex, {0, 0}));
    // At full alpha the tint appears as it is: 0.2 × 255 = 51 and 0.4 × 255 = 102. At alpha 128,
    // red is about 51 × 0.5 + 255 × 0.5 = 153.
    r->setColor({0.2f, 0.4f, 1, 1});
    device->renderFrame(world);
    TexturePtr screen = device->readScreen();
    EXPECT_EQ(screen->getPixel32(10, 10), Color32(51, 102, 255, 255)) << w;
    // Half alpha: halfway between the tint and the white below.
    EXPECT_TRUE(near(screen->getPixel32(11, 10), {153, 178, 255, 255}, 2))
        << w << " " << str(screen->getPixel32(11, 10));
    EXPECT_EQ(screen->getPixel32(12, 10), Color32(255, 255, 255, 255)) << w;

    r->setColor({0, 0, 0, 0.5f});  // the tint's alpha scales the texture's
    EXPECT_TRUE(near(pixel(10, 10), {128, 128, 128, 255}, 2)) << w << " " << str(pixel(10, 10));
    // Nothing tells the device about this write; the next frame has to pick it up by itself.
    tex->mutableData()[0] = 0;  // a changed texture is tinted anew
    EXPECT_EQ(pixel(10, 10), Color32(255, 255, 255, 255)) << w;
    world.destroy(n);
  }
}

TEST_F(RenderDevice, OrderWithinAndAcrossSortingLayers) {
  // All three overlap at (5, 5).
  auto* a = addSprite("a", 0, 0, 10, 10, kRed);
  auto* b = addSprite("b", 5, 5, 10, 10, kGreen);
  auto* c = addSprite("c", 2, 2, 10, 10, kBlue);
  struct Case {
    int layerA, orderA, layerB, orderB, layerC, orderC;
    Color32 top;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, kBlue},  // hierarchy: last on top
      {0, 5, 0, 1, 0, 0, kRed},   // order within a layer
      {sorting_layer::Stamps, -5, sorting_layer::Background, 99, sorting_layer::Background, 100,
       kRed},  // layer beats order
      {sorting_layer::UI, 0, sorting_layer::Text, 0, sorting_layer::Text, 0, kRed},
      {sorting_layer::Background, 0, sorting_layer::ColoringPage, 0, 0, 7, kGreen},
  };
  // Each case sets all six values, so nothing carries over from the one before. In the last case c
  // has the highest order, 7, but b wins because its layer lies above the other two.
  for (const auto& k : cases) {
    a->setSortingLayer(k.layerA), a->setSortingOrder(k.orderA);
    b->setSortingLayer(k.layerB), b->setSortingOrder(k.orderB);
    c->setSortingLayer(k.layerC), c->setSortingOrder(k.orderC);
    EXPECT_EQ(pixel(5, 5), k.top) << k.layerA << "/" << k.orderA << " " << k.layerB << "/"
                                  << k.orderB << " " << k.layerC << "/" << k.orderC;
  }
}

// Both sprites cover the same square and the stamp is created later, so it hides the page whenever
// the mask lets it through. The page keeps the layer a new node starts with.
TEST_F(RenderDevice, CullingMaskLeavesALayerOut) {
  addSprite("page", 0, 0, 10, 10, kRed);
  auto* stamp = addSprite("stamp", 0, 0, 10, 10, kGreen);
  stamp->node().setLayer(render_layer::Stamp);
  EXPECT_EQ(pixel(3, 3), kGreen);
  camera->setCullingMask(render_layer::kEverything & ~layerBit(render_layer::Stamp));
  EXPECT_EQ(pixel(3, 3), kRed);
  camera->setCullingMask(layerBit(render_layer::Stamp));
  EXPECT_EQ(pixel(3, 3), kGreen);
  // An empty mask draws no sprite, but the camera still clears to its background.
  camera->setCullingMask(0);
  EXPECT_EQ(pixel(3, 3), kBlack);
}

// One quad of a colour, textured or not, in world units.
class ColourQuad : public Renderer {
 public:
  // The corners run counter-clockwise from the bottom left, with matching texture coordinates. The
  // fields are read anew on every draw, so a test can change them between frames; a null texture
  // leaves the vertex colour alone.
  void draw(DrawList& out) const override {
    const Vertex q[4] = {{{0, 0}, {0, 0}, color},
                         {{4, 0}, {1, 0}, color},
                         {{4, 4}, {1, 1}, color},
                         {{0, 4}, {0, 1}, color}};
    out.addQuad(texture.get(), q, blend);
  }
  TexturePtr texture;
  Color32 color;
  BlendMode blend = BlendMode::Alpha;
};

TEST_F(RenderDevice, BlendModes) {
  camera->setBackgroundColor(Color32{100, 100, 100, 255}.toColor());
  struct Case {
    BlendMode mode;
    Color32 src, result;
  };
  // Worked over the grey of 100: Alpha with 200 at alpha 128 gives about 200 × 0.5 + 100 × 0.5 =
  // 150, Additive gives 100 + 100 = 200, and Multiply with 128 gives 100 × 128 / 255 = 50. Opaque
  // does not blend at all, so even the source's zero alpha ends up on the screen.
  const Case cases[] = {
      {BlendMode::Alpha, {200, 0, 0, 0}, {100, 100, 100, 255}},
      {BlendMode::Alpha, {200, 0, 0, 255}, {200, 0, 0, 255}},
      {BlendMode::Alpha, {200, 50, 0, 128}, {150, 75, 50, 255}},
      {BlendMode::Opaque, {200, 0, 0, 0}, {200, 0, 0, 0}},
      {BlendMode::Additive, {100, 50, 0, 255}, {200, 150, 100, 255}},
      {BlendMode::Multiply, {128, 255, 0, 255}, {50, 100, 0, 255}},
      {BlendMode::Multiply, {0, 0, 0, 0}, {100, 100, 100, 255}},  // transparent: untouched
  };
  auto* quad = world.createNode("quad")->addComponent<ColourQuad>();
  auto tex = Texture::create(2, 2);
  for (const auto& c : cases) {
    for (bool textured : {true, false}) {
      quad->blend = c.mode;
      // The colour comes from the texture or from the vertices alone.
      tex->fill(c.src);
      // White vertices leave the texel as it is, so both ways feed the same source colour into the
      // blend and must give the same result.
      quad->texture = textured ? tex : nullptr;
      quad->color = textured ? Color32{255, 255, 255, 255} : c.src;
      EXPECT_TRUE(near(pixel(1, 1), c.result, 2))
          << static_cast<int>(c.mode) << (textured ? " textured " : " untextured ") << str(c.src)
          << " gave " << str(pixel(1, 1));
    }
  }
}

TEST_F(RenderDevice, ChangedAndDroppedTexturesAreFollowed) {
  auto* r = addSprite("s", 0, 0, 2, 2, kRed);
  EXPECT_EQ(pixel(0, 0), kRed);
  r->sprite()->texture->setPixel32(0, 0, kGreen);
  EXPECT_EQ(pixel(0, 0), kGreen);
  r->sprite()->texture->reinitialize(6, 6);
  r->sprite()->texture->fill(kBlue);
  // The pixel (5, 5) lies outside the sprite's first 2 × 2 area, so it turns blue only if the
  // device follows the texture's new size and the sprite's wider rect.
  r->sprite()->rect = {0, 0, 6, 6};
  EXPECT_EQ(pixel(5, 5), kBlue);
  // A new texture in place of one that died.
  r->setSprite(nullptr);
  EXPECT_EQ(pixel(0, 0), kBlack);
  // The new texture may be given the memory address of the dead one. A device that knew textures
  // by address alone could then show the old pixels.
  addSprite("t", 0, 0, 2, 2, kGreen);
  EXPECT_EQ(pixel(0, 0), kGreen);
}

TEST_F(RenderDevice, SpritesCutFromATextureAndTurned) {
  // Every texel gets a colour of its own, red by column and green by row, so a wrong cut or flip
  // is visible. For example (1, 1) is (100, 150, 0) and (2, 1) is (150, 150, 0).
  auto tex = Texture::create(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      tex->setPixel32(
          x, y, {static_cast<uint8_t>(50 * x + 50), static_cast<uint8_t>(100 * y + 50), 0, 255});
  tex->setFilterMode(FilterMode::Point);
  Node* n = world.createNode("s");
  n->setPosition({10, 10, 0});
  auto* r = n->addComponent<SpriteRenderer>();

  // The middle two texels of the top row, centred on (10, 10).
  r->setSprite(Sprite::create(tex, Rect{1, 1, 2, 1}, {0.5f, 0}));
  // A cut two texels wide with its pivot in the middle covers x 9 and 10, so 11 is already
  // background. Flipping mirrors it about the pivot: the same two pixels are covered, with their
  // colours swapped.
  EXPECT_EQ(pixel(9, 10), tex->getPixel32(1, 1));
  EXPECT_EQ(pixel(10, 10), tex->getPixel32(2, 1));
  EXPECT_EQ(pixel(11, 10), kBlack);
  r->setFlipX(true);
  EXPECT_EQ(pixel(9, 10), tex->getPixel32(2, 1));
  r->setFlipX(false);

  // Turned a quarter left about its bottom-left pivot: it covers x 8..9, y 10..13. The
  // software rasteriser samples triangles near, not at, pixel centres: only coverage counts.
  r->setSprite(Sprite::create(tex, {0, 0}));
  n->setRotation(90);
  device->renderFrame(world);
  TexturePtr screen = device->readScreen();
  for (auto [x, y] : {std::pair{8, 11}, {9, 11}, {8, 12}, {9, 12}})
    EXPECT_NE(screen->getPixel32(x, y), kBlack) << x << "," << y;
  // These points lie to the right, below, to the left and above. The first, (12, 11), would be
  // covered if the sprite had not been turned.
  for (auto [x, y] : {std::pair{12, 11}, {9, 7}, {5, 12}, {9, 16}})
    EXPECT_EQ(screen->getPixel32(x, y), kBlack) << x << "," << y;
}

TEST_F(RenderDevice, FilterModeShowsWhenScaled) {
  auto tex = Texture::create(2, 1);
  tex->setPixel32(0, 0, {0, 0, 0, 255});
  tex->setPixel32(1, 0, {255, 255, 255, 255});
  Node* n = world.createNode("s");
  n->setLocalScale({10, 10, 1});
  n->addComponent<SpriteRenderer>()->setSprite(Sprite::create(tex, {0, 0}));
  tex->setFilterMode(FilterMode::Point);
  device->renderFrame(world);
  TexturePtr point = device->readScreen();
  // Only the mode changes between the two frames, not the pixels, so the device must apply it to a
  // texture it has already drawn.
  tex->setFilterMode(FilterMode::Bilinear);
  device->renderFrame(world);
  TexturePtr bilinear = device->readScreen();
  // Point: a hard edge at x = 10. Bilinear: a ramp across the middle, dark to light.
  EXPECT_EQ(point->getPixel32(9, 5), Color32(0, 0, 0, 255));
  EXPECT_EQ(point->getPixel32(10, 5), Color32(255, 255, 255, 255));
  // Scaled by 10, the texel centres lie at x = 5 and x = 15, and the blend runs between them. Only
  // a strict rise is asked of the four middle pixels, not exact values; beyond the centres, at 0
  // and 19, the colours stay pure.
  const int a = bilinear->getPixel32(8, 5).r, b = bilinear->getPixel32(9, 5).r;
  const int c = bilinear->getPixel32(10, 5).r, d = bilinear->getPixel32(11, 5).r;
  EXPECT_TRUE(0 < a && a < b && b < c && c < d && d < 255) << a << " " << b << " " << c << " " << d;
  EXPECT_EQ(bilinear->getPixel32(0, 5), Color32(0, 0, 0, 255));
  EXPECT_EQ(bilinear->getPixel32(19, 5), Color32(255, 255, 255, 255));
}

// An upright square as two triangles given in any order, its texture straight or turned.
class SquareMesh : public Renderer {
 public:
  // Fills the batch by hand instead of using addQuad, so that the triangle order is up to the
  // test. The indices replace what the batch holds and count from 0, so this works only while no
  // other renderer shares the batch.
  void draw(DrawList& out) const override {
    DrawBatch& b = out.batch(texture.get(), BlendMode::Alpha);
    const Vec2 corners[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // A turn of 1 hands each corner the texture coordinate of the next one: the bottom-left corner
    // then shows the texture's bottom right.
    for (int i = 0; i < 4; ++i)
      b.vertices.push_back({corners[i], uvs[(i + turn) % 4], {255, 255, 255, 255}});
    b.indices = order;
  }
  TexturePtr texture;
  std::vector<int> order;
  int turn = 0;
};

TEST_F(RenderDevice, TrianglesOnARectangleKeepTheirMapping) {
  auto* r = world.createNode("mesh")->addComponent<SquareMesh>();
  // Four quadrants of colour (the software rasteriser blurs the texel grid of tiny textures).
  r->texture = Texture::create(16, 16);
  r->texture->setFilterMode(FilterMode::Point);
  // Indexed by row and then column: 0 is bottom left, 1 bottom right, 2 top left and 3 top right.
  // The expected lists go round the square instead, which is why the straight one reads 0, 1, 3,
  // 2.
  const Color32 quadrants[4] = {kRed, kGreen, kBlue, {255, 255, 0, 255}};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      r->texture->setPixel32(x, y, quadrants[(y / 8) * 2 + x / 8]);
  // Quadrant seen at the bottom-left, bottom-right, top-right and top-left of the square.
  const int straight[4] = {0, 1, 3, 2}, turned[4] = {1, 3, 2, 0};
  // The first two orders split the square along the diagonal from corner 0 to corner 2, the third
  // along the one from 1 to 3. The picture must not depend on the split.
  const std::vector<int> orders[] = {{0, 1, 2, 0, 2, 3}, {0, 1, 2, 2, 3, 0}, {1, 3, 0, 1, 2, 3}};
  for (int turn : {0, 1}) {
    for (const auto& order : orders) {
      r->turn = turn;
      r->order = order;
      device->renderFrame(world);
      TexturePtr screen = device->readScreen();
      const int* want = turn == 0 ? straight : turned;
      const std::pair<int, int> at[4] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}};
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(screen->getPixel32(at[i].first, at[i].second), quadrants[want[i]])
            << "turn " << turn << " order " << order[0] << order[1] << order[2] << order[3]
            << order[4] << order[5] << " corner " << i;
    }
  }
}

TEST_F(RenderDevice, HugeQuadsAreCutToTheScreen) {
  auto* r = addSprite("whiteBackground", 0, 0, 2, 2, {255, 255, 255, 255});
  // The quad becomes 200000 units wide and, with its pivot centred, reaches far past every edge of
  // the 40 × 30 screen.
  r->node().setLocalScale({100000, 100000, 0.1f});
  r->sprite()->pivot = {0.5f, 0.5f};
  device->renderFrame(world);
  TexturePtr screen = device->readScreen();
  for (auto [x, y] : {std::pair{0, 0}, {39, 29}, {0, 29}, {20, 15}})
    EXPECT_EQ(screen->getPixel32(x, y), Color32(255, 255, 255, 255)) << x << "," << y;
}

class ScreenQuad : public Renderer {
 public:
  void draw(DrawList& out) const override {
    const Color32 c{0, 255, 0, 255};
    const Vertex q[4] = {{{2, 3}, {}, c}, {{5, 3}, {}, c}, {{5, 6}, {}, c}, {{2, 6}, {}, c}};
    // The last argument marks the coordinates as screen pixels, which the camera does not
    // transform.
    out.addQuad(nullptr, q, BlendMode::Alpha, true);
  }
};

TEST_F(RenderDevice, ScreenSpaceBatchesSkipTheCamera) {
  world.createNode("ui")->addComponent<ScreenQuad>();
  // From here the camera sees x 80..120 and y 85..115, so a quad placed in the world at these
  // coordinates would be out of view.
  world.find("Main Camera")->setPosition({100, 100, -10});
  device->renderFrame(world);
  TexturePtr screen = device->readScreen();
  // The far edges are exclusive: the quad from (2, 3) to (5, 6) covers x 2..4 and y 3..5.
  EXPECT_EQ(screen->getPixel32(2, 3), kGreen);
  EXPECT_EQ(screen->getPixel32(4, 5), kGreen);
  EXPECT_EQ(screen->getPixel32(5, 5), kBlack);
  EXPECT_EQ(screen->getPixel32(4, 6), kBlack);
}

TEST_F(RenderDevice, CamerasRenderByDepthIntoTheirTargets) {
  addSprite("page", 0, 0, 4, 4, kRed);
  auto* stamp = addSprite("stamp", 2, 2, 4, 4, kGreen);
  stamp->node().setLayer(render_layer::Stamp);
  camera->setCullingMask(~layerBit(render_layer::Stamp));
  camera->setBackgroundColor(Color32{0, 0, 255, 255}.toColor());

  // A second camera after the first, adding the stamps without clearing.
  Node* overlay = world.createNode("Overlay camera");
  // With the same position and size as the main camera, both map the world to the same pixels, and
  // the stamp lands where it overlaps the page at (3, 3).
  overlay->setPosition(world.find("Main Camera")->position());
  auto* cam2 = overlay->addComponent<Camera>();
  cam2->setOrthographicSize(camera->orthographicSize());
  cam2->setCullingMask(layerBit(render_layer::Stamp));
  cam2->setClearFlags(CameraClear::Nothing);
  cam2->setDepth(1);
  EXPECT_EQ(pixel(3, 3), kGreen);
  EXPECT_EQ(pixel(0, 0), kRed);
  EXPECT_EQ(pixel(30, 20), kBlue);
  cam2->setDepth(-1);  // first now: the main camera's clear wipes it out
  EXPECT_EQ(pixel(3, 3), kRed);

  // Into a target: the screen does not see it.
  auto target = RenderTarget::create(40, 30);
  cam2->setTargetTexture(target);
  cam2->setClearFlags(CameraClear::SolidColor);
  cam2->setBackgroundColor(Color::clear());
  cam2->setDepth(1);
  EXPECT_EQ(pixel(3, 3), kRed);
  Texture read(1, 1);
  ASSERT_TRUE(device->readPixels(target.get(), {3, 3, 1, 1}, read, 0, 0));
  EXPECT_EQ(read.getPixel32(0, 0), kGreen);
  ASSERT_TRUE(device->readPixels(target.get(), {0, 0, 1, 1}, read, 0, 0));
  // The page is masked out for this camera, so what remains here is its transparent clear colour.
  EXPECT_EQ(read.getPixel32(0, 0), Color32(0, 0, 0, 0));

  // A disabled camera is not part of the frame.
  cam2->setTargetTexture(nullptr);
  cam2->setClearFlags(CameraClear::Nothing);
  // Enabled, these same settings put the stamp on the screen earlier in the test, so red here
  // comes from the switch alone.
  cam2->setEnabled(false);
  EXPECT_EQ(pixel(3, 3), kRed);
}

TEST_F(RenderDevice, CameraRenderUsesTheWorldsDeviceOrLogsOnce) {
  addSprite("page", 0, 0, 4, 4, kRed);
  auto target = RenderTarget::create(40, 30);
  camera->setTargetTexture(target);
  Texture read(1, 1);
  {
    LogCapture logs;
    world.setGraphics(nullptr);
    camera->render();
    camera->render();
    EXPECT_LE(logs.count("no graphics device"), 1u);
  }
  world.setGraphics(device.get());
  camera->setEnabled(false);  // a switched-off capture camera still renders on request
  camera->render();
  world.setGraphics(nullptr);
  ASSERT_TRUE(device->readPixels(target.get(), {1, 1, 1, 1}, read, 0, 0));
  EXPECT_EQ(read.getPixel32(0, 0), kRed);
}

// Read-back of a rectangle: what lies inside the source goes to dst at the offset, bottom row
// first; the rest of dst is untouched.
TEST_F(RenderDevice, ReadBackOfARectangle) {
  auto target = RenderTarget::create(8, 6);
  Node* capture = world.createNode("savingCamera");
  capture->setPosition({4, 3, -10});
  auto* cam = capture->addComponent<Camera>();
  cam->setOrthographicSize(3);
  cam->setTargetTexture(target);
  // Switched off, it takes no part in renderFrame further down; the renderCamera call draws it
  // explicitly.
  cam->setEnabled(false);
  // Red holds the column and green the row, so every pixel tells where it came from. The largest
  // values, 210 and 200, still fit a byte.
  auto pattern = Texture::create(8, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      pattern->setPixel32(x, y,
                          {static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 40), 7, 255});
  Node* n = world.createNode("pattern");
  n->addComponent<SpriteRenderer>()->setSprite(Sprite::create(pattern, {0, 0}));
  device->renderCamera(world, *cam);

  struct Case {
    RectInt rect;
    int dstX, dstY;
    bool read;
  };
  // A cut-off part leaves a gap instead of shifting the rest. With the rect at (-3, 4), the source
  // pixel (0, 4) lands at (3, 0) and columns 0..2 stay untouched. The result is false when nothing
  // is left to copy, which includes empty and negative sizes.
  const Case cases[] = {
      {{0, 0, 8, 6}, 0, 0, true},   {{2, 1, 3, 4}, 1, 2, true},
      {{-3, 4, 6, 5}, 0, 0, true},   // partly outside the target
      {{5, 2, 6, 3}, 7, 4, true},    // partly outside the destination
      {{8, 0, 4, 4}, 0, 0, false},   // wholly outside the target
      {{0, 0, 4, 4}, 10, 0, false},  // wholly outside the destination
      {{0, 0, 0, 4}, 0, 0, false},  {{0, 0, -4, 4}, 0, 0, false},
  };
  const Color32 untouched{1, 2, 3, 4};
  for (TextureFormat f : {TextureFormat::RGB24, TextureFormat::RGBA32, TextureFormat::ARGB32}) {
    for (const auto& c : cases) {
      Texture dst(9, 7, f);
      dst.fill(untouched);
      // Read back rather than taken from the fill colour, because RGB24 does not keep the alpha of
      // 4.
      const Color32 marker = dst.getPixel32(0, 0);
      EXPECT_EQ(device->readPixels(target.get(), c.rect, dst, c.dstX, c.dstY), c.read);
      for (int y = 0; y < dst.height(); ++y) {
        for (int x = 0; x < dst.width(); ++x) {
          // Goes backwards from the destination pixel to its source. For the rect (2, 1, 3, 4) at
          // offset (1, 2), the pixel (1, 2) comes from (2, 1).
          const int sx = x - c.dstX + c.rect.x, sy = y - c.dstY + c.rect.y;
          const bool inRect = sx >= c.rect.x && sx < c.rect.x + c.rect.width && sy >= c.rect.y &&
                              sy < c.rect.y + c.rect.height;
          const bool inSource = sx >= 0 && sx < 8 && sy >= 0 && sy < 6;
          const Color32 want = inRect && inSource ? pattern->getPixel32(sx, sy) : marker;
          ASSERT_EQ(dst.getPixel32(x, y), want)
              << "format " << static_cast<int>(f) << " rect " << c.rect.x << "," << c.rect.y << " "
              << c.rect.width << "x" << c.rect.height << " at " << x << "," << y;
        }
      }
    }
  }

  // Alpha-only destinations take the alpha; the screen reads the same way.
  Texture alpha(2, 2, TextureFormat::Alpha8);
  EXPECT_TRUE(device->readPixels(target.get(), {0, 0, 2, 2}, alpha, 0, 0));
  EXPECT_EQ(alpha.data(), (std::vector<uint8_t>{255, 255, 255, 255}));
  device->renderFrame(world);
  Texture fromScreen(8, 6);
  // A null target means the screen. The main camera maps the pattern to the same pixels there, so
  // the two must be equal.
  EXPECT_TRUE(device->readPixels(nullptr, {0, 0, 8, 6}, fromScreen, 0, 0));
  EXPECT_EQ(fromScreen.getPixels32(), pattern->getPixels32());
}

// A view taken now and drawn on the device's own thread gives the pixels the camera gives now,
// whatever changes after the view was taken.
TEST_F(RenderDevice, OffscreenPassesDrawWhatTheCameraSawWhenTheViewWasTaken) {
  auto* page = addSprite("page", 0, 0, 12, 10, kRed);
  page->sprite()->texture->setPixel32(3, 3, kBlue);
  auto* stamp = addSprite("stamp", 8, 6, 6, 6, kGreen);
  stamp->node().setLayer(render_layer::Stamp);
  // Half transparent, so the second picture is right only if the stamp is blended over the page
  // from the first.
  stamp->setColor({1, 1, 1, 0.5f});
  auto target = RenderTarget::create(40, 30);
  camera->setTargetTexture(target);
  camera->setBackgroundColor(Color::white());
  const RectInt rect{1, 2, 30, 20};
  // The rect is 30 × 20 but the texture 32 × 21, which leaves a margin that the offscreen pictures
  // have to match as well.
  auto read = [&] {
    Texture t(32, 21, TextureFormat::RGBA32);
    device->readPixels(target.get(), rect, t, 0, 0);
    return t.data();
  };
  // What the camera draws now: the page alone, then the stamp over it.
  camera->setCullingMask(~layerBit(render_layer::Stamp));
  device->renderCamera(world, *camera);
  const std::vector<uint8_t> clean = read();
  std::vector<OffscreenPass> passes;
  // Taken with the camera set exactly as for the renderCamera call just before, so both describe
  // the same picture. The mask and clear flags change only afterwards.
  passes.push_back({CameraView::take(world, *camera, 40, 30), rect, 32, 21});
  camera->setCullingMask(layerBit(render_layer::Stamp));
  camera->setClearFlags(CameraClear::Nothing);
  device->renderCamera(world, *camera);
  const std::vector<uint8_t> total = read();
  passes.push_back({CameraView::take(world, *camera, 40, 30), rect, 32, 21});
  // Without a clear, this pass continues on the pixels of the one before it, so the order of the
  // passes matters.
  EXPECT_FALSE(passes.back().view.clear);
  // Makes sure the stamp really changes the picture; otherwise the comparisons below could not
  // tell the two passes apart.
  EXPECT_NE(clean, total);

  const OffscreenPictures pictures = device->renderOffscreen(std::move(passes));
  // Changed and gone at once, while the pictures may still be drawn.
  page->sprite()->texture->fill(kBlack);
  world.destroy(&stamp->node());
  world.stepFixed();
  const std::vector<TexturePtr>& got = pictures.get();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]->format(), TextureFormat::RGBA32);
  EXPECT_TRUE(got[0]->data() == clean);
  EXPECT_TRUE(got[1]->data() == total);
  // The rect starts at (1, 2), so page pixel (3, 3) is found at (3 - 1, 3 - 2) = (2, 1).
  EXPECT_EQ(got[0]->getPixel32(2, 1), kBlue);  // page pixel (3, 3)

  // Nothing to draw: no pictures, and the device carries on.
  EXPECT_TRUE(device->renderOffscreen({}).get().empty());
}

TEST_F(RenderDevice, CaptureIsDeterministic) {
  auto page = Texture::create(30, 20, TextureFormat::Alpha8);
  for (int i = 0; i < 600; ++i)
    page->mutableData()[static_cast<size_t>(i)] = (i * 37) % 256;
  auto sprite = Sprite::create(page, {0, 0}, 1.3f);
  // Offsets of 0.4 put the copies off the pixel grid and over one another, so filtering, rounding
  // and blending all affect the result.
  for (Vec2 shift : {Vec2{0, 0}, Vec2{0.4f, 0.4f}, Vec2{-0.4f, 0.4f}}) {
    Node* n = world.createNode("line");
    n->setPosition({2 + shift.x, 3 + shift.y, 0});
    auto* r = n->addComponent<SpriteRenderer>();
    r->setSprite(sprite);
    r->setColor(Color::black());
  }
  camera->setBackgroundColor(Color::white());
  device->renderFrame(world);
  const auto first = device->readScreen()->getPixels32();
  // A second device of the same size starts without anything the first has stored, and the pixels
  // must still match exactly, with no tolerance.
  auto other = GraphicsDevice::createHeadless(40, 30);
  other->renderFrame(world);
  EXPECT_EQ(other->readScreen()->getPixels32(), first);
}

}  // namespace
}  // namespace cb
