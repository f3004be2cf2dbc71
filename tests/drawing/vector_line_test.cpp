#include "platform/render/vector_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "drawing/camera_control.h"
#include "platform/core/world.h"
#include "platform/render/graphics.h"

namespace cb {
namespace {

struct LineScene : ::testing::Test {
  LineScene() {
    w.screen() = {200, 100, 0};
    device = GraphicsDevice::createHeadless(200, 100);
    w.setGraphics(device.get());
    w.setGraphics(device.get());
    Node* cam = w.createNode("Main Camera");
    cam->addComponent<Camera>()->setBackgroundColor(Color::white());
    cam->addComponent<CameraControl>();
    white = Texture::create(4, 4);
    white->fill({255, 255, 255, 255});
    white->setWrapMode(WrapMode::Repeat);
    w.stepFixed();
  }
  ~LineScene() override { w.setGraphics(nullptr); }
  TexturePtr render() {
    device->renderFrame(w);
    return device->readScreen();
  }
  VectorLine* line(std::vector<Vec3> pts, float width, Joins joins = Joins::Weld) {
    auto p = std::make_shared<std::vector<Vec3>>(std::move(pts));
    VectorLine* l = VectorLine::create(w, "line", p, width, LineType::Continuous, joins);
    l->setTexture(white);
    l->setColor({1, 0, 0, 1});
    l->setMaxWeldDistance(width * 2);
    l->Draw();
    return l;
  }
  World w;
  std::unique_ptr<GraphicsDevice> device;
  TexturePtr white;
};

// Ten wide around y = 50, the line covers rows 45 to 54. Rows 43 and 56 leave a pixel of slack
// outside its edges, and column 10 lies before its start at 20.
TEST_F(LineScene, AStraightLineCoversItsWidth) {
  line({{20, 50, 0}, {180, 50, 0}}, 10);
  TexturePtr shot = render();
  EXPECT_EQ(shot->getPixel32(100, 45), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(shot->getPixel32(100, 54), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(shot->getPixel32(100, 56), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(shot->getPixel32(100, 43), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(shot->getPixel32(10, 50), (Color32{255, 255, 255, 255}));
}

// The line is 80 + 85.4 = 165.4 long, so tiles as long as its width of 7 make about 23.6 quads, or
// 47 triangles. The bound is in whole numbers: 320 / 7 is 45.
TEST_F(LineScene, TilesAreSplitSoEveryPieceStaysInOneTile) {
  VectorLine* l = line({{20, 50, 0}, {100, 50, 0}, {180, 80, 0}}, 7);
  DrawList list;
  l->draw(list);
  ASSERT_FALSE(list.batches().empty());
  for (const Vertex& v : list.batches()[0].vertices) {
    EXPECT_GE(v.uv.x, -1e-4f);
    EXPECT_LE(v.uv.x, 1 + 1e-4f);
  }
  EXPECT_GT(l->triangleCount(), 2 * 160u / 7u);  // about one quad per tile
}

TEST_F(LineScene, SharpCornersHaveNoCracks) {
  // Two plain quads meeting at this right angle would leave a wedge open above (100, 80), and the
  // pixel at (100, 83) lies in it. Both ways of joining must close it.
  for (Joins j : {Joins::Weld, Joins::Fill}) {
    VectorLine* l = line({{40, 20, 0}, {100, 80, 0}, {160, 20, 0}}, 12, j);
    TexturePtr shot = render();
    // The outer side of the apex, just above the centre line's corner.
    EXPECT_EQ(shot->getPixel32(100, 83), (Color32{255, 0, 0, 255})) << static_cast<int>(j);
    // Without this the first line would still be drawn under the second, and its red pixel would
    // hide a crack in the other join.
    VectorLine::destroy(l);
  }
}

TEST_F(LineScene, SplinePassesThroughItsControlPointsAndPartialRedrawMatchesFull) {
  auto slots = std::make_shared<std::vector<Vec3>>(20, Vec3{});
  VectorLine* l = VectorLine::create(w, "spline", slots, 6);
  const std::vector<Vec3> cp = {{10, 10, 0}, {50, 60, 0}, {90, 20, 0}};
  // Eight segments from slot 2 fill slots 2 to 10, so the middle control point lands in slot 2 + 4
  // = 6. The other slots stay at zero, which is why the drawn range is set to 2 and 10 below.
  l->makeSpline(cp, 8, 2);
  EXPECT_EQ((*slots)[2], cp[0]);
  EXPECT_NEAR((*slots)[6].x, 50, 1e-4);
  EXPECT_NEAR((*slots)[6].y, 60, 1e-4);
  EXPECT_EQ((*slots)[10], cp[2]);

  l->setDrawStart(2);
  l->setDrawEnd(10);
  l->setEndPointsUpdate(3);
  l->Draw();
  (*slots)[10] = {95, 25, 0};
  l->Draw();  // rebuilds the tail only
  DrawList partial;
  l->draw(partial);
  l->setEndPointsUpdate(0);
  l->setDrawStart(2);  // marks everything for a rebuild
  l->Draw();
  DrawList full;
  l->draw(full);
  // The loop indexes both lists by the full one's length, so the sizes must match before it runs.
  ASSERT_EQ(partial.batches().size(), full.batches().size());
  ASSERT_EQ(partial.batches()[0].vertices.size(), full.batches()[0].vertices.size());
  for (size_t i = 0; i < full.batches()[0].vertices.size(); ++i) {
    EXPECT_NEAR(partial.batches()[0].vertices[i].position.x,
                full.batches()[0].vertices[i].position.x, 1e-3);
    EXPECT_NEAR(partial.batches()[0].vertices[i].position.y,
                full.batches()[0].vertices[i].position.y, 1e-3);
  }
}

TEST_F(LineScene, CapsMeetTheLineAndMirrorAtTheEnd) {
  auto cap = Texture::create(8, 8);
  // The left half is transparent and the right half opaque. Ten pixels long at this width, the
  // start cap spans 40 to 50 and is red from 45; mirrored, the end cap spans 150 to 160 and is red
  // up to 155.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      cap->setPixel32(x, y, {255, 255, 255, static_cast<uint8_t>(x < 4 ? 0 : 255)});
  VectorLine::setEndCap("test", EndCap::Mirror, white, cap);
  VectorLine* l = line({{50, 50, 0}, {150, 50, 0}}, 10);
  l->setEndCap("test");
  l->Draw();
  TexturePtr shot = render();
  EXPECT_EQ(shot->getPixel32(47, 50), (Color32{255, 0, 0, 255}));  // inner half of the start cap
  EXPECT_EQ(shot->getPixel32(42, 50), (Color32{255, 255, 255, 255}));  // outer half transparent
  EXPECT_EQ(shot->getPixel32(152, 50), (Color32{255, 0, 0, 255}));     // mirrored at the end
  EXPECT_EQ(shot->getPixel32(157, 50), (Color32{255, 255, 255, 255}));
  // Caps are registered by name for the whole class, not per line, so this one would outlive the
  // test.
  VectorLine::clearEndCaps();
}

TEST_F(LineScene, ATextureOfSeveralTilesGivesEachTileOneOfThemWhole) {
  auto strip = Texture::create(16, 4);  // four tiles side by side
  strip->setWrapMode(WrapMode::Repeat);
  auto slots = std::make_shared<std::vector<Vec3>>(std::vector<Vec3>{{10, 50, 0}, {190, 50, 0}});
  VectorLine* l = VectorLine::create(w, "MyLine-3", slots, 4);
  l->setTexture(strip);
  l->Draw();
  DrawList list;
  l->draw(list);
  ASSERT_EQ(list.batches().size(), 1u);
  const std::vector<Vertex>& v = list.batches()[0].vertices;
  ASSERT_EQ(v.size() % 4, 0u);
  std::vector<int> picks;
  for (size_t q = 0; q < v.size(); q += 4) {
    // A quad's corners lie in one of the four tiles, and cover it whole unless cut at the ends.
    const int tile = static_cast<int>(std::floor((v[q].uv.x + v[q + 1].uv.x) / 2 * 4));
    for (size_t k = q; k < q + 4; ++k) {
      EXPECT_GE(v[k].uv.x, tile / 4.0f - 1e-4f) << q;
      EXPECT_LE(v[k].uv.x, (tile + 1) / 4.0f + 1e-4f) << q;
    }
    picks.push_back(tile);
  }
  ASSERT_EQ(picks.size(), 45u);  // 180 long, one tile per 4
  EXPECT_EQ(std::set<int>(picks.begin(), picks.end()).size(), 4u);
  // No short period either: the picks do not repeat after 1 to 4 tiles.
  for (size_t period = 1; period <= 4; ++period) {
    size_t same = 0;
    for (size_t i = period; i < picks.size(); ++i)
      same += picks[i] == picks[i - period];
    EXPECT_LT(same, picks.size() - period) << period;
  }
  // The same line draws the same tiles again; another line others.
  l->setDrawStart(0);
  l->Draw();
  DrawList again;
  l->draw(again);
  ASSERT_EQ(again.batches()[0].vertices.size(), v.size());
  for (size_t k = 0; k < v.size(); ++k)
    EXPECT_EQ(again.batches()[0].vertices[k].uv.x, v[k].uv.x);
  VectorLine* other = VectorLine::create(w, "MyLine-4", slots, 4);
  other->setTexture(strip);
  other->Draw();
  DrawList second;
  other->draw(second);
  size_t differ = 0;
  for (size_t k = 0; k < v.size(); ++k)
    differ += second.batches()[0].vertices[k].uv.x != v[k].uv.x;
  EXPECT_GT(differ, 0u);
}

TEST_F(LineScene, ACoreDrawsANarrowerWhiterCopyOverTheLineAndItsCaps) {
  VectorLine::setEndCap("round", EndCap::Mirror, white, white);
  VectorLine* l = line({{50, 50, 0}, {150, 50, 0}}, 20);
  l->setEndCap("round");
  l->setCore(0.5f, 0.8f);
  l->Draw();
  TexturePtr shot = render();
  const Color32 red{255, 0, 0, 255}, core{255, 204, 204, 255};
  EXPECT_EQ(shot->getPixel32(100, 50), core);
  EXPECT_EQ(shot->getPixel32(100, 57), red);  // beyond the core's half width of 5
  EXPECT_EQ(shot->getPixel32(100, 43), red);
  EXPECT_EQ(shot->getPixel32(45, 50), core);  // in the start cap
  EXPECT_EQ(shot->getPixel32(35, 50), red);   // the cap's core is half as long too
  EXPECT_EQ(shot->getPixel32(155, 50), core);
  // Without a core the line is one colour again.
  l->setCore(0, 0);
  l->Draw();
  shot = render();
  EXPECT_EQ(shot->getPixel32(100, 50), red);
  VectorLine::clearEndCaps();
}

}  // namespace
}  // namespace cb
