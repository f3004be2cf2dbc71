// The promotion offered as the app closes, with remote settings served from a file.
#include <algorithm>

#include "app/app_runner.h"
#include "platform/io/preferences.h"

namespace cb {
namespace {

TEST_F(AppRunTest, TheBackKeyOnTheIndexOffersThePromotionAndTheSecondEndsTheApp) {
  struct Case {
    const char* list;
    const char* opened;
    const char* end;  // the way out of the popup
  };
  for (const Case& c :
       {Case{"SpecificApp", "SpecificApp", "key escape"}, Case{"Review", "Review", "key escape"},
        Case{"SpecificApp", "SpecificApp", "press SpecificAppClose"}}) {
    SCOPED_TRACE(std::string(c.list) + ", then " + c.end);
    freshDataDirectory(dir / "data");
    fs::remove(path("after.png"));
    std::ofstream(path("remote.json"))
        << R"({"popup_at_app_close": ")" << c.list
        << R"(", "min_seconds_before_first_promoscreen": -1, "min_seconds_between_promoscreens": -1})";
    {
      Preferences prefs(path("data") + "/preferences.sqlite");
      prefs.setString("RemoteSettingsUrl", "file://" + path("remote.json"));
      ASSERT_TRUE(prefs.save());
    }
    const std::string script = writeScript(std::string("until RemoteSettings: data fetched\n"
                                                       "frames 30\nshot before.png\n"
                                                       "key escape\n"
                                                       "until PopupManager: promotion ") +
                                           c.opened + "\nframes 15\nshot promo.png\n" + c.end +
                                           "\nframes 30\nshot after.png\n");
    const AppResult r = app("--headless --screen 1080x1920 --script " + quoted(script));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The app ended before the script did.
    EXPECT_FALSE(fs::exists(path("after.png"))) << r.output;
    const TexturePtr before = shot("before.png"), promo = shot("promo.png");
    ASSERT_TRUE(before && promo);
    // The panel's white face, beside its text, over the index.
    const Color32 face = promo->getPixel32(60, 980), under = before->getPixel32(60, 980);
    EXPECT_GT(std::min({face.r, face.g, face.b}), 240);
    EXPECT_NE(under.r, face.r);
  }
}

}  // namespace
}  // namespace cb
