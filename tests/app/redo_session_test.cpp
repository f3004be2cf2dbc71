// Redo end to end: a fill and a stroke on heart1, undone by Ctrl+Z, made again by
// Ctrl+Shift+Z, Ctrl+Y and the redo button; a new change after an undo leaves nothing to
// redo. The screenshots' pixels are compared.
#include <cstdio>
#include <string>

#include "app/app_runner.h"

namespace cb {
namespace {

// Pixels that differ between two shots within rows y0..y1 (the canvas below the bar).
int differing(const Texture& a, const Texture& b, int y0, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Color32 p = a.getPixel32(x, y), q = b.getPixel32(x, y);
      n += p.r != q.r || p.g != q.g || p.b != q.b;
    }
  return n;
}

// Pixels that differ within a square of `half` around a point (a button).
int differingAround(const Texture& a, const Texture& b, int cx, int cy, int half) {
  int n = 0;
  for (int y = cy - half; y <= cy + half; ++y)
    for (int x = cx - half; x <= cx + half; ++x) {
      const Color32 p = a.getPixel32(x, y), q = b.getPixel32(x, y);
      n += p.r != q.r || p.g != q.g || p.b != q.b;
    }
  return n;
}

TEST_F(AppRunTest, RedoByKeyAndByButtonGivesBackThePixelsOfTheChanges) {
  const std::string script = writeScript(
      "until canvas is ready\n"
      "frames 2\n"
      "shot start.png\n"
      "key f\nkey c\ntap 541 1129\n"  // the inner heart, red
      "frames 2\n"
      "shot filled.png\n"
      "key b\ndrag 150 700 930 1500 16\n"  // a stroke across the heart
      "frames 2\n"
      "shot drawn.png\n"
      "key ctrl+z\nkey ctrl+z\n"
      "frames 2\n"
      "where RedoButton\n"  // there to press now
      "shot undone.png\n"
      "key ctrl+shift+z\n"  // the fill again
      "frames 2\n"
      "shot refilled.png\n"
      "press RedoButton\n"  // and the stroke
      "frames 2\n"
      "shot redrawn.png\n"
      "key ctrl+z\nkey ctrl+y\n"
      "frames 2\n"
      "shot again.png\n"
      "key ctrl+z\n"
      "drag 150 1500 930 700 16\n"  // a new change: the undone stroke cannot come back
      "frames 2\n"
      "shot crossed.png\n"
      // A finger on the dimmed button, which takes no press (379, 1838).
      "key ctrl+shift+z\nkey ctrl+y\ntap 379 1838\n"
      "frames 2\n"
      "shot still.png\n");
  const AppResult r = app("--headless --screen 1080x1920 --page heart1 --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const char* names[] = {"start",   "filled", "drawn",   "undone", "refilled",
                         "redrawn", "again",  "crossed", "still"};
  TexturePtr s[9];
  for (int i = 0; i < 9; ++i) {
    s[i] = shot(std::string(names[i]) + ".png");
    ASSERT_TRUE(s[i]) << names[i];
  }
  const auto& [start, filled, drawn, undone, refilled, redrawn, again, crossed, still] = s;
  // The canvas between the bars.
  constexpr int y0 = 450, y1 = 1750;
  ASSERT_GT(differing(*filled, *start, y0, y1), 1000);
  ASSERT_GT(differing(*drawn, *filled, y0, y1), 1000);
  EXPECT_EQ(differing(*undone, *start, y0, y1), 0);
  EXPECT_EQ(differing(*refilled, *filled, y0, y1), 0);
  EXPECT_EQ(differing(*redrawn, *drawn, y0, y1), 0);
  EXPECT_EQ(differing(*again, *drawn, y0, y1), 0);
  EXPECT_GT(differing(*crossed, *drawn, y0, y1), 1000);
  EXPECT_EQ(differing(*still, *crossed, y0, y1), 0);

  // The redo button is dimmed exactly while there is nothing to redo.
  const std::string where = "Script: where RedoButton ";
  const size_t at = r.output.find(where);
  ASSERT_NE(at, std::string::npos) << r.output;
  int bx = 0, byFromTop = 0;
  ASSERT_EQ(std::sscanf(r.output.c_str() + at + where.size(), "%d %d", &bx, &byFromTop), 2);
  const int by = 1920 - byFromTop;
  EXPECT_GT(differingAround(*undone, *drawn, bx, by, 40), 100);
  EXPECT_GT(differingAround(*refilled, *drawn, bx, by, 40), 100);
  EXPECT_EQ(differingAround(*redrawn, *drawn, bx, by, 40), 0);
  EXPECT_EQ(differingAround(*still, *drawn, bx, by, 40), 0);
}

}  // namespace
}  // namespace cb
