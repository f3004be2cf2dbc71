// Every text of every language shows in every face the app's labels use: what a face lacks
// (Chinese, Cyrillic) comes from an installed font that has it, never as boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/text/fonts.h"
#include "platform/text/scoped_language.h"
#include "platform/ui/label.h"
#include "services/companion_apps.h"
#include "shell/settings_locale.h"

namespace cb {
namespace {

// The texts SettingsLocale writes or hands out for the device language.
std::vector<std::string> textsOf(SystemLanguage language) {
  World w;
  w.device().language = language;
  const ScopedLanguage shown(language);
  auto* locale = w.createNode("SettingsLocale")->addComponent<SettingsLocale>();
  std::vector<Label*> labels;
  for (Ref<Label>* slot :
       {&locale->AskRateText, &locale->LoadingText, &locale->SavingText, &locale->UpdateText,
        &locale->AskFacebookText, &locale->PuzzleTitleText, &locale->PuzzleQuestionText}) {
    Label* l = w.createNode("text")->addComponent<Label>();
    *slot = l->ref<Label>();
    labels.push_back(l);
  }
  w.stepFixed();
  std::vector<std::string> out = {SettingsLocale::ShareMessage(), SettingsLocale::PushText1(),
                                  SettingsLocale::PushTextNew(),
                                  SettingsLocale::GetOtherAppPromoText(kPuzzleAppPackageName)};
  for (Label* l : labels)
    out.push_back(l->text());
  return out;
}

TEST(LocaleGlyphs, EveryLanguageShowsInEveryFaceWithoutMissingGlyphs) {
  setLogEcho(false);
  const SystemLanguage languages[] = {
      SystemLanguage::English,    SystemLanguage::Chinese, SystemLanguage::Dutch,
      SystemLanguage::French,     SystemLanguage::German,  SystemLanguage::Italian,
      SystemLanguage::Portuguese, SystemLanguage::Russian, SystemLanguage::Spanish};
  const char* faces[] = {"Comic Neue",  "Quicksand",         "Lobster Two",
                         "DejaVu Sans", "WenQuanYi Zen Hei", "Arial.ttf"};
  for (SystemLanguage language : languages) {
    SCOPED_TRACE(std::string(languageName(language)));
    // Collected once for each language, in a world of its own, then tried in every face.
    const std::vector<std::string> texts = textsOf(language);
    for (const char* name : faces) {
      SCOPED_TRACE(name);
      const FontPtr font = Font::find(name);
      // Stops here on a missing face, as the font is dereferenced for every text below.
      ASSERT_NE(font, nullptr);
      TextSettings s;
      s.size = 24;
      for (const std::string& text : texts) {
        // An empty text has no missing glyphs and would pass unnoticed, so a slot that was never
        // written fails here.
        ASSERT_FALSE(text.empty());
        const std::vector<char32_t> missing = font->missingCharacters(text);
        // The message is evaluated only on failure, so missing[0] is not read from an empty list.
        EXPECT_TRUE(missing.empty())
            << "'" << text << "' lacks U+" << std::hex << static_cast<uint32_t>(missing[0]);
        const TexturePtr drawn = font->render(text, s);
        ASSERT_NE(drawn, nullptr) << text;
        // The texture is as wide as the measured text, rounded up to whole pixels: 100.2 gives
        // 101. Both calls need the same settings for this to hold.
        EXPECT_EQ(static_cast<float>(drawn->width()), std::ceil(font->measure(text, s).x));
      }
    }
  }
}

}  // namespace
}  // namespace cb
