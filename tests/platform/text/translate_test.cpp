#include "platform/text/translate.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/text/scoped_language.h"

namespace cb {
namespace {

TEST(Translate, TheDesktopsLanguagesAreReadAsGettextReadsThem) {
  using Env = std::map<std::string, std::string>;
  const struct {
    Env env;
    std::vector<std::string> wanted;
  } cases[] = {
      {{}, {}},
      {{{"LANG", "nl_NL.UTF-8"}}, {"nl_NL.UTF-8"}},
      {{{"LANG", "nl_NL.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, {"de_DE.UTF-8"}},
      {{{"LC_MESSAGES", "de_DE.UTF-8"}, {"LC_ALL", "fr_FR.UTF-8"}}, {"fr_FR.UTF-8"}},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ru:de"}}, {"ru", "de"}},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ":uk::"}}, {"uk"}},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ""}}, {"en_US.UTF-8"}},
      // Under C or POSIX gettext ignores LANGUAGE.
      {{{"LC_ALL", "C"}, {"LANGUAGE", "ru"}}, {}},
      {{{"LANG", "POSIX"}, {"LANGUAGE", "ru"}}, {}},
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "ja"}}, {"ja"}},
  };
  for (const auto& c : cases) {
    const auto env = [&](const char* name) -> const char* {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(desktopLanguages(env), c.wanted) << c.env.size();
  }
}

TEST(Translate, TheFirstWantedLanguageWithTextsWins) {
  const struct {
    std::vector<std::string> wanted;
    SystemLanguage language;
  } cases[] = {
      {{}, SystemLanguage::English},
      {{"ru_RU.UTF-8"}, SystemLanguage::Russian},
      {{"pt_BR.UTF-8@latin"}, SystemLanguage::Portuguese},
      {{"zh_TW"}, SystemLanguage::Chinese},
      {{"sv", "pl"}, SystemLanguage::Polish},
      {{"en_GB", "ru"}, SystemLanguage::English},
      {{"sv"}, SystemLanguage::Swedish},  // without texts: English words, the Swedish choice
      {{"xx"}, SystemLanguage::English},
  };
  for (const auto& c : cases)
    EXPECT_EQ(chooseLanguage(c.wanted), c.language) << (c.wanted.empty() ? "" : c.wanted[0]);
}

TEST(Translate, PlaceholdersTakeTheirValuesInAnyOrder) {
  EXPECT_EQ(fill("Your picture is saved in {0} as {1}", {"~/Pictures", "a.png"}),
            "Your picture is saved in ~/Pictures as a.png");
  EXPECT_EQ(fill("{1} — {0}", {"a", "b"}), "b — a");
  EXPECT_EQ(fill("{{0}} {0} {2} {x} {", {"v"}), "{0} v {2} {x} {");
}

TEST(Translate, TextsComeFromTheCatalogueOfTheChosenLanguageOnly) {
  EXPECT_STREQ(tr("Pick a page"), "Pick a page");
  {
    const ScopedLanguage russian(SystemLanguage::Russian);
    EXPECT_STRNE(tr("Pick a page"), "Pick a page");
    EXPECT_STREQ(tr("a text no catalogue has"), "a text no catalogue has");
    EXPECT_STREQ(tr(""), "");
    const std::string ru = tr("Pick a page");
    {
      const ScopedLanguage german(SystemLanguage::German);
      EXPECT_STRNE(tr("Pick a page"), ru.c_str());
    }
  }
  EXPECT_STREQ(tr("Pick a page"), "Pick a page");
  // A language without a catalogue shows the English texts.
  const ScopedLanguage swedish(SystemLanguage::Swedish);
  EXPECT_STREQ(tr("Pick a page"), "Pick a page");
  EXPECT_EQ(shownLanguage(), SystemLanguage::Swedish);
}

TEST(Translate, TheCataloguesAreFoundNextToTheResourcesOrInstalled) {
  const std::string dir = CB_TEST_LOCALE_DIR;
  const std::string parent = dir.substr(0, dir.rfind('/'));
  EXPECT_EQ(findLocaleDirectory(parent + "/assets"), dir);
  EXPECT_EQ(findLocaleDirectory("/nonexistent/share/coloring-book/assets"), "");
}

}  // namespace
}  // namespace cb
