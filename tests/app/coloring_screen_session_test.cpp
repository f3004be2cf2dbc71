// The colouring screen used the way a person would, by the names of its buttons.
#include "app/app_runner.h"

namespace cb {
namespace {

bool near(Color32 c, Color32 want, int tolerance = 12) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}
bool white(Color32 c) {
  return c.r > 245 && c.g > 245 && c.b > 245;
}

constexpr Color32 kRed{232, 48, 48, 255};
// Screen pixels (origin bottom-left) at 1080 × 1920 on "heart1".
constexpr int kInnerHeartX = 541, kInnerHeartY = 1129;  // the inner heart
constexpr int kBandX = 300, kBandY = 1129;              // the band around it
constexpr int kOuterX = 160, kOuterY = 1300;            // the outer band
constexpr int kFirstPencilX = 80, kFirstPencilY = 110;  // the strip's first pencil

TEST_F(AppRunTest, APencilAStrokeFillsThePickerATintAndAnUndo) {
  const std::string script = writeScript(
      "frames 12\n"
      "wait 3\n"  // the strip's scroll demonstration ends
      "press Pencil_Red\n"
      "press LineButton\nframes 2\n"
      "drag 100 1750 400 1750 10\n"  // a red stroke above the page
      "frames 1\n"                   // a frame without a finger ends the stroke
      "press FillButton\nframes 2\n"
      "tap 541 1129\n"  // the inner heart, red
      "press ColorPickerButton\nframes 8\n"
      "press PickerSquare\n"
      "press PickerOk\nframes 8\n"
      "tap 284 1129\n"  // the band, in the picked colour
      "frames 10\n"
      "shot picked.png\n"
      "press TintsButton\nframes 10\n"
      "press Tint2\nframes 10\n"
      "tap 145 1300\n"  // the outer band, in a light tint of red
      "frames 10\n"
      "shot tinted.png\n"
      "key ctrl+z\nframes 10\n"
      "shot undone.png\n");
  const AppResult r = app("--headless --screen 1080x1920 --page heart1 --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const TexturePtr picked = shot("picked.png"), tinted = shot("tinted.png"),
                   undone = shot("undone.png");
  ASSERT_TRUE(picked && tinted && undone);

  // The default glow brush lightens the middle of its stroke.
  EXPECT_TRUE(near(picked->getPixel32(250, 1750), kRed, 80)) << "the stroke";
  EXPECT_TRUE(near(picked->getPixel32(kInnerHeartX, kInnerHeartY), kRed)) << "the red fill";
  const Color32 chosen = picked->getPixel32(kBandX, kBandY);
  EXPECT_FALSE(white(chosen));
  EXPECT_FALSE(near(chosen, kRed));
  // The chosen colour stands first in the strip.
  EXPECT_TRUE(near(picked->getPixel32(kFirstPencilX, kFirstPencilY), chosen, 2));

  // Tint 2 of the red pencil: white blended towards it by 0.93 × 0.44.
  const Color32 tint = tinted->getPixel32(kOuterX, kOuterY);
  EXPECT_TRUE(near(tint, {246, 170, 170, 255}, 3));
  EXPECT_TRUE(near(tinted->getPixel32(kFirstPencilX, kFirstPencilY), tint, 2));
  // Undo takes only the tint's fill back.
  EXPECT_TRUE(white(undone->getPixel32(kOuterX, kOuterY)));
  EXPECT_TRUE(near(undone->getPixel32(kBandX, kBandY), chosen, 2));
  EXPECT_TRUE(near(undone->getPixel32(kInnerHeartX, kInnerHeartY), kRed));
}

// The brush styles raised over a blank page: their panel takes every touch on it, and a tap
// beside it only lowers it. Screen pixels at 1080 × 1920.
TEST_F(AppRunTest, TheBrushStylesPanelTakesItsTouchesAndATapBesideItOnlyLowersIt) {
  const std::string script = writeScript(
      "until canvas is ready\n"
      "press BrushStylesButton\nframes 12\n"
      "tap 1035 405\nframes 4\n"              // beside the sizes, on the panel
      "drag 40 470 1035 470 10\nframes 4\n"   // along it, between its rows
      "drag 40 405 40 900 10\nframes 4\n"     // from it onto the canvas
      "where Size1\n"                         // still raised
      "press BrushStylesButton\nframes 12\n"  // lowered
      "shot under.png\n"
      "press BrushStylesButton\nframes 12\n"
      "tap 540 1200\nframes 12\n"  // beside it: lowered, nothing painted
      "shot beside.png\n"
      "tap 540 1000\nframes 4\n"  // and the next tap paints
      "shot painted.png\n");
  const AppResult r = app("--headless --screen 1080x1920 --blank --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const TexturePtr under = shot("under.png"), beside = shot("beside.png"),
                   painted = shot("painted.png");
  ASSERT_TRUE(under && beside && painted);
  for (const auto& [x, y] : {std::pair{1035, 405}, {40, 405}, {540, 470}, {40, 700}, {40, 900}})
    EXPECT_TRUE(white(under->getPixel32(x, y))) << x << " " << y;
  EXPECT_TRUE(white(beside->getPixel32(540, 1200)));
  EXPECT_TRUE(white(beside->getPixel32(936, 405))) << "the largest size's dot is down";
  EXPECT_FALSE(white(painted->getPixel32(540, 1000)));
}

// Zoomed in, a text lies under the function bar: the bar's buttons stay on top, to the eye
// and to the finger.
TEST_F(AppRunTest, TheFunctionBarStaysAboveATextZoomedUnderIt) {
  const std::string script = writeScript(
      "until canvas is ready\n"
      "press TextButton\n"
      "until font bar's scroll hint is done\n"
      "drag 185 70 540 1700 10\nframes 4\n"    // a new text from the font bar
      "pinch 540 1400 200 500 10\nframes 4\n"  // 2.5 ×, the text moved up under the bar
      "shot zoomed.png\n"
      "press UndoButton\nframes 4\n"  // reached over the text: the text goes
      "shot undone.png\n");
  const AppResult r = app("--headless --screen 1080x1920 --blank --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const TexturePtr zoomed = shot("zoomed.png"), undone = shot("undone.png");
  ASSERT_TRUE(zoomed && undone);
  // The text's strokes cross the bar's band, and none shows on the home button's face (a
  // circle about (82, 1834)).
  int blue = 0;
  for (int x = 0; x < 1080; ++x)
    blue += near(zoomed->getPixel32(x, 1740), {0, 0, 255, 255}, 40) ? 1 : 0;
  EXPECT_GT(blue, 20) << "no text under the bar";
  for (int y = 1784; y <= 1884; ++y)
    for (int x = 32; x <= 132; ++x)
      if ((x - 82) * (x - 82) + (y - 1834) * (y - 1834) < 50 * 50) {
        ASSERT_EQ(zoomed->getPixel32(x, y), undone->getPixel32(x, y)) << x << " " << y;
      }
}

}  // namespace
}  // namespace cb
