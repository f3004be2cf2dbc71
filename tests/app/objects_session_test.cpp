// Stamps and texts placed, changed and undone by a script at 1080 × 1920, as a person would
// with the buttons and the handles; the screenshot shows each object where it must be.
#include "app/app_runner.h"

namespace cb {
namespace {

// The colourful pixels (neither the page's black and white nor a grey) in a square around a
// point: their number and their bounding box.
struct Patch {
  int count = 0;
  int left = 0, top = 0;  // of them, in the square's left half and in its top half
  int x0 = 1 << 20, x1 = -1, y0 = 1 << 20, y1 = -1;
  int width() const { return count > 0 ? x1 - x0 + 1 : 0; }
  int height() const { return count > 0 ? y1 - y0 + 1 : 0; }
};

enum class Hue { Any, Blue, Purple };

Patch colourful(const Texture& t, int cx, int cy, int r, Hue hue = Hue::Any) {
  Patch p;
  for (int y = std::max(0, cy - r); y < std::min(t.height(), cy + r); ++y)
    for (int x = std::max(0, cx - r); x < std::min(t.width(), cx + r); ++x) {
      const Color32 c = t.getPixel32(x, y);
      const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
      if (hi - lo < 60) continue;
      if (hue == Hue::Blue && !(c.b > 150 && c.r < 120 && c.g < 120)) continue;
      if (hue == Hue::Purple && !(c.b > 150 && c.r > 100 && c.g < 150 && c.b > c.r)) continue;
      ++p.count;
      if (x < cx) ++p.left;
      if (y >= cy) ++p.top;
      p.x0 = std::min(p.x0, x);
      p.x1 = std::max(p.x1, x);
      p.y0 = std::min(p.y0, y);
      p.y1 = std::max(p.y1, y);
    }
  return p;
}

// Pixels of the square that are colourful in one picture and not in the other.
int differing(const Texture& a, const Texture& b, int cx, int cy, int r) {
  int n = 0;
  const auto lit = [](Color32 c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) >= 60;
  };
  for (int y = cy - r; y < cy + r; ++y)
    for (int x = cx - r; x < cx + r; ++x)
      if (lit(a.getPixel32(x, y)) != lit(b.getPixel32(x, y))) ++n;
  return n;
}

// Three stamps on the grid (348, 540, 732 at y 1472): the third moved by its picture, the
// heart turned a quarter with its handle, the sunflower made smaller with it, the heart deleted;
// two undos bring it back and then put it back behind the others. A text typed "Hallo 123",
// made bold and moved down; a second text in Chinese at the default place.
TEST_F(AppRunTest, StampsAndTextsArePlacedChangedAndUndoneByTheirControls) {
  const std::string script = writeScript(
      "frames 12\n"
      "press StampButton\nuntil stamp bar's scroll hint is done\n"
      "press General stamps_flowers_2\nframes 2\n"
      "press General stamps_hearts_4\nframes 2\n"
      "press General stamps_flowers_1\nframes 2\n"
      "shot placed.png\n"
      "drag 732 1472 880 560 10\nframes 2\n"
      "tap 540 1472\nframes 4\n"
      "drag 669 1343 411 1343 12\nframes 2\n"  // the heart's handle, a quarter round
      "tap 348 1472\nframes 4\n"
      "drag 477 1343 455 1365 6\nframes 2\n"  // the sunflower's handle, inwards
      "tap 700 1700\nframes 20\n"             // nothing selected
      "shot edited.png\n"
      "tap 540 1472\nframes 4\n"
      "press StampDelete\nframes 20\n"
      "shot deleted.png\n"
      "key ctrl+z\nframes 2\n"
      "key ctrl+z\nframes 20\n"
      "press TextButton\nuntil font bar's scroll hint is done\n"
      "press Comic Neue\nframes 4\n"
      "type Hallo 123\nkey return\nframes 2\n"
      "press TextBold\nframes 4\n"
      "drag 540 1280 540 800 10\nframes 2\n"
      "press TextDone\nframes 20\n"
      "press Comic Neue\nframes 4\n"
      "type 中文字\nkey return\nframes 4\n"
      "press TextDone\nframes 20\n"
      "shot objects.png\n");
  const AppResult r = app("--headless --screen 1080x1920 --page heart1 --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const TexturePtr placed = shot("placed.png"), edited = shot("edited.png"),
                   deleted = shot("deleted.png"), done = shot("objects.png");
  ASSERT_TRUE(placed && edited && deleted && done);
  // The three stamps stand on the grid's first row.
  for (const int x : {348, 540, 732})
    EXPECT_GT(colourful(*placed, x, 1472, 95).count, 10000) << x;
  EXPECT_EQ(colourful(*placed, 880, 560, 95).count, 0);

  // Moved, turned, made smaller.
  EXPECT_LT(colourful(*edited, 732, 1472, 95).count, 500);
  EXPECT_GT(colourful(*edited, 880, 560, 95).count, 8000);
  EXPECT_LT(colourful(*edited, 348, 1472, 95).count,
            colourful(*placed, 348, 1472, 95).count * 8 / 10);
  const Patch heart = colourful(*placed, 540, 1472, 110, Hue::Purple);
  const Patch turned = colourful(*edited, 540, 1472, 110, Hue::Purple);
  EXPECT_NEAR(turned.count, heart.count, heart.count / 4);                  // the same size
  EXPECT_NEAR((turned.x0 + turned.x1) / 2, (heart.x0 + heart.x1) / 2, 12);  // in its place
  EXPECT_GT(differing(*placed, *edited, 540, 1472, 110), heart.count / 3);  // turned

  // Deleted; then back, turned as it was.
  EXPECT_LT(colourful(*deleted, 540, 1472, 110, Hue::Purple).count, 200);
  EXPECT_EQ(colourful(*deleted, 880, 560, 95).count, colourful(*edited, 880, 560, 95).count);
  EXPECT_EQ(differing(*edited, *done, 540, 1472, 110), 0);
  EXPECT_EQ(differing(*edited, *done, 348, 1472, 95), 0);

  // "Hallo 123" moved down, the Chinese text at the default place, both in the text colour.
  const Patch hallo = colourful(*done, 540, 800, 200, Hue::Blue);
  EXPECT_GT(hallo.count, 2000);
  EXPECT_GT(hallo.width(), 200);
  EXPECT_GT(colourful(*done, 540, 1280, 160, Hue::Blue).count, 2000);
}

}  // namespace
}  // namespace cb
