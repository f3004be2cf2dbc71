// The frame cache: which checkpoints a frame keeps and reuses, and that a device drawing with
// it shows the same pixels as one drawing every frame whole, through every kind of change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/frame_cache.h"
#include "platform/render/graphics.h"
#include "platform/render/render.h"
#include "platform/render/vector_line.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"

namespace cb {
namespace {

using Items = std::vector<FrameCache::Item>;
using Sizes = std::vector<size_t>;

// The camera (layer −1), a background quad (0), three strokes (1), the line art (2).
Items scene() {
  return {{100, -1}, {1, 0}, {11, 1}, {12, 1}, {13, 1}, {20, 2}};
}

TEST(FrameCachePlan, SettledItemsAreKeptAtLayerBoundariesAndReused) {
  FrameCache cache;
  // The first frame has nothing settled yet.
  FrameCache::Plan p = cache.plan(scene());
  EXPECT_EQ(p.drawFrom, 0u);
  EXPECT_TRUE(p.snapshots.empty());
  // The second keeps the pixels after each layer and at the end.
  p = cache.plan(scene());
  EXPECT_EQ(p.drawFrom, 0u);
  EXPECT_EQ(p.snapshots, (Sizes{2, 5, 6}));
  // From then on a frame is the deepest copy alone.
  p = cache.plan(scene());
  EXPECT_EQ(p.kept, 3u);
  EXPECT_EQ(p.drawFrom, 6u);
  EXPECT_TRUE(p.snapshots.empty());
}

TEST(FrameCachePlan, AStrokeBeingDrawnStartsFromTheEndOfItsLayerAndIsAddedOnceFinished) {
  FrameCache cache;
  cache.plan(scene());
  cache.plan(scene());
  Items drawing = scene();
  drawing.insert(drawing.begin() + 5, {14, 1});
  for (uint64_t move = 0; move < 3; ++move) {
    drawing[5].key = 1000 + move;  // the new stroke changes every frame
    const FrameCache::Plan p = cache.plan(drawing);
    EXPECT_EQ(p.kept, 2u) << move;
    EXPECT_EQ(p.drawFrom, 5u) << move;
    EXPECT_TRUE(p.snapshots.empty()) << move;
  }
  // Finished: the first frame in which it did not change draws it once onto the copy of its
  // layer, and keeps that.
  const FrameCache::Plan grow = cache.plan(drawing);
  EXPECT_EQ(grow.drawFrom, 5u);
  EXPECT_EQ(grow.snapshots, (Sizes{6, 7}));
  EXPECT_EQ(cache.checkpoints(), (Sizes{2, 5, 6, 7}));
  EXPECT_EQ(cache.plan(drawing).drawFrom, 7u);
}

TEST(FrameCachePlan, StrokesFinishedOneAfterAnotherKeepOnlyTheDeepestCopies) {
  FrameCache cache;
  Items items = scene();
  cache.plan(items);
  cache.plan(items);
  for (uint64_t stroke = 0; stroke < 6; ++stroke) {
    const auto at = static_cast<std::ptrdiff_t>(items.size() - 1);
    items.insert(items.begin() + at, {500 + stroke, 1});
    cache.plan(items);
    const FrameCache::Plan settle = cache.plan(items);
    EXPECT_EQ(settle.drawFrom, items.size() - 2) << stroke;  // from the end of the strokes
    EXPECT_LE(cache.checkpoints().size(), FrameCache::kMaxCheckpoints) << stroke;
    EXPECT_EQ(cache.checkpoints().back(), items.size()) << stroke;
  }
  // Undoing the last stroke starts from the copy before it.
  items.erase(items.end() - 2);
  EXPECT_EQ(cache.plan(items).drawFrom, items.size() - 1);
}

TEST(FrameCachePlan, AChangeDropsTheCopiesFromWhereItIs) {
  struct Case {
    const char* what;
    std::function<void(Items&)> change;
    size_t kept;  // checkpoints {2, 5, 6} still valid
  };
  const Case cases[] = {
      {"camera moved or zoomed", [](Items& i) { i[0].key = 101; }, 0},
      {"stroke undone", [](Items& i) { i.erase(i.begin() + 4); }, 1},
      {"stroke recoloured", [](Items& i) { i[2].key = 99; }, 1},
      {"background hidden", [](Items& i) { i.erase(i.begin() + 1); }, 0},
      {"line art changed", [](Items& i) { i[5].key = 21; }, 2},
      {"everything cleared", [](Items& i) { i.resize(2); }, 1},
      {"a stamp on top",
       [](Items& i) {
         i.push_back({30, 3});
       },
       3},
  };
  for (const Case& c : cases) {
    FrameCache cache;
    cache.plan(scene());
    cache.plan(scene());
    Items changed = scene();
    c.change(changed);
    const FrameCache::Plan p = cache.plan(changed);
    EXPECT_EQ(p.kept, c.kept) << c.what;
    EXPECT_EQ(p.drawFrom, c.kept == 0 ? 0 : cache.checkpoints()[c.kept - 1]) << c.what;
    // It is kept whole again a frame later.
    cache.plan(changed);
    EXPECT_EQ(cache.plan(changed).drawFrom, changed.size()) << c.what;
  }
}

// The same world through two devices, one with the cache and one without: headless, or in
// windows with the accelerated renderer. The window case runs as a test of its own under Xvfb
// (CB_WINDOW_TESTS set; the GL driver's own leaks are not ours to report).
class CachedFrames : public ::testing::TestWithParam<bool> {
 protected:
  static constexpr int kW = 64, kH = 48;

