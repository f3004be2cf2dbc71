// Drawing and filling on the canvas, end to end through scripts.
#include <array>

#include "app/app_runner.h"

namespace cb {
namespace {

bool near(Color32 c, Color32 want, int tolerance = 40) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}
bool white(Color32 c) {
  return c.r > 245 && c.g > 245 && c.b > 245;
}

// Painted pixels in a horizontal band of the picture.
int paintedIn(const Texture& t, int y0, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = 0; x < t.width(); ++x)
      n += !white(t.getPixel32(x, y));
  return n;
}

constexpr Color32 kBlue{0, 0, 255, 255};

TEST_F(AppRunTest, EveryBrushARainbowADotTheEraserAndItsUndo) {
  const std::string script = writeScript(
      "frames 3\n"
      "key +\nkey +\nkey +\nkey +\nkey +\n"
      "key 1\ndrag 60 1700 1000 1760 20\n"
      "key 2\ndrag 60 1550 1000 1610 20\n"
      "key 3\ndrag 60 1400 1000 1460 20\n"
      "key 4\ndrag 60 1250 1000 1310 20\n"
      "key 5\ndrag 60 1100 1000 1160 20\n"
      "key 6\ndrag 60 950 1000 1010 20\n"
      "key 7\ndrag 60 800 1000 860 20\n"
      "key 8\ndrag 60 650 1000 710 20\n"
      "key r\ndrag 60 500 1000 560 20\n"
      "key c\nkey 1\ntap 540 420\n"
      "key e\n"
      "drag 300 1800 400 1200 12\n"
      "drag 700 1800 800 1200 12\n"
      "key ctrl+z\n"
      "frames 2\n"
      "shot strokes.png\n");
  const AppResult r = app("--headless --screen 1080x1920 --blank --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const TexturePtr shot = this->shot("strokes.png");
  ASSERT_TRUE(shot);

  // The thick line is solid blue, cut where the first eraser line crossed it; the second
  // eraser line was undone.
  EXPECT_TRUE(near(shot->getPixel32(150, 1706), kBlue)) << "thick line";
  EXPECT_TRUE(white(shot->getPixel32(314, 1716))) << "under the eraser";
  EXPECT_TRUE(near(shot->getPixel32(710, 1742), kBlue)) << "the undone eraser line";
  // Every brush left paint in its band.
  for (int band = 0; band < 9; ++band) {
    const int y = 1700 - band * 150;
    EXPECT_GT(paintedIn(*shot, y - 5, y + 65), 400) << "band " << band;
  }
  // The rainbow stroke goes through several hues.
  int reds = 0, greens = 0, blues = 0;
  for (int y = 490; y <= 575; ++y)
    for (int x = 0; x < 1080; ++x) {
      const Color32 c = shot->getPixel32(x, y);
      reds += c.r > 200 && c.g < 80 && c.b < 80;
      greens += c.g > 200 && c.r < 80 && c.b < 80;
      blues += c.b > 200 && c.r < 80 && c.g < 80;
    }
  EXPECT_GT(reds, 20);
  EXPECT_GT(greens, 20);
  EXPECT_GT(blues, 20);
  // The dot, in the second colour of the palette.
  EXPECT_TRUE(near(shot->getPixel32(540, 420), {232, 48, 48, 255})) << "the dot";
  EXPECT_TRUE(white(shot->getPixel32(540, 460)));
}

// Painted rows across a horizontal stroke at column x, near row y.
int paintedRows(const Texture& t, int x, int y) {
  int n = 0;
  for (int r = y - 80; r <= y + 80; ++r)
    n += !white(t.getPixel32(x, r));
  return n;
}

TEST_F(AppRunTest, TheSizeButtonsGoFromAFineLineToABroadOne) {
  const std::string script = writeScript(
      "until canvas is ready\nframes 10\n"
      "press BrushStylesButton\nframes 8\n"
      "press Brush_ThickLine\npress Size1\nframes 8\n"
      "tap 540 700\nframes 8\n"  // beside the raised panel: only lowers it
      "drag 100 1500 900 1500 20\nframes 1\n"
      "press BrushStylesButton\nframes 8\n"
      "press Size5\nframes 8\n"
      "tap 540 700\nframes 8\n"
      "drag 100 1100 900 1100 20\nframes 2\n"
      "shot sizes.png\n");
  const AppResult r = app("--headless --screen 1080x1920 --blank --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const TexturePtr shot = this->shot("sizes.png");
  ASSERT_TRUE(shot);
  // 25 % and 600 % of a brush 1 % of the drawing high; the thick line paints 0.88 of its width.
  const int fine = paintedRows(*shot, 500, 1500), broad = paintedRows(*shot, 500, 1100);
  EXPECT_GE(fine, 2);
  EXPECT_LE(fine, 6);
  EXPECT_GE(broad, 70);
  EXPECT_LE(broad, 100);
}

TEST_F(AppRunTest, Heart1FillsThreeRegionsRecoloursOneAndUndoes) {
  const std::string script = writeScript(
      "frames 12\n"            // the page is placed and scanned
      "key c\ntap 541 1129\n"  // the inner heart, red
      "key c\ntap 284 1129\n"  // the band around it, orange
      "key c\ntap 145 1300\n"  // the outer band, yellow
      "key c\ntap 541 1129\n"  // the inner heart again: green
      "key ctrl+z\n"           // and back to red
      "frames 2\n"
      "shot heart1.png\n");
  const AppResult r = app("--headless --screen 1080x1920 --page heart1 --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const TexturePtr shot = this->shot("heart1.png");
  ASSERT_TRUE(shot);
  const Color32 red{232, 48, 48, 255}, orange{255, 153, 0, 255}, yellow{255, 219, 26, 255};
  struct Probe {
    int x, y;
    Color32 want;
  };
  // Along the row of the taps: yellow, orange, red, orange, yellow between black lines.
  for (const Probe& p :
       {Probe{541, 1129, red}, Probe{440, 1129, red}, Probe{350, 1129, orange},
        Probe{730, 1129, orange}, Probe{200, 1129, yellow}, Probe{860, 1129, yellow},
        Probe{145, 1300, yellow}, Probe{282, 1129, {0, 0, 0, 255}}}) {
    EXPECT_TRUE(near(shot->getPixel32(p.x, p.y), p.want, 12)) << p.x << "," << p.y;
  }
  EXPECT_TRUE(white(shot->getPixel32(541, 1656))) << "outside the big heart";
  EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
}

// Keys wait while a popup asks for an answer: an undo under the share popup undoes nothing.
TEST_F(AppRunTest, ShortcutsWaitWhileAPopupIsOpen) {
  const std::string script = writeScript(
      "until canvas is ready\n"
      "key c\ntap 541 1129\n"  // the inner heart, red
      "press ShareButton\n"
      "until opens ShareDrawing\n"
      "key ctrl+z\nkey e\n"
      "press ShareClose\n"
      "frames 10\n"
      "shot kept.png\n");
  const AppResult r = app("--headless --screen 1080x1920 --page heart1 --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const TexturePtr shot = this->shot("kept.png");
  ASSERT_TRUE(shot);
  EXPECT_TRUE(near(shot->getPixel32(541, 1129), {232, 48, 48, 255}, 12));
  EXPECT_EQ(r.output.find("Eraser"), std::string::npos) << "the eraser was chosen under the popup";
}

TEST_F(AppRunTest, OwnLineArtFillsAndAnUnreadableFileOpensABlankPage) {
  Texture art = squareOutline();
  const auto png = encodePng(art);
  ASSERT_TRUE(writeFileAtomic(path("square.png"), png));
  const std::string script = writeScript("frames 12\nkey c\ntap 270 580\nframes 2\nshot own.png\n");
  // On 540 × 960 the canvas is 540 × 806 from y = 154; the page is scaled to 0.9 of its width.
  const AppResult r = app("--headless --screen 540x960 --page " + quoted(path("square.png")) +
                          " --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const TexturePtr shot = this->shot("own.png");
  ASSERT_TRUE(shot);
  EXPECT_TRUE(near(shot->getPixel32(270, 580), {232, 48, 48, 255}, 12)) << "inside the square";
  EXPECT_TRUE(white(shot->getPixel32(30, 580))) << "outside it";

  ASSERT_TRUE(writeFileAtomic(path("broken.png"), std::string_view("not a picture")));
  const std::string draw =
      writeScript("frames 4\ntap 270 580\nframes 2\nshot blank.png\n", "b.txt");
  const AppResult b = app("--headless --screen 540x960 --page " + quoted(path("broken.png")) +
                          " --script " + quoted(draw));
  ASSERT_EQ(b.exitCode, 0) << b.output;
  EXPECT_NE(b.output.find("Cannot open the page"), std::string::npos) << b.output;
  const TexturePtr blank = this->shot("blank.png");
  ASSERT_TRUE(blank);
  EXPECT_FALSE(white(blank->getPixel32(270, 580))) << "the brush draws on the blank page";
}

TEST_F(AppRunTest, TheWidgetGalleryShowsAndTakesAPress) {
  const std::string script = writeScript(
      "frames 20\n"
      "press ColourButton\n"
      "frames 3\n"
      "shot widgets.png\n");
  const AppResult r = app("--headless --widgets --screen 1080x1920 --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const TexturePtr shot = this->shot("widgets.png");
  ASSERT_TRUE(shot);
  EXPECT_TRUE(near(shot->getPixel32(60, 1630), {122, 102, 219, 255}, 12)) << "the app bar";
  EXPECT_TRUE(near(shot->getPixel32(20, 20), {250, 245, 237, 255}, 12)) << "the background";
}

}  // namespace
}  // namespace cb
