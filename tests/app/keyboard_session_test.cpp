// A session by the keyboard alone: from the index through the page chooser to a page, its
// share popup and back, with Tab, Shift+Tab, the arrows, Enter, Space and Escape.
#include "app/app_runner.h"

namespace cb {
namespace {

// Pixels of the focus ring's blue.
int ringPixels(const Texture& t) {
  int n = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      const Color32 c = t.getPixel32(x, y);
      n += c.r == 13 && c.g == 82 && c.b == 217;
    }
  return n;
}

class KeyboardSession : public AppRunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(KeyboardSession, GoesFromTheIndexToASharePopupAndBackWithKeysAlone) {
  // A new installation, so the zoom explanation opens over the page too.
  fs::remove_all(dir / "data");
  const std::string script = writeScript(
      "until the index screen is ready\n"
      "frames 5\nshot before.png\n"
      "key tab\nuntil Focus: selectcoloringpage\n"
      "frames 2\nshot ring.png\n"
      "key return\nuntil the selectcoloringpage screen is ready\n"
      "key tab\nuntil Focus: index\n"
      "key tab\nuntil Focus: heart1\n"
      "key right\nuntil Focus: heart2\n"
      "key left\nuntil Focus: heart1\n"
      "key return\nuntil opens ZoomExplain\n"
      "until canvas is ready\nframes 10\n"
      "key tab\nuntil Focus: ZoomExplainOk\n"
      "key space\nframes 10\n"
      "key tab\nuntil Focus: index\n"
      "key tab\nkey tab\nkey tab\nuntil Focus: ShareButton\n"
      "key return\nuntil opens ShareDrawing\nframes 10\n"
      // Shift+Tab comes round to the popup's last button.
      "key shift+tab\nuntil Focus: ShareClose\n"
      "key return\nframes 10\n"
      // The bar under the popup is reachable again.
      "key tab\nuntil Focus: index\n"
      "key escape\nuntil the index screen is ready\n"
      "quit\n");
  const AppResult r =
      app(std::string("--headless --screen ") + GetParam() + " --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const char* pressed : {"Focus: presses selectcoloringpage", "Focus: presses heart1",
                              "Focus: presses ZoomExplainOk", "Focus: presses ShareClose"})
    EXPECT_NE(r.output.find(pressed), std::string::npos) << pressed << "\n" << r.output;
  // Closing the popup shared nothing.
  EXPECT_EQ(r.output.find("Intent:"), std::string::npos) << r.output;

  // The ring shows only once a key asks for it.
  const TexturePtr before = shot("before.png");
  const TexturePtr ring = shot("ring.png");
  ASSERT_TRUE(before && ring);
  EXPECT_EQ(ringPixels(*before), 0);
  EXPECT_GT(ringPixels(*ring), 200);
}

INSTANTIATE_TEST_SUITE_P(Sizes, KeyboardSession, ::testing::Values("450x800", "1280x800"),
                         [](const auto& p) {
                           std::string size = p.param;
                           size[size.find('x')] = '_';
                           return size;
                         });

}  // namespace
}  // namespace cb
