#include "page/coloring.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "drawing/camera_control.h"
#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/fill_drawer.h"
#include "drawing/zoom_container.h"
#include "fake_parts.h"
#include "page_scene.h"
#include "platform/formats/image_codec.h"
#include "platform/io/resources.h"
#include "platform/render/graphics.h"

namespace cb {
namespace {

namespace fs = std::filesystem;

// A square outline page: lines in the alpha, `side` pixels, lines `line` pixels wide.
std::vector<uint8_t> squarePage(int side, int line) {
  Texture t(side, side, TextureFormat::RGBA32);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const int m = side / 4;
      const bool onSquare =
          (x >= m && x < side - m && y >= m && y < side - m) &&
          (x < m + line || x >= side - m - line || y < m + line || y >= side - m - line);
      t.setPixel32(x, y, {0, 0, 0, static_cast<uint8_t>(onSquare ? 255 : 0)});
    }
  return encodePng(t);
}

// Builds the page files and points the resource root at them, so it must exist before a test loads
// a page. The process id keeps test processes running side by side apart; within one process the
// path is the same each time, so one instance has to be gone before the next is made.
struct AssetDir {
  AssetDir() {
    root = fs::temp_directory_path() / ("cb-pages-" + std::to_string(::getpid()));
    write("ColoringPages/1024/square.png", squarePage(128, 6));
    write("ColoringPages/480/square.png", squarePage(64, 4));
    write("DeprecatedColoringPages/1024/old.png", squarePage(100, 6));
    // Three bytes are no PNG: the file exists but cannot be decoded, a different failure from a
    // missing name.
    write("ColoringPages/1024/broken.png", {1, 2, 3});
    resources().setRoot(root.string());
  }
  ~AssetDir() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void write(const std::string& rel, const std::vector<uint8_t>& bytes) {
    fs::create_directories((root / rel).parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are on file before
    // anyone reads them. Binary mode keeps newline translation away from the PNG data.
    std::ofstream(root / rel, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  fs::path root;
};

struct Tile : IColoringPageThumbnail {
  std::string page;
  bool saved = false, mystery = false;
  int clicks = 0, resets = 0;
  std::string coloringPageName() const override { return page; }
  bool isColoringPage() const override { return true; }
  bool isSavedDrawing() const override { return saved; }
  bool isMysteryColoringPage() const override { return mystery; }
  bool isCreatedMandala() const override { return false; }
  std::string objectName() const override { return "tile " + page; }
  void ShowClick() override { ++clicks; }
  void ResetClick() override { ++resets; }
};

// The order of the patterns matters. Six groups with a leading underscore go first; without the
// underscore only the two digits before the first one are taken, so "heart124_..." keeps its 1.
// Five groups leave the underscore standing, as in "heart1_". Tried first, the five-group pattern
// would turn the first case into "heart1_24_".
TEST(Coloring, TimestampsAreCutByTheFirstPatternThatMatches) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c :
       {Case{"heart1_24_01_31_12_30_59", "heart1"}, Case{"heart124_01_31_12_30_59", "heart1"},
        Case{"heart1_01_31_12_30_59", "heart1_"},
        Case{"clear/coloring_24_01_31_12_30_59", "clear/coloring"}, Case{"heart1", "heart1"},
        Case{"", ""}}) {
    EXPECT_EQ(Coloring::removeTimestampFromFilename(c.in), c.out) << c.in;
  }
}

// The size folder changes between 899 and 900 and the second line copy appears by 1100. At 1100
// the first copy is already active when the page is captured, while at 1200 and 1300 it appears
// only afterwards, so the scan there sees the page without it.
TEST(Coloring, SizeFolderAndLineCopiesFollowTheScreenHeight) {
  AssetDir assets;
  struct Case {
    int height;
    int textureSide;  // which size folder
    bool beforeCapture;
    int copiesAfter;
    float offsetAfter;
  };
  for (const Case& c : {Case{899, 64, false, 1, 0.3f}, Case{900, 128, false, 1, 0.3f},
                        Case{1100, 128, true, 2, 0.4f}, Case{1200, 128, false, 2, 0.4f},
                        Case{1300, 128, false, 2, 0.4f}}) {
    PageScene s(600, c.height);
    bool copyShownAtCapture = false;
    // The hook notes the copy's state just before the capture; after the frames have run, the copy
    // is active at every height and the difference could no longer be seen.
    s.store->beforeCapture = [&] { copyShownAtCapture = s.copy(1)->node().activeSelf(); };
    s.coloring->loadKleurplaat("square", false, false, false);
    s.frames(3);
    const SpritePtr& sprite = s.coloring->kleurplaatRenderer->sprite();
    ASSERT_TRUE(sprite) << c.height;
    EXPECT_EQ(sprite->texture->width(), c.textureSide) << c.height;
    EXPECT_EQ(sprite->texture->format(), TextureFormat::Alpha8);
    EXPECT_EQ(copyShownAtCapture, c.beforeCapture) << c.height;
    EXPECT_TRUE(s.copy(1)->node().activeSelf()) << c.height;
    EXPECT_EQ(s.copy(2)->node().activeSelf(), c.copiesAfter == 2) << c.height;
    EXPECT_FLOAT_EQ(s.copy(1)->node().localPosition().x, c.offsetAfter) << c.height;
    EXPECT_FALSE(s.coloring->busyImportingColoringPage);
  }
}

TEST(Coloring, PageIsScaledToNinetyPercentAndCentredOnWholePixels) {
  AssetDir assets;
  PageScene s(1080, 1875);  // canvas 1500 high from y = 375
  s.coloring->loadKleurplaat("square", false, false, false);
  s.frames(3);
  SpriteRenderer* page = s.coloring->kleurplaatRenderer.get();
  const Sprite& sprite = *page->sprite();
  // a = 0.9 × min(1500 / 128, 1080 / 128) = 7.59375; floor(a × 128) / 128 = 972 / 128.
  EXPECT_FLOAT_EQ(sprite.pixelsPerUnit, 128.0f / 972.0f);
  // With the pivot in the corner the page's position is its lower left corner, so whole-pixel
  // offsets keep its edges on whole pixels.
  EXPECT_EQ(sprite.pivot, (Vec2{0, 0}));
  EXPECT_EQ(sprite.extrude, 1u);
  // x0 = (1080 − 972) / 2 = 54, y0 = (1500 − 972) / 2 = 264, in canvas pixels.
  const Rect b = page->worldBounds();
  EXPECT_FLOAT_EQ(b.x, 54);
  EXPECT_FLOAT_EQ(b.y, 375 + 264);
  EXPECT_FLOAT_EQ(b.height, 972);
}

TEST(Coloring, ScanMarksLinesAndTheBorderThenHandsTheMapToTheFillTool) {
  AssetDir assets;
  PageScene s(600, 750);
  s.dm->drawingEnabled = true;
  s.coloring->loadKleurplaat("square", false, false, false);
  s.frames(2);
  s.frames(1);  // the frame of the capture: drawing is off until the scan ends
  EXPECT_FALSE(s.dm->drawingEnabled);
  s.frames(4);
  EXPECT_TRUE(s.dm->drawingEnabled);
  const int w = 600;
  const auto& map = s.coloring->boolReadingColor;
  ASSERT_EQ(map.size(), static_cast<size_t>(w * 600));
  EXPECT_EQ(map[0], 1);
  EXPECT_EQ(map[300 * w + 599], 1);
  EXPECT_EQ(map[300 * w + 300], 0);  // inside the square
  EXPECT_EQ(s.fill->boolProcessColor, map);
  EXPECT_TRUE(s.dm->FloodfillButton() == nullptr || s.dm->FloodfillButton()->activeSelf());
}

TEST(Coloring, MysteryLinesAreInvisibleButStillBoundTheFill) {
  AssetDir assets;
  PageScene s(600, 750);
  s.coloring->loadKleurplaat("square", true, false, false);
  // The fill needs the finished map, so the scan has to be over before DrawBegin.
  s.frames(8);
  EXPECT_EQ(s.coloring->kleurplaatRenderer->color(), Color::white());
  EXPECT_FALSE(s.copy(1)->node().activeSelf());
  s.dm->ChangeDrawingModeToFill(true);
  s.dm->ChangeCurColor(Color{1, 0, 0, 1});
  // Screen y is canvas y plus the 150 pixels below the canvas. The square's lines start at about
  // 165 on the canvas, so 300, 300 is inside and the later probe at 20, 20 is outside; a fill that
  // ignored the white lines would colour both.
  s.fill->DrawBegin({300, 300 + 150, 0}, 0);  // the middle of the square
  s.fill->DrawEnd();
  s.device->renderFrame(s.world);
  TexturePtr shot = s.device->readScreen();
  EXPECT_EQ(shot->getPixel32(300, 450), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(shot->getPixel32(20, 170), (Color32{255, 255, 255, 255}));  // outside stays white
}

TEST(Coloring, ThumbnailLoadIgnoresASecondTapAndClearsBothFlags) {
  AssetDir assets;
  PageScene s(600, 750);
  Tile first, second;
  first.page = "square";
  second.page = "old";
  s.coloring->loadKleurplaatFromImage(&first);
  EXPECT_TRUE(s.coloring->BusyLoadingColoringPage());
  s.frames(1);
  // This tap comes while the first page is loading. It must not even show as a click, and since
  // "old" exists as a page, the name checked below would differ if it had won.
  s.coloring->loadKleurplaatFromImage(&second);
  EXPECT_EQ(second.clicks, 0);
  s.frames(8);
  EXPECT_FALSE(s.coloring->BusyLoadingColoringPage());
  EXPECT_EQ(s.coloring->name, "square");
  EXPECT_EQ(s.coloring->currentType, ColoringPageTypes::CleanColoringPage);
  EXPECT_EQ(first.resets, 1);
  EXPECT_TRUE(s.dm->boolCanvasClear);
}

// A saved drawing differs from a clean page in four ways: its colour history is loaded, the store
// reopens it, the event names another type, and the canvas does not count as clear. Bars and store
// get the full name with its timestamp, although the outline comes from square.png.
TEST(Coloring, ThumbnailLoadsTellTheBarsTheScreensTheStoreAndTheUsageEvents) {
  using Strings = std::vector<std::string>;
  struct Case {
    const char* page;
    bool saved;
    Strings bars, reopened, events;
  };
  const Case cases[] = {
      {"square",
       false,
       {"ResetColorBar", "ShowColorScrollExample"},
       {},
       {"ContentSelection tile square", "StartColoring square CleanColoringPage"}},
      {"square_24_01_31_12_30_59",
       true,
       {"ResetColorBar", "ShowColorScrollExample", "LoadColorHystory square_24_01_31_12_30_59"},
       {"square_24_01_31_12_30_59"},
       {"ContentSelection tile square_24_01_31_12_30_59",
        "StartColoring square_24_01_31_12_30_59 LoadedColoringPage"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    AssetDir assets;
    PageScene s(600, 1000);
    auto* bars = addFake<FakeColorBars>(s.world, "bars");
    auto* screens = addFake<FakeScreenFlow>(s.world, "screens");
    s.coloring->colorBars = bars;
    s.coloring->screens = screens;
    Strings events;
    s.coloring->OnUsageEvent.add([&](const std::string& kind, const std::string& value) {
      events.push_back(kind + " " + value);
    });
    int loaded = 0;
    s.coloring->OnPageLoaded.add([&] { ++loaded; });
    Tile tile;
    tile.page = c.page;
    tile.saved = c.saved;
    s.coloring->loadKleurplaatFromImage(&tile);
    // Stops at the first announcement so that the next check sees the state at that moment; 20
    // frames is the limit if it does not come.
    for (int i = 0; i < 20 && loaded == 0; ++i)
      s.frames(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(s.dm->drawingEnabled);  // announced once the page takes input
    // Two more frames would reveal a second announcement.
    s.frames(2);
    EXPECT_EQ(loaded, 1);
    ASSERT_FALSE(s.coloring->BusyLoadingColoringPage());
    EXPECT_EQ(bars->calls, c.bars);
    EXPECT_EQ(screens->calls, (Strings{"ShowColoringCanvasBackground on", "SwitchToPage canvas",
                                       "ActivateDrawingToolButton Fill"}));
    EXPECT_EQ(s.store->reopened, c.reopened);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(s.dm->boolCanvasClear, !c.saved);
  }
}

// The page "old" is found although it lies only in the deprecated folder. The second lookup drops
// both the "mystery/" prefix and the timestamp to reach square.png, 128 wide because a height of
// 1000 uses the larger folder.
TEST(Coloring, MissingDeprecatedAndBrokenPages) {
  AssetDir assets;
  PageScene s(600, 1000);
  EXPECT_EQ(s.coloring->GetTextureOfDeliveredColoringPage("old", false, false)->width(), 100);
  EXPECT_EQ(
      s.coloring->GetTextureOfDeliveredColoringPage("mystery/square_24_01_31_12_30_59", true, true)
          ->width(),
      128);
  for (const char* name : {"nowhere", "broken"}) {
    TexturePtr t = s.coloring->GetTextureOfDeliveredColoringPage(name, false, false);
    // A missing or unreadable page gives a texture one pixel wide rather than null. Loading can
    // then run to its end, clear the busy flag and switch drawing back on.
    EXPECT_EQ(t->width(), 1) << name;
    s.coloring->loadKleurplaat(name, false, false, false);
    s.frames(8);
    EXPECT_FALSE(s.coloring->BusyLoadingColoringPage()) << name;
    EXPECT_TRUE(s.dm->drawingEnabled) << name;
  }
}

}  // namespace
}  // namespace cb
