// Pictures of the user's dropped onto the window become pages: a line-art PNG opens at once, a
// photo-like picture after its preview; each fills between its lines, both stand in the page
// chooser after a restart, a drawing on one reopens from the gallery on its page, and a file
// that is not a picture only gets a notice.
#include <cmath>
#include <fstream>

#include "app/app_runner.h"
#include "category_scene.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/preferences.h"
#include "platform/io/resources.h"
#include "platform/render/graphics.h"
#include "shell/canvas_scene.h"
#include "shell/settings_theme.h"
#include "storage/coloring_page_thumbnail.h"
#include "storage/init_coloringpage_index.h"
#include "storage/my_pages_store.h"
#include "storage/persistive_settings.h"

namespace cb {
namespace {

bool near(Color32 c, Color32 want, int tolerance = 40) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}
bool white(Color32 c) {
  return c.r > 235 && c.g > 235 && c.b > 235;
}

uint8_t clampByte(double v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// Photo-like: a sky-to-sand gradient with grain and a shaded red ball at (100, 120), radius 50.
Texture photoLike() {
  Texture t(320, 240, TextureFormat::RGBA32);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      uint32_t seed = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
      seed = seed * 1103515245u + 12345u;
      const double grain = static_cast<double>((seed >> 16) % 13) - 6;
      const double s = y / 240.0;
      double r = 200 - 40 * s, g = 215 - 20 * s, b = 240 - 90 * s;
      if (std::hypot(x - 100, y - 120) < 50) {
        const double light = 1 - 0.5 * std::hypot(x - 85, y - 135) / 50;
        r = 150 + 100 * light;
        g = 30 + 30 * light;
        b = 30 + 20 * light;
      }
      t.setPixel32(x, y, {clampByte(r + grain), clampByte(g + grain), clampByte(b + grain), 255});
    }
  return t;
}

int linesWith(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

constexpr Color32 kBlue{0, 0, 255, 255};  // the start colour

TEST_F(AppRunTest, DroppedPicturesBecomePagesThatFillSaveReopenAndStayListed) {
  ASSERT_TRUE(writeFileAtomic(path("Square Outline.png"), encodePng(squareOutline())));
  ASSERT_TRUE(writeFileAtomic(path("ball.jpg"), encodeJpeg(photoLike(), 92)));
  std::ofstream(path("notes.txt")) << "a shopping list, not a picture\n";
  Texture big(2000, 1000, TextureFormat::RGBA32);
  big.fill({255, 255, 255, 255});
  for (int x = 0; x < 2000; ++x)
    for (int k = 0; k < 8; ++k)
      big.setPixel32(x, 500 + k, {0, 0, 0, 255});
  ASSERT_TRUE(writeFileAtomic(path("big.png"), encodePng(big)));

  // On 540 × 960 the canvas is 540 × 806 from y = 154; a page is scaled to 0.9 of the band.
  const std::string first = writeScript(
      "until index screen is ready\n"
      "drop notes.txt\n"
      "until notice\n"
      "frames 10\n"
      "press NotificationOk\n"
      "frames 10\n"
      "drop Square Outline.png\n"
      "until canvas is ready\n"
      "tap 270 580\n"
      "frames 2\n"
      "shot square.png\n"
      "drop ball.jpg\n"
      "until preview is ready\n"
      "frames 10\n"
      "shot preview.png\n"
      "press PictureAccept\n"
      "until canvas is ready\n"
      // The ball: 27 + 1.517 × (100, 120) from the page's corner at (27, 375), a little below
      // its highlight.
      "tap 190 540\n"
      "frames 2\n"
      "shot ball.png\n"
      "press index\n"
      "until index screen is ready\n"
      "press selectcoloringpage\n"
      "until selectcoloringpage screen is ready\n"
      "where myPages/ball\n"
      "where myPages/square-outline\n"
      // Larger than a drawing: scaled down to its width (1080) as it is read.
      "drop big.png\n"
      "until canvas is ready\n");
  const AppResult r = app("--headless --screen 540x960 --script " + quoted(first));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("PopupManager: notice: This file is not a picture"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("is line art"), std::string::npos);
  EXPECT_NE(r.output.find("is a photo"), std::string::npos);
  EXPECT_NE(r.output.find("MyPages: stored myPages/big (1080 x 540)"), std::string::npos)
      << r.output;

  const TexturePtr square = shot("square.png");
  ASSERT_TRUE(square);
  EXPECT_TRUE(near(square->getPixel32(270, 580), kBlue)) << "inside the square";
  EXPECT_TRUE(white(square->getPixel32(30, 580))) << "outside it";
  const TexturePtr preview = shot("preview.png");
  ASSERT_TRUE(preview);
  const TexturePtr ball = shot("ball.png");
  ASSERT_TRUE(ball);
  EXPECT_TRUE(near(ball->getPixel32(190, 540), kBlue)) << "inside the ball";
  EXPECT_TRUE(near(ball->getPixel32(170, 570), kBlue)) << "the fill spreads in the ball";
  EXPECT_TRUE(white(ball->getPixel32(300, 700))) << "the sky outside the ball";
  EXPECT_TRUE(white(ball->getPixel32(178, 650))) << "above the ball";

  // The pages and the drawings on them lie in their own folder; the text file left nothing.
  const fs::path pages = dir / "data" / "myPages";
  EXPECT_TRUE(fs::exists(pages / "square-outline.png"));
  EXPECT_TRUE(fs::exists(pages / "square-outline_thumb.png"));
  EXPECT_TRUE(fs::exists(pages / "ball.png"));
  int drawings = 0;
  for (const auto& e : fs::directory_iterator(pages))
    drawings += e.path().filename().string().ends_with("_total.jpg") ? 1 : 0;
  EXPECT_EQ(drawings, 2) << "the square saved as the ball opened, the ball on the way home";
  EXPECT_FALSE(fs::exists(pages / "notes.png"));

  // After a restart both stand first in the chooser; the square's drawing reopens from the
  // gallery on its page, and its fill tool still floods within the square's lines.
  const std::string second = writeScript(
      "until index screen is ready\n"
      "press selectsaveddrawingpage\n"
      "until selectsaveddrawingpage screen is ready\n"
      "press myPages/square-outline2*\n"
      "until canvas is ready\n"
      "frames 2\n"
      "shot reopened.png\n"
      "press index\n"
      "until index screen is ready\n"
      "press selectcoloringpage\n"
      "until selectcoloringpage screen is ready\n"
      "where myPages/square-outline\n"
      "where myPages/ball\n"
      "press delete:myPages/ball\n"
      "until asks DeleteMyPage\n"
      "press DeleteMyPageYes\n"
      "frames 5\n",
      "second.txt");
  const AppResult again = app("--headless --screen 540x960 --script " + quoted(second));
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_NE(again.output.find("InitColor: 49 pages in the list"), std::string::npos)
      << again.output;
  for (const char* tile : {"myPages/square-outline ", "myPages/ball "})
    EXPECT_NE(again.output.find(std::string("Script: where ") + tile), std::string::npos) << tile;
  const TexturePtr reopened = shot("reopened.png");
  ASSERT_TRUE(reopened);
  EXPECT_TRUE(near(reopened->getPixel32(270, 580), kBlue)) << "the saved fill";
  EXPECT_TRUE(white(reopened->getPixel32(30, 580)));
  // The ball's tile is gone; its line art stays for the drawing coloured on it.
  EXPECT_FALSE(fs::exists(pages / "ball_thumb.png"));
  EXPECT_TRUE(fs::exists(pages / "ball.png"));

  const std::string third = writeScript("until index screen is ready\n", "third.txt");
  const AppResult last = app("--headless --screen 540x960 --script " + quoted(third));
  ASSERT_EQ(last.exitCode, 0) << last.output;
  EXPECT_NE(last.output.find("InitColor: 48 pages in the list"), std::string::npos) << last.output;
  EXPECT_EQ(linesWith(r.output + again.output + last.output, "rror"), 0)
      << r.output << again.output << last.output;
}

// With categories on, the pages stand in "My pages", before "My Designs"; a new one joins it
// first, and the category leaves with its last page.
TEST_F(AppRunTest, WithCategoriesMyPagesStandBeforeMyDesignsAndLeaveWithTheirLast) {
  setLogEcho(false);
  setDataDirectory(path("data"));
  resources().setRoot(CB_TEST_ASSET_DIR);
  ASSERT_TRUE(createDirectories(path("data/createdMandala")));
  const Texture square = squareOutline();
  ASSERT_TRUE(writeFileAtomic(path("data/createdMandala/mandala_1_thumb.png"), encodePng(square)));
  ASSERT_TRUE(writeFileAtomic(path("data/createdMandala/mandala_1.png"), encodePng(square)));
  Texture lines(60, 60, TextureFormat::Alpha8);
  lines.setPixel32(30, 30, {255, 255, 255, 255});
  ASSERT_EQ(MyPagesStore::Store(lines, "first.png"), "myPages/first");
  {
    CategoryScene scene;
    World& w = scene.w;
    InitColoringpageIndex* catalogue = scene.catalogue;
    const auto frames = [&](int n) { scene.frames(n); };
    frames(30);
    ASSERT_TRUE(catalogue->thumbnailsLoaded());
    Node* myPages = w.find("CatMy pages", true);
    ASSERT_NE(myPages, nullptr);
    EXPECT_EQ(myPages->siblingIndex(), 0);
    EXPECT_EQ(w.find("CatMy Designs", true)->siblingIndex(), 1);
    Node* grid = catalogue->categoryPanels["My pages"].get()->find(
        "ClearColoringPagesScroll/viewport/ClearColoringpageLayoutGroup");
    Node* first = w.find("myPages/first", true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), grid);
    ASSERT_NE(w.find("delete:myPages/first", true), nullptr);
    EXPECT_EQ(w.find("delete:myPages/first", true)->parent(), first);

    ASSERT_EQ(MyPagesStore::Store(lines, "second.png"), "myPages/second");
    catalogue->AddMyPageToIndex("myPages/second");
    Node* second = w.find("myPages/second", true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->parent(), grid);
    EXPECT_EQ(second->siblingIndex(), 0);

    for (Node* tile : {first, second}) {
      ColoringPageThumbnail::setActiveThumbnail(tile->getComponent<ColoringPageThumbnail>());
      catalogue->RemoveMyPageFromIndex();
      frames(45);
    }
    EXPECT_EQ(w.find("CatMy pages", true), nullptr);
    EXPECT_NE(w.find("CatMy Designs", true), nullptr);
    EXPECT_TRUE(MyPagesStore::Names().empty());
    EXPECT_FALSE(fs::exists(path("data/myPages/first.png"))) << "no drawing needs it";
  }
  preferences().deleteAll();
  setDataDirectory("");
}

}  // namespace
}  // namespace cb
