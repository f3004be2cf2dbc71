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

}  // namespace
}  // namespace cb
