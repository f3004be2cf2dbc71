#include "shell/settings_locale.h"

#include <array>
#include <utility>

#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "platform/io/resources.h"
#include "platform/text/translate.h"
#include "services/companion_apps.h"

namespace cb {

namespace {

// The nine languages told apart, with the code the share links and picture sheets use;
// English first: it serves every language without its own texts.
const std::array<std::pair<SystemLanguage, std::string_view>, 9> kCodes = {{
    {SystemLanguage::English, "en"},
    {SystemLanguage::Chinese, "cn"},
    {SystemLanguage::Dutch, "nl"},
    {SystemLanguage::French, "fr"},
    {SystemLanguage::German, "de"},
    {SystemLanguage::Italian, "it"},
    {SystemLanguage::Portuguese, "pt"},
    {SystemLanguage::Russian, "ru"},
    {SystemLanguage::Spanish, "es"},
}};

// The texts in English; each language's own are the catalogue's (po/LL.po).
struct LocaleTexts {
  std::string askRate = tr("Do you like this app?");
  std::string shareMessage = tr("Like to draw too? Create your own: ");
  std::string loading = tr("Loading..");
  std::string saving = tr("..Saving..");
  std::string update =
      tr(" We completely redesigned this app. Discover all the new features. Enjoy it!");
  std::string pushText1 = tr("Do you want to finish your drawing?");
  std::string pushTextNew = tr("We added new coloring pages. Enjoy Coloring!");
  std::string askFacebook = tr("Please share this app on Facebook");
  std::string puzzleTitle = tr("Create Jigsaw Puzzle");
  std::string puzzleQuestion =
      tr("Install our puzzle app to create a puzzle of your coloring page?");
  std::string puzzlePromo = tr("Want to relax? Try our new Jigsaw Puzzle app!");
};

struct LocaleState {
  bool chosen = false;
  SystemLanguage language = SystemLanguage::English;
  LocaleTexts texts;
  std::string pathToLocaleFile;
  std::string languageCode;
  std::string pushText1;
  std::string pushTextNew;
  std::string shareMessage;
  // Maps a package name to the title shown in a promotion. This map and the two phrases below are
  // not touched by choose, so choosing a language again keeps them.
  std::map<std::string, std::string> otherAppTitles;
  std::string firstPartOffPromoText;
  std::string lastPartOffPromoText;
};

LocaleState& state() {
  return World::currentState<LocaleState>();
}

void choose(SystemLanguage device) {
  LocaleState& s = state();
  s.chosen = true;
  s.language = SystemLanguage::English;
  std::string_view code = kCodes[0].second;
  for (const auto& [lang, c] : kCodes)
    if (lang == device) {
      s.language = lang;
      code = c;
    }
  s.texts = LocaleTexts{};
  s.languageCode = std::string(code);
  s.pathToLocaleFile = "Translate/translatesheet_" + s.languageCode;
  s.pushText1 = s.texts.pushText1;
  s.pushTextNew = s.texts.pushTextNew;
  s.shareMessage = s.texts.shareMessage;
}

// Without a world there is no device to ask, so English is assumed.
SystemLanguage deviceLanguage() {
  return World::exists() ? World::current().device().language : SystemLanguage::English;
}

// The values of this world, chosen from the device language if no object has done so yet.
const LocaleState& chosen() {
  // Makes the static getters independent of creation order: the first reader triggers the choice,
  // and later ones find it made.
  if (!state().chosen) choose(deviceLanguage());
  return state();
}

// A label that is not wired, or no longer exists, is passed over, so a layout may use just some of
// the labels.
void setText(const Ref<Label>& label, std::string_view text) {
  if (Label* l = label.get()) l->setText(std::string(text));
}

}  // namespace

SettingsLocale* SettingsLocale::instance() {
  return cachedInstance<SettingsLocale>();
}

// Like the getters below that go through chosen(), this returns a reference into the world's
// state. A later choice rewrites the string in place, so take a copy if the old value must
// survive.
const std::string& SettingsLocale::PathToLocaleFile() {
  return chosen().pathToLocaleFile;
}
const std::string& SettingsLocale::LanguageCode() {
  return chosen().languageCode;
}
const std::string& SettingsLocale::PushText1() {
  return chosen().pushText1;
}
const std::string& SettingsLocale::PushTextNew() {
  return chosen().pushTextNew;
}
const std::string& SettingsLocale::ShareMessage() {
  return chosen().shareMessage;
}
// Handed out for writing, as are the two phrases below. These use state() directly because their
// content does not depend on the language choice.
std::map<std::string, std::string>& SettingsLocale::OtherAppTitles() {
  return state().otherAppTitles;
}
std::string& SettingsLocale::firstPartOffPromoText() {
  return state().firstPartOffPromoText;
}
std::string& SettingsLocale::lastPartOffPromoText() {
  return state().lastPartOffPromoText;
}
SystemLanguage SettingsLocale::language() {
  return chosen().language;
}

std::string SettingsLocale::GetOtherAppPromoText(std::string_view packageName) {
  if (packageName.find(kPuzzleAppIdentifyingWord) != std::string_view::npos)
    return chosen().texts.puzzlePromo;
  const LocaleState& s = state();
  const auto title = s.otherAppTitles.find(std::string(packageName));
  const std::string name = title != s.otherAppTitles.end() ? title->second : std::string();
  return s.firstPartOffPromoText + " " + name + " " + s.lastPartOffPromoText;
}

// The order matters: the choice sets the sheet path, the path selects the pictures, and
// fillElements needs both.
void SettingsLocale::awake() {
  // Creation reads the device language; it is not read again while the app runs.
  choose(deviceLanguage());
  localizedSprites = resources().sheet(state().pathToLocaleFile);
  fillElements();
}

// Fills again because labels and images wired between awake and start were still empty the first
// time. Repeating it is harmless, as it writes the same values.
void SettingsLocale::start() {
  fillElements();
}

void SettingsLocale::fillElements() {
  const LocaleState& s = chosen();
  const LocaleTexts& t = s.texts;
  setText(AskRateText, t.askRate);
  setText(AskRateTextIndex, t.askRate);
  setText(LoadingText, t.loading);
  setText(LoadingTextBackground, t.loading);
  setText(SavingText, t.saving);
  setText(UpdateText, t.update);
  setText(AskFacebookText, t.askFacebook);
  setText(PuzzleTitleText, t.puzzleTitle);
  setText(PuzzleQuestionText, t.puzzleQuestion);
  if (s.language == SystemLanguage::Chinese || s.language == SystemLanguage::Russian)
    if (Label* l = AskRateText.get()) l->setFont(std::string(kBuiltInFont));

  for (const SpritePtr& picture : localizedSprites) {
    if (!picture) continue;
    for (const Ref<Image>& slot : buttons)
      if (Image* image = slot.get(); image != nullptr && image->node().name() == picture->name)
        image->setSprite(picture);
  }
}

// The copied references still refer to the source's elements, so each is passed through the clone
// map; otherwise filling the clone could write into the original's labels and images. A new label
// field must be added to this list as well. The sheet's pictures are not layout elements and stay
// shared.
void SettingsLocale::onCloned(const CloneMap& map) {
  for (Ref<Image>& slot : buttons)
    slot = map.remap(slot);
  for (Ref<Label>* label :
       {&AskRateText, &AskRateTextIndex, &LoadingText, &LoadingTextBackground, &SavingText,
        &UpdateText, &AskFacebookText, &PuzzleTitleText, &PuzzleQuestionText})
    *label = map.remap(*label);
}

}  // namespace cb
