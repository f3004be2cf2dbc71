// The mouse wheel in scripted sessions: it turns where the mouse is put, the screen's centre
// unless the script says where; it zooms the drawing and scrolls the lists as on a desktop.
#include <cmath>
#include <regex>

#include "app/app_runner.h"

namespace cb {
namespace {

// The y of every "Script: where NAME X Y" line, in window pixels from the top.
std::vector<int> whereYs(const std::string& log) {
  std::vector<int> ys;
  const std::regex line(R"(Script: where \S+ -?\d+ (-?\d+))");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator();
       ++it)
    ys.push_back(std::stoi((*it)[1]));
  return ys;
}

TEST_F(AppRunTest, TheWheelTowardsTheUserMovesThePagesUpARowEveryThreeNotches) {
  const std::string script = writeScript(
      "until index screen is ready\n"
      "press selectcoloringpage\nuntil selectcoloringpage screen is ready\n"
      "where fish\n"
      "wheel -3\nframes 10\n"  // at the screen's centre, over the tiles
      "where fish\n"
      "wheel -1 540 700\nwheel -2 540 700\nframes 10\n"
      "where fish\n"
      "wheel 3 300 1200\nframes 10\n"
      "where fish\n");
  const AppResult r = app("--headless --screen 1080x1920 --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::vector<int> y = whereYs(r.output);
  ASSERT_EQ(y.size(), 4u) << r.output;
  // A row is a tile and its gap, 212 units of the layout, 2.4 pixels each at this size.
  const double row = 212 * 2.4;
  EXPECT_NEAR(y[0] - y[1], row, 1.5);
  EXPECT_NEAR(y[1] - y[2], row, 1.5);
  EXPECT_NEAR(y[3] - y[2], row, 1.5);
}

TEST_F(AppRunTest, TheWheelZoomsTheDrawingAboutTheScreensCentreOrTheGivenPoint) {
  const std::string script = writeScript(
      "until canvas is ready\nuntil scroll demonstration done\n"
      "shot before.png\n"
      "wheel 3\nframes 2\nshot centre.png\n"
      "wheel -3\nframes 2\n"
      "wheel 3 540 960\nframes 2\nshot given.png\n"
      "wheel -3\nframes 2\n"
      "wheel 3 200 1500\nframes 2\nshot aside.png\n");
  const AppResult r = app("--headless --screen 1080x1920 --page heart1 --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const TexturePtr before = shot("before.png"), centre = shot("centre.png"),
                   given = shot("given.png"), aside = shot("aside.png");
  ASSERT_TRUE(before && centre && given && aside);
  const auto differing = [](const Texture& a, const Texture& b) {
    int n = 0;
    for (int y = 400; y < 1600; y += 8)
      for (int x = 0; x < 1080; x += 8)
        n += a.getPixel32(x, y) == b.getPixel32(x, y) ? 0 : 1;
    return n;
  };
  EXPECT_GT(differing(*before, *centre), 500);  // zoomed in
  EXPECT_EQ(differing(*centre, *given), 0);     // the centre is where the wheel turns
  EXPECT_GT(differing(*centre, *aside), 500);   // about another point, another view
}

}  // namespace
}  // namespace cb
