// A window resized while a drawing is made changes what the window shows, never the drawing:
// the same fills and stroke made through a window that changes size twice give the picture
// they give in a window of the reference size.
#include <algorithm>
#include <cmath>

#include "app/app_runner.h"

namespace cb {
namespace {

// Drawing (x, y) of the reference drawing (1080 x 1613 from y = 307) to the script's screen
// pixels of a window: the band above the bars (16 % of the height), the drawing fitted whole
// and centred.
Vec2 onScreen(int w, int h, Vec2 d) {
  const float band0 = std::round(0.16f * static_cast<float>(h));
  const float bandH = static_cast<float>(h) - band0;
  const float k = std::min(static_cast<float>(w) / 1080, bandH / 1613);
  const float x0 = std::round((static_cast<float>(w) - k * 1080) / 2);
  const float y0 = band0 + std::round((bandH - k * 1613) / 2);
  return {x0 + k * d.x, y0 + k * (d.y - 307)};
}

std::string pt(Vec2 p) {
  return std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y));
}

// heart1: inside the inner heart, inside the small heart at the top left, and a stroke across
// the white below the page.
constexpr Vec2 kInnerHeart{540, 1140}, kSmallHeart{186, 1600};
constexpr Vec2 kStrokeFrom{200, 420}, kStrokeTo{880, 420};

std::string session(const int (&sizes)[3][2]) {
  auto at = [&](int i, Vec2 d) { return pt(onScreen(sizes[i][0], sizes[i][1], d)); };
  return "until canvas is ready\nuntil scroll demonstration done\n"
         "tap " +
         at(0, kInnerHeart) + "\nframes 3\n" + "resize " + std::to_string(sizes[1][0]) + " " +
         std::to_string(sizes[1][1]) + "\nframes 3\n" + "tap " + at(1, kSmallHeart) +
         "\nframes 3\n"
         "press LineButton\nframes 3\n"
         "drag " +
         at(1, kStrokeFrom) + " " + at(1, kStrokeTo) + " 12\nframes 3\n" + "resize " +
         std::to_string(sizes[2][0]) + " " + std::to_string(sizes[2][1]) +
         "\nframes 3\nshot last.png\n"
         "press index\nuntil index screen is ready\n";
}

int channelDifference(Color32 a, Color32 b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST_F(AppRunTest, ResizingWhileDrawingChangesTheViewAndNeverTheDrawing) {
  const int resized[3][2] = {{540, 960}, {1280, 800}, {700, 1000}};
  AppResult r = app("--headless --screen 540x960 --page heart1 --script " +
                    quoted(writeScript(session(resized), "resized.txt")));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string resizedName = savedDrawingName(dir / "data");
  ASSERT_FALSE(resizedName.empty()) << r.output;
  const TexturePtr last = shot("last.png");
  ASSERT_TRUE(last);
  EXPECT_EQ(last->width(), 700);
  EXPECT_EQ(last->height(), 1000);
  const TexturePtr a = shot("data/" + resizedName + "_clean.png");
  ASSERT_TRUE(a);
  fs::remove_all(dir / "data");
  freshDataDirectory(dir / "data");

  const int fixed[3][2] = {{1080, 1920}, {1080, 1920}, {1080, 1920}};
  r = app("--headless --screen 1080x1920 --page heart1 --script " +
          quoted(writeScript(session(fixed), "fixed.txt")));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const TexturePtr b = shot("data/" + savedDrawingName(dir / "data") + "_clean.png");
  ASSERT_TRUE(b);
  ASSERT_EQ(a->width(), b->width());
  ASSERT_EQ(a->height(), b->height());

  // Both fills and the stroke are in the picture, where the drawing has them.
  for (const Texture* t : {a.get(), b.get()}) {
    for (Vec2 d : {kInnerHeart, kSmallHeart, Vec2{540, 420}}) {
      const Color32 c = t->getPixel32(static_cast<int>(d.x), static_cast<int>(d.y) - 307);
      EXPECT_LT(c.r, 80) << d.x << "," << d.y;
      EXPECT_GT(c.b, 180) << d.x << "," << d.y;
    }
  }
  // The same picture: only the stroke's edges may differ by the pointer's rounding in the
  // smaller windows (a screen pixel there is more than one pixel of the drawing).
  int differ = 0;
  for (int y = 0; y < a->height(); ++y)
    for (int x = 0; x < a->width(); ++x)
      differ += channelDifference(a->getPixel32(x, y), b->getPixel32(x, y)) > 40 ? 1 : 0;
  EXPECT_LT(differ, 6000) << "of " << a->width() * a->height() << " pixels";
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

// A finger held on a region while the window changes is cut off: no tap, so no fill; the next
// tap fills as ever.
TEST_F(AppRunTest, ATouchCutOffByAResizeIsNoTap) {
  const Vec2 inner = onScreen(540, 960, kInnerHeart);
  const std::string script = writeScript(
      "until canvas is ready\nuntil scroll demonstration done\n"
      "down " +
      pt(inner) +
      "\nframes 2\nresize 1080 1920\nframes 3\nshot cut.png\n"
      "tap " +
      pt(onScreen(1080, 1920, kSmallHeart)) + "\nframes 3\nshot tapped.png\n");
  const AppResult r = app("--headless --screen 540x960 --page heart1 --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const TexturePtr cut = shot("cut.png"), tapped = shot("tapped.png");
  ASSERT_TRUE(cut && tapped);
  // At 1080 x 1920 the drawing shows one pixel to one.
  const Color32 c = cut->getPixel32(540, 1140);
  EXPECT_GT(c.r, 200) << "the inner heart stays white";
  const Color32 t = tapped->getPixel32(186, 1600);
  EXPECT_LT(t.r, 80);
  EXPECT_GT(t.b, 180);
}

}  // namespace
}  // namespace cb
