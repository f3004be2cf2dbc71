// The explanations and offers of the popups, end to end through scripts.
#include "app/app_runner.h"

namespace cb {
namespace {

bool white(Color32 c) {
  return c.r > 245 && c.g > 245 && c.b > 245;
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// Outside heart1's big heart, above the explanation's panel: a fill tap there paints the
// background region.
constexpr int kOutsideX = 541, kOutsideY = 1656;

TEST_F(AppRunTest, TheZoomExplanationComesOnceAnInstallationAndHoldsThePageWhileOpen) {
  // A new installation: not even the harness's answer in the store.
  fs::remove_all(dir / "data");
  fs::create_directories(dir / "data");
  const std::string tap = "tap " + std::to_string(kOutsideX) + " " + std::to_string(kOutsideY);
  const std::string first = writeScript("until opens ZoomExplain\nframes 10\n" + tap +
                                            "\nframes 2\npress ZoomExplainOk\nframes 10\n"
                                            "shot closed.png\n" +
                                            tap + "\nframes 2\nshot filled.png\n",
                                        "first.txt");
  const AppResult r1 = app("--headless --screen 1080x1920 --page heart1 --script " + quoted(first));
  ASSERT_EQ(r1.exitCode, 0) << r1.output;
  EXPECT_EQ(count(r1.output, "PopupManager: opens ZoomExplain"), 1u) << r1.output;
  const TexturePtr closed = shot("closed.png"), filled = shot("filled.png");
  ASSERT_TRUE(closed && filled);
  // The tap made while it was open reached no page; the one after it fills.
  EXPECT_TRUE(white(closed->getPixel32(kOutsideX, kOutsideY)));
  EXPECT_FALSE(white(filled->getPixel32(kOutsideX, kOutsideY)));
  EXPECT_EQ(Preferences(path("data") + "/preferences.sqlite").getInt("ZoomExplainShown"), 1);

  // The next start, and every page after it, goes straight to the page.
  const std::string second = writeScript("until canvas is ready\nframes 10\n" + tap +
                                             "\nframes 2\nshot again.png\npress index\n"
                                             "until index screen is ready\nkey escape\n",
                                         "second.txt");
  const AppResult r2 =
      app("--headless --screen 1080x1920 --page heart1 --script " + quoted(second));
  ASSERT_EQ(r2.exitCode, 0) << r2.output;
  EXPECT_EQ(count(r2.output, "opens ZoomExplain"), 0u) << r2.output;
  const TexturePtr again = shot("again.png");
  ASSERT_TRUE(again);
  EXPECT_FALSE(white(again->getPixel32(kOutsideX, kOutsideY)));
}

// A popup that is not open keeps its buttons, faded out: there is nothing to press.
TEST_F(AppRunTest, AClosedPopupsButtonsAreNotThereToPress) {
  for (const std::string name : {"ZoomExplainOk", "NotificationOk"}) {
    const std::string script =
        writeScript("until canvas is ready\nframes 10\npress " + name + "\nshot after.png\n");
    const AppResult r = app("--headless --screen 1080x1920 --blank --script " + quoted(script));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("script.txt:3: press: '" + name + "' is hidden"), std::string::npos)
        << r.output;
  }
}

TEST_F(AppRunTest, TheIndexOpensTheMysteryQuestionTheExampleVideoTheOtherAppsAndTheRating) {
  const std::string script = writeScript(
      "until index screen is ready\n"
      "press ExampleYoutubeButton\nuntil opens ExampleYoutube\nframes 10\n"
      "press ExampleYoutubeWatch\nuntil OpenUrl:\nframes 10\n"
      "press MoreAppsButton\nuntil opens OtherApps\nframes 10\n"
      "press OtherAppsClose\nframes 10\n"
      "press RateButton\nuntil opens ReviewClean\nframes 10\n"
      "press ReviewCleanClose\nframes 10\n"
      "press MysteryQuestionButton\nuntil opens MysteryQuestion\nframes 10\nshot question.png\n"
      "press MysteryQuestionStart\nuntil canvas is ready\n");
  const AppResult r = app("--headless --screen 1080x1920 --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The video opens in the browser, which closes the popup; nothing else left the app.
  EXPECT_EQ(count(r.output, "OpenUrl: "), 1u) << r.output;
  EXPECT_NE(r.output.find("OpenUrl: https://www.youtube.com/"), std::string::npos) << r.output;
  // The question mark opened the explanation, not the card under it (the colouring-pages
  // card lies at this point, under the panel's white face); its answer opened the page.
  const TexturePtr question = shot("question.png");
  ASSERT_TRUE(question);
  EXPECT_TRUE(white(question->getPixel32(70, 1300)));
  EXPECT_EQ(count(r.output, "PopupManager: opens "), 4u) << r.output;
}

}  // namespace
}  // namespace cb
