// A person's first minute, in one run: the index, the page chooser, heart1 filled in two places
// and a stroke drawn, home (the drawing is saved), the gallery with that drawing first, its tile
// opening it again with its colours, and the back key twice: home, then out of the app.
#include "app/app_runner.h"

namespace cb {
namespace {

// Pixels of a colour family in a square around a point (the shot's origin is bottom-left, as
// the taps').
template <class Test>
int pixelsAround(const Texture& t, int cx, int cy, int r, Test test) {
  int n = 0;
  for (int y = cy - r; y < cy + r; ++y)
    for (int x = cx - r; x < cx + r; ++x)
      if (test(t.getPixel32(x, y))) ++n;
  return n;
}
bool isRed(Color32 c) {
  return c.r > 180 && c.g < 90 && c.b < 90;
}
bool isYellow(Color32 c) {
  return c.r > 200 && c.g > 170 && c.b < 90;
}
bool isGreen(Color32 c) {
  return c.g > 120 && c.r < 120 && c.b < 120;
}

TEST_F(AppRunTest, TheFirstMinuteColoursAPageFindsItInTheGalleryAndLeavesByTheBackKey) {
  const std::string script = writeScript(
      "until index screen is ready\n"
      "shot index.png\n"
      "press selectcoloringpage\n"
      "until selectcoloringpage screen is ready\n"
      "press heart1\n"
      "until canvas is ready\n"
      "until scroll demonstration done\n"  // the pencils stand still after it
      "press Pencil_Red\n"                 // the page opens with the fill tool
      "tap 541 1130\n"                     // the inner heart
      "press Pencil_Yellow\n"
      "tap 185 1610\n"  // the small heart at the top left
      "press LineButton\npress Pencil_Green\n"
      "drag 400 470 700 470 10\n"  // a stroke in the white below the big heart
      "frames 2\n"
      "shot coloured.png\n"
      "press index\n"
      "until index screen is ready\n"
      "press selectsaveddrawingpage\n"
      "until selectsaveddrawingpage screen is ready\n"
      "shot gallery.png\n"
      "press heart1*\n"  // the gallery's tile: its name is the page's and the time's
      "until canvas is ready\n"
      "frames 2\n"
      "shot reopened.png\n"
      "key escape\n"
      "until index screen is ready\n"
      "key escape\n"
      "frames 30\n"
      "shot never.png\n");
  const AppResult run = app("--headless --screen 1080x1920 --script " + quoted(script));
  ASSERT_EQ(run.exitCode, 0) << run.output;

  // Home saved the drawing: both its pictures and its records are in the data folder.
  std::string name;
  for (const auto& e : fs::directory_iterator(dir / "data")) {
    const std::string f = e.path().filename().string();
    if (f.ends_with("_total.jpg")) name = f.substr(0, f.size() - 10);
  }
  ASSERT_TRUE(name.starts_with("heart1")) << run.output;
  for (const char* suffix : {"_clean.png", "_total.jpg", ".xml", "_text.xml"})
    EXPECT_TRUE(fs::exists(dir / "data" / (name + suffix))) << name + suffix;

  const TexturePtr index = shot("index.png");
  ASSERT_TRUE(index);
  EXPECT_EQ(index->width(), 1080);
  // The gallery's first tile, top left, is that drawing with its red heart.
  const TexturePtr gallery = shot("gallery.png");
  ASSERT_TRUE(gallery);
  EXPECT_GT(pixelsAround(*gallery, 282, 1475, 60, isRed), 100);

  // Reopened from its tile, the canvas shows what was coloured.
  const TexturePtr coloured = shot("coloured.png"), reopened = shot("reopened.png");
  ASSERT_TRUE(coloured && reopened);
  for (const Texture* t : {coloured.get(), reopened.get()}) {
    EXPECT_GT(pixelsAround(*t, 541, 1130, 40, isRed), 3000);
    EXPECT_GT(pixelsAround(*t, 185, 1610, 12, isYellow), 300);
    EXPECT_GT(pixelsAround(*t, 550, 470, 20, isGreen), 100);
  }
  // The second back key on the index ended the run before the script did.
  EXPECT_FALSE(fs::exists(dir / "never.png"));
  EXPECT_NE(run.output.find("SaveLoad: Start Saving from OnScreenChange"), std::string::npos);
}

}  // namespace
}  // namespace cb
