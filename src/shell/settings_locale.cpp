/*
 * Chooses one row of built-in texts by device language and spreads it over the interface. The
 * choice is kept in the world's state, so the static getters work with or without a component;
 * whichever asks first makes it. The component chooses again when it awakes, loads the matching
 * picture sheet, and then fills its labels and button images. Promotion texts for other apps are
 * assembled from titles and phrases that callers put into the same state.
 */
#include "shell/settings_locale.h"

#include <array>
#include <utility>

#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "platform/io/resources.h"
#include "services/companion_apps.h"

namespace cb {

namespace {

// The rows of the table below are filled by position, so a field added or moved here must be added
// or moved in each row too; since all fields have one type, the compiler would not notice a swap.
// The views point at string literals, which live as long as the program.
struct LocaleTexts {
  std::string_view code;
  std::string_view askRate;
  std::string_view shareMessage;
  std::string_view loading;
  std::string_view saving;
  std::string_view update;
  std::string_view pushText1;
  std::string_view pushTextNew;
  std::string_view askFacebook;
  std::string_view puzzleTitle;
  std::string_view puzzleQuestion;
  std::string_view puzzlePromo;
};

// English first: it serves every language without its own texts.
const std::array<std::pair<SystemLanguage, LocaleTexts>, 9> kTexts = {{
    {SystemLanguage::English,
     {"en", "Do you like this app?", "Like to draw too? Create your own: ", "Loading..",
      "..Saving..", " We completely redesigned this app. Discover all the new features. Enjoy it!",
      "Do you want to finish your drawing?", "We added new coloring pages. Enjoy Coloring!",
      "Please share this app on Facebook", "Create Jigsaw Puzzle",
      "Install our puzzle app to create a puzzle of your coloring page?",
      "Want to relax? Try our new Jigsaw Puzzle app!"}},
    {SystemLanguage::Chinese,
     {"cn", "评价我们?", "也喜欢画画吗？创作你自己的：", "载入中…", "保存中",
      "我们完全重新设计了该app，请体验所有的新功能。祝你玩开心！", "你要完成你的圖紙？",
      "新的着色页可用", "Please share this app on Facebook", "创造难题",
      "安装我们的谜题应用程序来创建一个拼图的着色页",
      "Want to relax? Try our new Jigsaw Puzzle app!"}},
    {SystemLanguage::Dutch,
     {"nl", "Vind je dit een Leuke app?", "Ook zin om te tekenen? Maak je eigen: ", "Laden",
      "Opslaan..",
      "We hebben deze app volledig opnieuw ontworpen. Ontdek alle nieuwe mogelijkheden! Veel "
      "plezier!",
      "Zin om je kleurplaat af te maken?", "Nieuwe kleurplaten beschikbaar!",
      "Wil je vrienden mee laten genieten? Deel deze app op Facebook.", "Puzzel maken?",
      "Installeer onze puzzel app en maak een puzzel van je kleurplaat?",
      "Probeer onze legpuzzel app!"}},
    {SystemLanguage::French,
     {"fr", "Tu aimes cette app?", "Tu veux dessiner ? Creer ton dessin: ", "Chargement..",
      "..Enregistrement..",
      "Nous avons actualise cette app. Decouvre les nouvelles fonctions. Amuse-toi bien !",
      "Vous voulez terminer votre dessin?", "Nouveaux dessins disponibles!",
      "Partagez cette app sur Facebook..", "Créer un puzzle?",
      "Installez notre app de puzzle pour faire un puzzle de votre coloration?",
      "Essayez notre nouvelle app de puzzle!"}},
    {SystemLanguage::German,
     {"de", "Nette app?", "Lust zu malen? Erstelle deine eigenen Entwürfe: ", "Wird geladen",
      "..Speichern..",
      "Wir haben diese App neu gestaltet. Entdecke alle neuen Funktionen. Viel Spaß!",
      "Möchten Sie Ihre Zeichnung fortsetzen?", "Neue Malvorlagen verfügbar!",
      "Bitte teilen Sie diese App auf Facebook..", "Puzzle erstellen?",
      "Installiere unsere Puzzle App um ein Puzzle deiner Malvorlage zu erstellen?",
      "Versuche unsere neue Puzzle App!"}},
    {SystemLanguage::Italian,
     {"it", "Ti piace questa app? ",
      "Anche a te piace disegnare? Prova anche tu: ", "Caricamento..", "..Salvataggio..",
      "Questa app è stata completamente ridisegnata! Scopri tutte le nuove funzionalità! Buon "
      "divertimento!",
      "Vuoi finire il disegno?", "Nuove pagine da colorare disponibili!",
      "Condividi questa app su Facebook..", "Creare di puzzle?",
      "Installare nostro puzzle app per fare un puzzle di vostra colorazione?",
      "Prova il nostro nuovo puzzle app!"}},
    {SystemLanguage::Portuguese,
     {"pt", "Voce gosta deste aplicativo?",
      "Também gosta de desenhar? Crie o seu proprio:", "Carregando..", "..Salvando..",
      "O nosso aplicativo foi completamente remodelado. Descubra todas as novas funcionalidades. "
      "Divirta-se!",
      "Você quer terminar o seu desenho?", "Novas páginas para colorir disponível!",
      "Compartilhe este app no Facebook..", "Crie quebra-cabecas?",
      "Instale nosso application de quebra-cabeça para criar um quebra-cabeca da sua pagina de "
      "colorir",
      "Experimente o nosso novo app de quebra-cabeça!"}},
    {SystemLanguage::Russian,
     {"ru", "Понравилось приложение?", "Нравится рисунок? Создай свой:  ", "Загрузка…",
      "Сохранение", "Мы изменили дизайн. Раскрой новые возможности игры!",
      "Вы хотите, чтобы закончить свой рисунок?", "Новые раскраски доступны!",
      "Please share this app on Facebook", "Создать пазл",
      "Установите наше приложение головоломки, чтобы сделать головоломку вашей раскраски",
      "Want to relax? Try our new Jigsaw Puzzle app!"}},
    {SystemLanguage::Spanish,
     {"es", "¿Te gusta esta app?",
      "¿Quieres dibujar también? Crea tu propio dibujo: ", "Cargando..", "..Guardando..",
      "Hemos redisenado por completo esta app. Descubre todas las nuevas posibilidades. ¡Disfruta!",
      "Usted quiere terminar su dibujo?", "Nuevas páginas para colorear disponible!",
      "Compartir esta app en Facebook..", "Crear rompecabezas?",
      "Instalar nuestra aplicacion de rompecabezas para crear un rompecabezas de tu pagina para "
      "colorear?",
      "Prueba nuestra nueva app de rompecabezas!"}},
}};

// Returns a reference into the table, not a copy. choose relies on that, because it recognises the
// row by its address.
const LocaleTexts& textsFor(SystemLanguage language) {
  for (const auto& [lang, texts] : kTexts)
    if (lang == language) return texts;
  return kTexts[0].second;
}

// The defaults already describe English, but the strings stay empty until choose has run; chosen
// tells the two situations apart. The strings are copies of the row's views because the getters
// hand out references to std::string.
struct LocaleState {
  bool chosen = false;
  SystemLanguage language = SystemLanguage::English;
  const LocaleTexts* texts = &kTexts[0].second;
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

// Rewrites the language-dependent values together, so they cannot come from different rows. For
// Dutch the code becomes "nl" and the sheet path "Translate/translatesheet_nl".
void choose(SystemLanguage device) {
  LocaleState& s = state();
  s.chosen = true;
  s.texts = &textsFor(device);
  s.language = SystemLanguage::English;
  // Finds the language that belongs to the chosen row instead of storing the device's own. A
  // device language without a row got the first row, so it is recorded as English and agrees with
  // the texts.
  for (const auto& [lang, texts] : kTexts)
    if (&texts == s.texts) s.language = lang;
  s.languageCode = std::string(s.texts->code);
  s.pathToLocaleFile = "Translate/translatesheet_" + s.languageCode;
  s.pushText1 = std::string(s.texts->pushText1);
  s.pushTextNew = std::string(s.texts->pushTextNew);
  s.shareMessage = std::string(s.texts->shareMessage);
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

// An app whose package name contains the puzzle word gets the fixed text of the chosen language.
// Others get first phrase, title and last phrase joined by spaces: "Try", "Foo" and "now" give
// "Try Foo now". An unknown package leaves the title empty, and if the phrases are empty too, the
// result is just the two spaces that callers must recognise.
std::string SettingsLocale::GetOtherAppPromoText(std::string_view packageName) {
  if (packageName.find(kPuzzleAppIdentifyingWord) != std::string_view::npos)
    return std::string(chosen().texts->puzzlePromo);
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

// Goes through chosen() so that it also works when called before awake; the texts are then right,
// but the pictures are missing until the sheet is loaded.
void SettingsLocale::fillElements() {
  const LocaleState& s = chosen();
  const LocaleTexts& t = *s.texts;
  setText(AskRateText, t.askRate);
  setText(AskRateTextIndex, t.askRate);
  setText(LoadingText, t.loading);
  setText(LoadingTextBackground, t.loading);
  setText(SavingText, t.saving);
  setText(UpdateText, t.update);
  setText(AskFacebookText, t.askFacebook);
  setText(PuzzleTitleText, t.puzzleTitle);
  setText(PuzzleQuestionText, t.puzzleQuestion);
  // Only the rating question changes its font; its second label, AskRateTextIndex, gets the same
  // text but keeps the layout's face.
  if (s.language == SystemLanguage::Chinese || s.language == SystemLanguage::Russian)
    if (Label* l = AskRateText.get()) l->setFont(std::string(kBuiltInFont));

  // Node and picture are matched by exact name. Several slots with one name all receive the
  // picture, while a slot without a match keeps the one from the layout. Renaming a node in the
  // layout therefore silently ends its translation.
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
