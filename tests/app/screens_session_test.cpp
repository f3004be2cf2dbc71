// The app's first screens used as a person would, by the names of their buttons.
#include "app/app_runner.h"

namespace cb {
namespace {

// The index's entry to the page chooser, on the card's face (1080 × 1920, origin bottom-left).
constexpr int kCardX = 200, kCardY = 1420;
constexpr Color32 kAccent{122, 102, 219, 255};

bool near(Color32 c, Color32 want, int tolerance = 6) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}

TEST_F(AppRunTest, TheIndexOpensThePageChooserWhoseTileOpensItsPageAndHomeComesBack) {
  const std::string direct = writeScript("frames 30\nshot direct.png\n", "direct.txt");
  ASSERT_EQ(app("--headless --screen 1080x1920 --page heart1 --script " + quoted(direct)).exitCode,
            0);
  const std::string script = writeScript(
      "until index screen is ready\n"
      "shot index.png\n"
      "press selectcoloringpage\nuntil selectcoloringpage screen is ready\n"
      "shot chooser.png\n"
      "press heart1\nuntil canvas is ready\nframes 20\n"
      "shot canvas.png\n"
      "press index\nuntil index screen is ready\n"
      "shot home.png\n");
  const AppResult r = app("--headless --screen 1080x1920 --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const TexturePtr index = shot("index.png"), chooser = shot("chooser.png"),
                   canvas = shot("canvas.png"), home = shot("home.png"),
                   heart1 = shot("direct.png");
  ASSERT_TRUE(index && chooser && canvas && home && heart1);

  EXPECT_TRUE(near(index->getPixel32(kCardX, kCardY), kAccent));
  EXPECT_FALSE(near(chooser->getPixel32(kCardX, kCardY), kAccent));
  // The page opened from its tile is the page that --page opens: its lines where they are.
  int differing = 0, lines = 0;
  for (int y = 500; y <= 1700; y += 20)
    for (int x = 20; x <= 1060; x += 20) {
      const Color32 a = canvas->getPixel32(x, y), b = heart1->getPixel32(x, y);
      differing += near(a, b, 2) ? 0 : 1;
      lines += b.r < 128 ? 1 : 0;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(lines, 20);
  // Home: the index again.
  EXPECT_TRUE(near(home->getPixel32(kCardX, kCardY), kAccent));
  EXPECT_NE(r.output.find("WindowManager Goto Active page: index"), std::string::npos);
}

}  // namespace
}  // namespace cb
