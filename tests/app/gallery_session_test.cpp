// A person's first minute: the index, the page chooser, heart1 coloured, home (the drawing is
// saved), the gallery with its tile first, and the tile opening the drawing again; then the
// drawing deleted from the gallery, after its confirmation.
#include "app/app_runner.h"

namespace cb {
namespace {

// Pixels near red in a square around a point.
int redPixels(const Texture& t, int cx, int cy, int r) {
  int n = 0;
  for (int y = cy - r; y < cy + r; ++y)
    for (int x = cx - r; x < cx + r; ++x) {
      const Color32 c = t.getPixel32(x, y);
      if (c.r > 180 && c.g < 90 && c.b < 90) ++n;
    }
  return n;
}

TEST_F(AppRunTest, ADrawingLeftForTheIndexIsFirstInTheGalleryAndItsTileReopensIt) {
  const std::string first = writeScript(
      "frames 20\n"
      "press selectcoloringpage\nframes 20\n"
      "press heart1\nframes 30\n"
      "press Pencil_Red\nframes 2\n"                // the page opens with the fill tool
      "tap 541 1130\nframes 10\n"                   // the inner heart
      "press index\nuntil index screen is ready\n"  // home: the drawing is saved
      "press selectsaveddrawingpage\nframes 20\n"
      "shot gallery.png\n",
      "first.txt");
  const AppResult made = app("--headless --screen 1080x1920 --script " + quoted(first));
  ASSERT_EQ(made.exitCode, 0) << made.output;
  std::string name;
  for (const auto& e : fs::directory_iterator(dir / "data")) {
    const std::string f = e.path().filename().string();
    if (f.ends_with("_total.jpg")) name = f.substr(0, f.size() - 10);
  }
  ASSERT_TRUE(name.starts_with("heart1")) << made.output;
  const TexturePtr gallery = shot("gallery.png");
  ASSERT_TRUE(gallery);
  // The first tile, top left, shows the red inner heart.
  EXPECT_GT(redPixels(*gallery, 282, 1475, 60), 100);

  const std::string second =
      writeScript("until index screen is ready\npress selectsaveddrawingpage\nframes 20\npress " +
                      name + "\nframes 40\nshot reopened.png\n",
                  "second.txt");
  const AppResult reopened = app("--headless --screen 1080x1920 --script " + quoted(second));
  ASSERT_EQ(reopened.exitCode, 0) << reopened.output;
  const TexturePtr canvas = shot("reopened.png");
  ASSERT_TRUE(canvas);
  EXPECT_GT(redPixels(*canvas, 541, 1130, 40), 3000);

  // Kept at first, deleted at the second confirmation: the last drawing gone, the gallery
  // leaves for the index, whose gallery tab no longer opens it.
  const std::string third = writeScript(
      "frames 20\npress selectsaveddrawingpage\nframes 5\n"
      "press delete:" +
          name +
          "\nframes 10\nshot asked.png\npress DeleteDrawingNo\nframes 10\n"
          "press delete:" +
          name +
          "\nframes 10\npress DeleteDrawingYes\nframes 10\n"
          // A finger on the dimmed gallery tab (729, 137), which takes no press now.
          "tap 729 137\nframes 10\nshot after.png\n",
      "third.txt");
  const AppResult deleted = app("--headless --screen 1080x1920 --script " + quoted(third));
  ASSERT_EQ(deleted.exitCode, 0) << deleted.output;
  EXPECT_EQ(deleted.output.find("DeleteSavedDrawingFromGallery"),
            deleted.output.rfind("DeleteSavedDrawingFromGallery"));
  for (const auto& e : fs::directory_iterator(dir / "data"))
    EXPECT_FALSE(e.path().filename().string().starts_with(name)) << e.path();
  const size_t lastSwitch = deleted.output.rfind("Goto Active page: ");
  ASSERT_NE(lastSwitch, std::string::npos);
  EXPECT_EQ(deleted.output.substr(lastSwitch, 23), "Goto Active page: index");
  // The question dims the gallery behind it.
  const TexturePtr asked = shot("asked.png");
  ASSERT_TRUE(asked);
  EXPECT_LT(asked->getPixel32(540, 200).r, 200);
}

}  // namespace
}  // namespace cb
