// The performance settings in the headless app: the first run measures and stores "avgFPS",
// later runs do not; the post effect is off headless unless asked for, and when it is on it
// changes the screen but never a saved drawing.
#include <filesystem>

#include "app/app_runner.h"
#include "platform/io/preferences.h"

namespace cb {
namespace {

TEST_F(AppRunTest, TheFirstRunMeasuresOnceAndStoresTheAverage) {
  const AppResult first = app("--headless --screen 540x960 --blank --script " +
                              quoted(writeScript("until avgFPS: =\nquit\n")));
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(first.output.find("MaxFPS: = "), std::string::npos);
  EXPECT_NE(first.output.find("SetPerformance: anti-aliasing off (forced)"), std::string::npos);
  {
    Preferences prefs(path("data") + "/preferences.sqlite");
    ASSERT_TRUE(prefs.hasKey("avgFPS"));
    // Fixed 1/30 s steps; each sample's carried remainder comes without its frames.
    EXPECT_GT(prefs.getFloat("avgFPS"), 24);
    EXPECT_LE(prefs.getFloat("avgFPS"), 30.01f);
  }
  const AppResult second = app("--headless --screen 540x960 --blank --script " +
                               quoted(writeScript("wait 3\nquit\n", "again.txt")));
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(second.output.find("MaxFPS: = "), std::string::npos);
  // Measuring logs no line a second (the frame-time display, F3, does while shown).
  EXPECT_EQ(first.output.find("Current FPS"), std::string::npos);
}

TEST_F(AppRunTest, ThePostEffectSmoothsTheScreenOnlyAndOnlyWhenAsked) {
  auto run = [&](const std::string& name, const std::string& option) {
    const std::string script = writeScript(
        "until canvas is ready\n"
        "tap 270 565\n"  // fills the inner heart
        "frames 2\n"
        "shot " +
            name +
            ".png\n"
            "pause on\npause off\nframes 2\n",
        name + ".txt");
    freshDataDirectory(path(name));
    return app("--headless --screen 540x960 --page heart1 --data " + quoted(path(name)) + " " +
               option + " --script " + quoted(script));
  };
  const AppResult plain = run("plain", "");
  const AppResult smoothed = run("smoothed", "--fxaa on");
  ASSERT_EQ(plain.exitCode, 0) << plain.output;
  ASSERT_EQ(smoothed.exitCode, 0) << smoothed.output;
  EXPECT_NE(smoothed.output.find("SetPerformance: anti-aliasing on (forced)"), std::string::npos);

  const TexturePtr a = shot("plain.png"), b = shot("smoothed.png");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->data(), b->data());
  // The saved drawings are the same, pixel for pixel.
  auto clean = [&](const std::string& name) -> TexturePtr {
    for (const auto& e : std::filesystem::directory_iterator(path(name)))
      if (e.path().string().ends_with("_clean.png"))
        return shot(name + "/" + e.path().filename().string());
    return nullptr;
  };
  const TexturePtr savedA = clean("plain"), savedB = clean("smoothed");
  ASSERT_TRUE(savedA && savedB);
  EXPECT_EQ(savedA->data(), savedB->data());
}

}  // namespace
}  // namespace cb