  void SetUp() override {
    setLogEcho(false);
    if (GetParam()) {
      if (std::getenv("CB_WINDOW_TESTS") == nullptr) GTEST_SKIP() << "runs under Xvfb";
      WindowOptions w;
      w.width = kW;
      w.height = kH;
      w.resizable = false;
      cached = GraphicsDevice::createWindow(w);
      if (cached) whole = GraphicsDevice::createWindow(w);
      if (!cached || !whole || cached->width() != kW || cached->height() != kH ||
          whole->width() != kW || whole->height() != kH)
        GTEST_SKIP() << "no window of " << kW << "x" << kH << " here";
    } else {
      cached = GraphicsDevice::createHeadless(kW, kH);
      whole = GraphicsDevice::createHeadless(kW, kH);
    }
    ASSERT_TRUE(cached && whole);
    whole->setFrameCache(false);
    EXPECT_TRUE(cached->frameCache());
    Node* cam = world.createNode("Main Camera");
    camera = cam->addComponent<Camera>();
    camera->setOrthographicSize(kH / 2.0f);
    cam->setPosition({kW / 2.0f, kH / 2.0f, -10});
    camera->setBackgroundColor(Color::white());

    zoom = world.createNode("ZoomContainer");
    stroke = Texture::create(4, 4);
    stroke->fill({255, 255, 255, 200});
    fill = addSprite("fillObject_1", 6, 6, 20, 14, {40, 120, 220, 255}, 1);
    addStroke({{4, 30, 0}, {30, 10, 0}, {60, 40, 0}}, {1, 0.2f, 0.2f, 0.8f});
    // Line art over the strokes: alpha only, tinted black, half a pixel off.
    art = Texture::create(kW, kH, TextureFormat::Alpha8);
    for (int x = 0; x < kW; x += 7)
      for (int y = 0; y < kH; ++y)
        art->setPixel32(x, y, {0, 0, 0, 255});
    Node* page = world.createNode("kleurplaat", zoom);
    page->setPosition({0.5f, 0.5f, 0});
    auto* r = page->addComponent<SpriteRenderer>();
    r->setSprite(Sprite::create(art, {0, 0}));
    r->setColor(Color::black());
    r->setSortingLayer(sorting_layer::ColoringPage);
    // An interface element on top: its canvas has no content key, its draw list stands for it.
    world.screen() = {kW, kH, 0};
    Node* ui = world.createNode("Canvas");
    ui->addComponent<UICanvas>()->setSortingLayer(sorting_layer::UI);
    badge = world.createNode("badge", ui)->addComponent<Image>();
    rectOf(badge->node()).set({0, 0}, {0, 0}, {0, 0}, {40, 30}, {12, 8});
    badge->setColor({0.9f, 0.3f, 0.1f, 1});
  }

  SpriteRenderer* addSprite(const char* name, int x, int y, int w, int h, Color32 c, int order) {
    auto tex = Texture::create(w, h);
    tex->fill(c);
    Node* n = world.createNode(name, zoom);
    n->setPosition({static_cast<float>(x), static_cast<float>(y), 0});
    auto* r = n->addComponent<SpriteRenderer>();
    r->setSprite(Sprite::create(tex, {0, 0}));
    r->setSortingLayer(sorting_layer::Background);
    r->setSortingOrder(order);
    return r;
  }

