// Gap closing through the fill tool's extend bar, end to end: a region whose outline has a small
// break floods its neighbour until Gap8 is chosen; the choice is kept for the next run.
#include "app/app_runner.h"

namespace cb {
namespace {

bool red(Color32 c) {
  return c.r > 200 && c.g < 90 && c.b < 90;
}
bool white(Color32 c) {
  return c.r > 245 && c.g > 245 && c.b > 245;
}

TEST_F(AppRunTest, Gap8KeepsABrokenRegionFromFloodingItsNeighbourAndIsRemembered) {
  // A square of dark lines split by a wall with a break of two pixels in its middle.
  Texture art = squareOutline();
  for (int i = 40; i < 160; ++i)
    for (int k = 0; k < 6; ++k)
      if (i < 99 || i > 100) art.setPixel32(97 + k, i, {0, 0, 0, 255});
  ASSERT_TRUE(writeFileAtomic(path("broken.png"), encodePng(art)));
  // On 540 × 960 the page is 486 wide, centred on (270, 557): the left half's middle is at
  // (197, 557), the right half's at (343, 557); (258, 606) is 5 px left of the wall.
  const std::string script = writeScript(
      "until canvas is ready\n"
      "key c\n"  // red
      "tap 197 557\nframes 2\nshot leak.png\n"
      "key ctrl+z\nframes 2\n"
      // The fill tool is on: a press raises its gap sizes, in 0.25 s of headless time (a
      // lowered bar's toggle could not be pressed); a tap on the canvas lowers them again and
      // fills nothing, the next one fills.
      "press FillButton\nframes 10\n"
      "press Gap8\nframes 2\n"
      "tap 343 557\nframes 10\n"
      "tap 197 557\nframes 10\nshot sealed.png\n");
  const std::string page = " --page " + quoted(path("broken.png"));
  const AppResult r = app("--headless --screen 540x960" + page + " --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("FillDrawer: gap size 8"), std::string::npos) << r.output;
  const TexturePtr leak = shot("leak.png"), sealed = shot("sealed.png");
  ASSERT_TRUE(leak && sealed);
  EXPECT_TRUE(red(leak->getPixel32(197, 557)));
  EXPECT_TRUE(red(leak->getPixel32(343, 557))) << "the plain fill runs through the break";
  EXPECT_TRUE(red(sealed->getPixel32(197, 557)));
  EXPECT_TRUE(red(sealed->getPixel32(258, 606))) << "up to the wall";
  EXPECT_TRUE(white(sealed->getPixel32(343, 557))) << "the neighbour stays white";

  // The next run fills with gaps closed from the first tap.
  const std::string again = writeScript(
      "until canvas is ready\nkey c\ntap 343 557\nframes 2\nshot again.png\n", "again.txt");
  const AppResult a = app("--headless --screen 540x960" + page + " --script " + quoted(again));
  ASSERT_EQ(a.exitCode, 0) << a.output;
  // Its regions were worked out with the page's scan, before the tap.
  const size_t worked = a.output.find("regions with gaps up to 8 closed");
  EXPECT_LT(worked, a.output.find("Totale tijd scan")) << a.output;
  const TexturePtr next = shot("again.png");
  ASSERT_TRUE(next);
  EXPECT_TRUE(red(next->getPixel32(343, 557)));
  EXPECT_TRUE(white(next->getPixel32(197, 557)));
}

}  // namespace
}  // namespace cb
