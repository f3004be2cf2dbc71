#include "shell/settings_theme.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/world.h"
#include "platform/text/scoped_language.h"

namespace cb {
namespace {

TEST(SettingsTheme, TitleFollowsTheDeviceLanguageAtFirstUseOnly) {
  const struct {
    SystemLanguage language;
    const char* title;
  } cases[] = {
      {SystemLanguage::English, "Coloring Book"},
      {SystemLanguage::Chinese, "涂色书"},
      {SystemLanguage::Dutch, "Kleurboek"},
      {SystemLanguage::French, "Livre de coloriage"},
      {SystemLanguage::German, "Malbuch"},
      {SystemLanguage::Italian, "Libro da colorare"},
      {SystemLanguage::Portuguese, "Livro de colorir"},
      {SystemLanguage::Russian, "Раскраска"},
      {SystemLanguage::Spanish, "Libro para colorear"},
      {SystemLanguage::Japanese, "ぬりえ"},
      {SystemLanguage::Swedish, "Coloring Book"},
      {SystemLanguage::Unknown, "Coloring Book"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    World w;
    w.device().language = c.language;
    const ScopedLanguage shown(c.language);
    EXPECT_EQ(SettingsTheme::AppName(), c.title);
    // The language is not read again while the app runs.
    w.device().language = SystemLanguage::Dutch;
    EXPECT_EQ(SettingsTheme::AppName(), c.title);
  }
  World w;
  SettingsTheme::setAppName("My Book");
  EXPECT_EQ(SettingsTheme::AppName(), "My Book");
}

TEST(SettingsTheme, LinksNameOurOwnStoreIdentifier) {
  const std::string id = SettingsTheme::PackageName();
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(SettingsTheme::AppHttpUrl(), id);
  // The desktop rates the app in the software centre.
  EXPECT_EQ(SettingsTheme::AppMarketUrl(), "appstream://" + id);
  EXPECT_EQ(SettingsTheme::ReviewUrl(), "appstream://" + id);
}

TEST(SettingsTheme, AnotherAppsLinkCarriesTheReferrerOnlyWhenItNamesTheApp) {
  EXPECT_EQ(SettingsTheme::storeUrl(SettingsTheme::kStoreDetailsUrl, "com.other.app"),
            "https://play.google.com/store/apps/details?id=com.other.app");
  EXPECT_EQ(SettingsTheme::storeUrl("https://example.org/apps", "com.other.app"),
            "https://example.org/apps");
  const std::string other = SettingsTheme::OtherAppUrl("com.other.app", "OtherAppsPopup");
  if (SettingsTheme::homepageUrl.empty()) {
    EXPECT_EQ(other,
              "https://play.google.com/store/apps/details?id=com.other.app"
              "&referrer=utm_source%3DOtherAppsPopup_" +
                  SettingsTheme::PackageName());
    EXPECT_EQ(SettingsTheme::PuzzleAppUrl("com.puzzle"),
              "https://play.google.com/store/apps/details?id=com.puzzle");
  } else {
    EXPECT_EQ(other, SettingsTheme::homepageUrl);
    EXPECT_EQ(SettingsTheme::PuzzleAppUrl("com.puzzle"), SettingsTheme::homepageUrl);
  }
}

// The limit is exclusive: 900 is still too small and 901 is enough. A false second argument wins
// over any height.
TEST(SettingsTheme, CategoriesNeedAScreenTallerThanASmallOne) {
  EXPECT_FALSE(SettingsTheme::UseCategories(899, true));
  EXPECT_FALSE(SettingsTheme::UseCategories(900, true));
  EXPECT_TRUE(SettingsTheme::UseCategories(901, true));
  EXPECT_FALSE(SettingsTheme::UseCategories(1920, false));
  // The theme's own switch is off.
  World w;
  // At 1920 the height alone would pass, so the false result comes from the switch.
  w.screen() = {1080, 1920, 0};
  EXPECT_FALSE(SettingsTheme::UseCategories());
}

}  // namespace
}  // namespace cb
