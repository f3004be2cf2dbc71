// The real program, run headless with scripts.
#include "app/app_runner.h"

namespace cb {
namespace {

// Brush paint: clearly off white.
bool painted(const Texture& t, int x, int y) {
  const Color32 c = t.getPixel32(x, y);
  return c.r < 200 || c.g < 200 || c.b < 200;
}
bool white(const Texture& t, int x, int y) {
  return t.getPixel32(x, y) == Color32{255, 255, 255, 255};
}

TEST_F(AppRunTest, TapPaintsADotAtItsCoordinatesAndCtrlZTakesItBack) {
  const std::string script = writeScript(
      "# two taps, then undo the second\n"
      "frames 3\n"
      "tap 100 200\n"
      "tap 301 451\n"
      "shot both.png\n"
      "key ctrl+z\n"
      "shot one.png\n");
  const AppResult r = app("--headless --screen 480x640 --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const TexturePtr both = shot("both.png");
  ASSERT_TRUE(both) << r.output;
  ASSERT_EQ(both->width(), 480);
  ASSERT_EQ(both->height(), 640);
  // Bottom-left origin in script and texture alike: each dot is centred on the tapped pixel
  // and one brush width (1 % of the canvas height, 5 pixels here) across.
  for (auto [x, y] : {std::pair{100, 200}, std::pair{301, 451}}) {
    EXPECT_TRUE(painted(*both, x, y)) << x << "," << y;
    EXPECT_TRUE(white(*both, x + 6, y) && white(*both, x - 6, y)) << x << "," << y;
    EXPECT_TRUE(white(*both, x, y + 6) && white(*both, x, y - 6)) << x << "," << y;
  }
  EXPECT_TRUE(white(*both, 479, 639));

  const TexturePtr one = shot("one.png");
  ASSERT_TRUE(one);
  EXPECT_TRUE(painted(*one, 100, 200));
  EXPECT_TRUE(white(*one, 301, 451));
}

TEST_F(AppRunTest, TheSameScriptGivesTheSamePixels) {
  const std::string script = writeScript("drag 10 10 200 300 9\nwait 0.5\ntap 50 60\nshot a.png\n");
  ASSERT_EQ(app("--headless --screen 320x480 --script " + quoted(script)).exitCode, 0);
  fs::rename(path("a.png"), path("first.png"));
  ASSERT_EQ(app("--headless --screen 320x480 --script " + quoted(script)).exitCode, 0);
  const auto first = readFile(path("first.png")), second = readFile(path("a.png"));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, *second);
}

TEST_F(AppRunTest, ScriptErrorsStopBeforeTheFirstFrame) {
  const std::string script = writeScript("tap 1 1\nshot early.png\njump 3\nup\n");
  const AppResult r = app("--headless --script " + quoted(script));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find(script + ":3: unknown command 'jump'"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(script + ":4: finger 0 is not down"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(path("early.png")));

  const AppResult missing = app("--headless --script " + quoted(path("none.txt")));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find("cannot read the script"), std::string::npos) << missing.output;
}

TEST_F(AppRunTest, AFailingCommandStopsTheRunWithItsLine) {
  const std::string script = writeScript("frames 2\npress No Such Button\nshot late.png\n");
  const AppResult r = app("--headless --screen 200x200 --script " + quoted(script));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find(script + ":2: press: no active object named 'No Such Button'"),
            std::string::npos)
      << r.output;
  EXPECT_FALSE(fs::exists(path("late.png")));
}

TEST_F(AppRunTest, CommandLineMistakesExitWithTwo) {
  struct Case {
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"--bogus", "unknown option '--bogus'"},
      {"--headless --screen 100", "--screen expects WxH"},
      {"--headless --screen 0x100", "--screen expects WxH"},
      {"--headless --screen 100x99999", "--screen expects WxH"},
      {"--headless --dpi -3", "--dpi expects a number of 0 or more"},
      {"--headless --language Klingon", "unknown language 'Klingon'"},
      {"--headless --script", "--script needs a value"},
      {"--headless=yes", "--headless takes no value"},
  };
  for (const Case& c : cases) {
    const AppResult r = app(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
  }
  const AppResult help = app("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--script FILE"), std::string::npos);
}

TEST_F(AppRunTest, OptionsInEitherSpellingAreAccepted) {
  const std::string script = writeScript("shot s.png\n");
  const AppResult r =
      app("--headless --screen=64x32 --dpi=160 --language=dutch --script=" + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const TexturePtr s = shot("s.png");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->width(), 64);
  EXPECT_EQ(s->height(), 32);
}

}  // namespace
}  // namespace cb
