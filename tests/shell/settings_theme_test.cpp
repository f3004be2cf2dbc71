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
  EXPECT_TRUE(SettingsTheme::AppMarketUrl().ends_with("details?id=" + id));
  EXPECT_EQ(SettingsTheme::appDetailsUrl("com.other.app"),
            "https://play.google.com/store/apps/details?id=com.other.app");
}

TEST(SettingsTheme, CategoriesNeedAScreenTallerThanASmallOne) {
  EXPECT_FALSE(SettingsTheme::UseCategories(899, true));
  EXPECT_FALSE(SettingsTheme::UseCategories(900, true));
  EXPECT_TRUE(SettingsTheme::UseCategories(901, true));
  EXPECT_FALSE(SettingsTheme::UseCategories(1920, false));
  // The theme's own switch is off.
  World w;
  w.screen() = {1080, 1920, 0};
  EXPECT_FALSE(SettingsTheme::UseCategories());
}

}  // namespace
}  // namespace cb