  VectorLine* addStroke(std::vector<Vec3> pts, Color c) {
    const int n = static_cast<int>(pts.size());
    auto points = std::make_shared<std::vector<Vec3>>(std::move(pts));
    VectorLine* l = VectorLine::create(world, "MyLine-" + std::to_string(++lines), points, 5,
                                       LineType::Continuous, Joins::Weld, zoom);
    l->setTexture(stroke);
    l->setColor(c);
    l->setSortingLayer(sorting_layer::Background);
    l->setSortingOrder(10 + lines);
    l->setDrawEnd(n - 1);
    l->Draw();
    return l;
  }

  // Three frames (the one that notices a change, the one that keeps it, one from the copy or,
  // the screen being unchanged, the last frame again): each the same as the whole frame.
  void expectSame(const std::string& what) {
    whole->renderFrame(world);
    const auto want = whole->readScreen()->getPixels32();
    for (int frame = 0; frame < 3; ++frame) {
      cached->renderFrame(world);
      const auto got = cached->readScreen()->getPixels32();
      int differ = 0;
      for (size_t i = 0; i < got.size(); ++i)
        differ += got[i] == want[i] ? 0 : 1;
      EXPECT_EQ(differ, 0) << what << ", frame " << frame;
    }
  }

  World world;
  std::unique_ptr<GraphicsDevice> cached, whole;
  Camera* camera = nullptr;
  Node* zoom = nullptr;
  TexturePtr stroke, art;
  SpriteRenderer* fill = nullptr;
  Image* badge = nullptr;
  int lines = 0;
};

TEST_P(CachedFrames, EveryKindOfChangeShowsAsWithoutTheCache) {
  expectSame("the first frames");
  VectorLine* drawing = addStroke({{10, 40, 0}, {20, 42, 0}}, {0.1f, 0.7f, 0.1f, 1});
  expectSame("a new stroke");
  for (int i = 3; i < 6; ++i) {
    drawing->pointList().push_back({10.0f * static_cast<float>(i), 40.0f - 5.0f * i, 0});
    drawing->setDrawEnd(i - 1);
    drawing->Draw();
    // One frame per move, as while drawing.
    whole->renderFrame(world);
    cached->renderFrame(world);
    EXPECT_EQ(cached->readScreen()->getPixels32(), whole->readScreen()->getPixels32()) << i;
  }
  expectSame("the stroke finished");
  // More than the cache keeps copies for, one after another.
  for (int i = 0; i < 6; ++i) {
    const float y = 4.0f + 7.0f * static_cast<float>(i);
    addStroke({{2, y, 0}, {60, y + 3, 0}}, {0.2f * static_cast<float>(i), 0.5f, 0.9f, 0.7f});
    expectSame("one of six strokes");
  }
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"a fill added",
       [&] {
         addSprite("fillObject_2", 30, 20, 12, 12, {250, 200, 0, 255}, 30);
       }},
      {"a fill recoloured",
       [&] {
         fill->setColor({0.5f, 1, 0.5f, 1});
       }},
      {"a fill's pixels changed",
       [&] {
         fill->sprite()->texture->fill({200, 0, 200, 255});
       }},
      {"the line art's pixels changed",
       [&] {
         art->setPixel32(3, 3, {0, 0, 0, 255});
       }},
      {"a stroke's texture changed",
       [&] {
         stroke->fill({255, 255, 255, 90});
       }},
      {"a stroke recoloured",
       [&] {
         drawing->setColor({0, 0, 1, 1});
         drawing->Draw();
       }},
      {"a stroke hidden", [&] { drawing->node().setActive(false); }},
      {"a stroke undone", [&] { VectorLine::destroy(drawing); }},
      {"zoomed in",
       [&] {
         zoom->setLocalScale({1.5f, 1.5f, 1});
       }},
      {"panned",
       [&] {
         zoom->setPosition({-7.25f, 3.5f, 0});
       }},
      {"the camera moved",
       [&] {
         camera->node().setPosition({30, 20, -10});
       }},
      {"the background recoloured",
       [&] {
         camera->setBackgroundColor({0.9f, 0.9f, 1, 1});
       }},
      {"the fill hidden", [&] { fill->setEnabled(false); }},
      {"an interface element recoloured",
       [&] {
         badge->setColor({0.1f, 0.3f, 0.9f, 1});
       }},
      {"an interface element moved",
       [&] {
         rectOf(badge->node()).setAnchoredPosition({8, 6});
       }},
  };
  for (const auto& c : changes) {
    c.change();
    world.stepFixed();  // destroyed objects go
    expectSame(c.what);
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, CachedFrames, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Window" : "Headless"; });

}  // namespace
}  // namespace cb
