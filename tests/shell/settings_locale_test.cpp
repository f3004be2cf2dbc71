#include "shell/settings_locale.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/formats/image_codec.h"
#include "platform/io/resources.h"
#include "platform/text/scoped_language.h"
#include "services/companion_apps.h"

namespace cb {
namespace {

namespace fs = std::filesystem;

// One language's expected results. The strings are compared exactly, so trailing spaces and the
// number of dots count. askRate and loading are each checked on two labels.
struct Expected {
  SystemLanguage language;
  const char* code;
  const char* askRate;
  const char* share;
  const char* loading;
  const char* saving;
  const char* update;
  const char* pushText1;
  const char* pushTextNew;
  const char* askFacebook;
  const char* puzzleTitle;
  const char* puzzleQuestion;
  const char* puzzlePromo;
};

const Expected kLanguages[] = {
    {SystemLanguage::English, "en", "Do you like this app?",
     "Like to draw too? Create your own: ", "Loading..", "..Saving..",
     " We completely redesigned this app. Discover all the new features. Enjoy it!",
     "Do you want to finish your drawing?", "We added new coloring pages. Enjoy Coloring!",
     "Please share this app on Facebook", "Create Jigsaw Puzzle",
     "Install our puzzle app to create a puzzle of your coloring page?",
     "Want to relax? Try our new Jigsaw Puzzle app!"},
    {SystemLanguage::Chinese, "cn", "评价我们?", "也喜欢画画吗？创作你自己的： ", "载入中…",
     "保存中", "我们完全重新设计了该app，请体验所有的新功能。祝你玩开心！", "你要完成你的圖紙？",
     "新的着色页可用", "请在 Facebook 上分享这个应用", "创造难题",
     "安装我们的谜题应用程序来创建一个拼图的着色页", "想放松一下吗？试试我们新的拼图应用！"},
    {SystemLanguage::Dutch, "nl", "Vind je dit een leuke app?",
     "Ook zin om te tekenen? Maak je eigen: ", "Laden", "Opslaan..",
     "We hebben deze app volledig opnieuw ontworpen. Ontdek alle nieuwe mogelijkheden! Veel "
     "plezier!",
     "Zin om je kleurplaat af te maken?", "Nieuwe kleurplaten beschikbaar!",
     "Wil je vrienden mee laten genieten? Deel deze app op Facebook.", "Puzzel maken?",
     "Installeer onze puzzelapp en maak een puzzel van je kleurplaat?",
     "Probeer onze legpuzzelapp!"},
    {SystemLanguage::French, "fr", "Tu aimes cette app?",
     "Tu veux dessiner ? Créer ton dessin: ", "Chargement..", "..Enregistrement..",
     "Nous avons actualisé cette app. Découvre les nouvelles fonctions. Amuse-toi bien !",
     "Vous voulez terminer votre dessin?", "Nouveaux dessins disponibles!",
     "Partagez cette app sur Facebook..", "Créer un puzzle?",
     "Installez notre app de puzzle pour faire un puzzle de votre coloration?",
     "Essayez notre nouvelle app de puzzle!"},
    {SystemLanguage::German, "de", "Nette App?",
     "Lust zu malen? Erstelle deine eigenen Entwürfe: ", "Wird geladen", "..Speichern..",
     "Wir haben diese App neu gestaltet. Entdecke alle neuen Funktionen. Viel Spaß!",
     "Möchten Sie Ihre Zeichnung fortsetzen?", "Neue Malvorlagen verfügbar!",
     "Bitte teilen Sie diese App auf Facebook..", "Puzzle erstellen?",
     "Installiere unsere Puzzle-App um ein Puzzle deiner Malvorlage zu erstellen?",
     "Versuche unsere neue Puzzle-App!"},
    {SystemLanguage::Italian, "it", "Ti piace questa app?",
     "Anche a te piace disegnare? Prova anche tu: ", "Caricamento..", "..Salvataggio..",
     "Questa app è stata completamente ridisegnata! Scopri tutte le nuove funzionalità! Buon "
     "divertimento!",
     "Vuoi finire il disegno?", "Nuove pagine da colorare disponibili!",
     "Condividi questa app su Facebook..", "Creare di puzzle?",
     "Installare nostro puzzle app per fare un puzzle di vostra colorazione?",
     "Prova il nostro nuovo puzzle app!"},
    {SystemLanguage::Portuguese, "pt", "Você gosta deste aplicativo?",
     "Também gosta de desenhar? Crie o seu próprio: ", "Carregando..", "..Salvando..",
     "O nosso aplicativo foi completamente remodelado. Descubra todas as novas funcionalidades. "
     "Divirta-se!",
     "Você quer terminar o seu desenho?", "Novas páginas para colorir disponível!",
     "Compartilhe este app no Facebook..", "Crie quebra-cabeças?",
     "Instale nosso aplicativo de quebra-cabeça para criar um quebra-cabeça da sua página de "
     "colorir",
     "Experimente o nosso novo app de quebra-cabeça!"},
    {SystemLanguage::Russian, "ru", "Понравилось приложение?", "Нравится рисунок? Создай свой:  ",
     "Загрузка…", "Сохранение", "Мы изменили дизайн. Раскрой новые возможности игры!",
     "Вы хотите, чтобы закончить свой рисунок?", "Новые раскраски доступны!",
     "Пожалуйста, поделись этим приложением в Facebook", "Создать пазл",
     "Установите наше приложение головоломки, чтобы сделать головоломку вашей раскраски",
     "Хочешь отдохнуть? Попробуй наше новое приложение с пазлами!"},
    {SystemLanguage::Spanish, "es", "¿Te gusta esta app?",
     "¿Quieres dibujar también? Crea tu propio dibujo: ", "Cargando..", "..Guardando..",
     "Hemos rediseñado por completo esta app. Descubre todas las nuevas posibilidades. ¡Disfruta!",
     "Usted quiere terminar su dibujo?", "Nuevas páginas para colorear disponible!",
     "Compartir esta app en Facebook..", "Crear rompecabezas?",
     "Instalar nuestra aplicación de rompecabezas para crear un rompecabezas de tu página para "
     "colorear?",
     "Prueba nuestra nueva app de rompecabezas!"},
};

std::vector<Expected> cases() {
  std::vector<Expected> all(std::begin(kLanguages), std::end(kLanguages));
  // Languages without their own texts get English.
  for (SystemLanguage other : {SystemLanguage::Swedish, SystemLanguage::Unknown}) {
    Expected e = kLanguages[0];
    e.language = other;
    all.push_back(e);
  }
  return all;
}

// The position in this list sets the picture width: "en" is at 0 and gives 1, "es" is at 8 and
// gives 9. Reordering the list changes the widths, including the fixed 3 expected for Dutch
// further down.
const char* const kCodes[] = {"en", "cn", "nl", "fr", "de", "it", "pt", "ru", "es"};

// Picture sheets whose "btn-ok" is as wide as the sheet's place in kCodes plus one, so a
// test sees which sheet was loaded. No sheet has "btn-rate".
struct SheetAssets {
  // The old root is read before the body replaces it. The process id in the folder name keeps test
  // processes running at the same time out of each other's files.
  SheetAssets() : previousRoot(resources().root()) {
    root = fs::temp_directory_path() / ("cb-locale-" + std::to_string(::getpid()));
    // The 9 is the length of kCodes and has to change with it.
    for (int i = 0; i < 9; ++i) {
      const std::string sheet = std::string("Translate/translatesheet_") + kCodes[i] + "/";
      write(sheet + "btn-ok.png", picture(i + 1));
      // A width of 20 lies outside the 1 to 9 used for "btn-ok", so the two pictures cannot be
      // confused.
      write(sheet + "btn-gallery.png", picture(20));
    }
    resources().setRoot(root.string());
  }
  // The root is restored before the folder goes, so the resources do not point at a deleted path.
  // Passing an error code makes a failed removal silent instead of throwing from a destructor.
  ~SheetAssets() {
    resources().setRoot(previousRoot);
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // Only the width carries meaning; the height is fixed at 2 and no pixels are set.
  static std::vector<uint8_t> picture(int width) {
    Texture t(width, 2, TextureFormat::RGBA32);
    return encodePng(t);
  }
  // The parent folders come first because an ofstream does not create them. The stream is a
  // temporary, so the file is flushed and closed by the end of the statement.
  void write(const std::string& rel, const std::vector<uint8_t>& bytes) const {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::string previousRoot;
  fs::path root;
};

Label* addLabel(World& w, const char* name) {
  return w.createNode(name)->addComponent<Label>();
}

TEST(SettingsLocale, EachDeviceLanguageGetsItsCodeTextsSheetAndPromo) {
  SheetAssets assets;
  for (const Expected& e : cases()) {
    SCOPED_TRACE(std::string(languageName(e.language)));
    World w;
    w.device().language = e.language;
    const ScopedLanguage shown(e.language);
    auto* locale = w.createNode("SettingsLocale")->addComponent<SettingsLocale>();
    // The layout wires its elements after creation; they are filled before the first frame.
    Label* askRate = addLabel(w, "AskRateText");
    Label* askRateIndex = addLabel(w, "AskRateTextIndex");
    Label* loading = addLabel(w, "LoadingText");
    Label* loadingBackground = addLabel(w, "LoadingTextBackground");
    Label* saving = addLabel(w, "SavingText");
    Label* update = addLabel(w, "UpdateText");
    Label* askFacebook = addLabel(w, "AskFacebookText");
    Label* puzzleTitle = addLabel(w, "PuzzleTitleText");
    Label* puzzleQuestion = addLabel(w, "PuzzleQuestionText");
    locale->AskRateText = askRate->ref<Label>();
    locale->AskRateTextIndex = askRateIndex->ref<Label>();
    locale->LoadingText = loading->ref<Label>();
    locale->LoadingTextBackground = loadingBackground->ref<Label>();
    locale->SavingText = saving->ref<Label>();
    locale->UpdateText = update->ref<Label>();
    locale->AskFacebookText = askFacebook->ref<Label>();
    locale->PuzzleTitleText = puzzleTitle->ref<Label>();
    locale->PuzzleQuestionText = puzzleQuestion->ref<Label>();
    const std::string layoutFont = askRateIndex->fontName();
    w.stepFixed();

    EXPECT_EQ(SettingsLocale::LanguageCode(), e.code);
    EXPECT_EQ(SettingsLocale::PathToLocaleFile(),
              std::string("Translate/translatesheet_") + e.code);
    EXPECT_EQ(askRate->text(), e.askRate);
    EXPECT_EQ(askRateIndex->text(), e.askRate);
    EXPECT_EQ(loading->text(), e.loading);
    EXPECT_EQ(loadingBackground->text(), e.loading);
    EXPECT_EQ(saving->text(), e.saving);
    EXPECT_EQ(update->text(), e.update);
    EXPECT_EQ(askFacebook->text(), e.askFacebook);
    EXPECT_EQ(puzzleTitle->text(), e.puzzleTitle);
    EXPECT_EQ(puzzleQuestion->text(), e.puzzleQuestion);
    EXPECT_EQ(SettingsLocale::ShareMessage(), e.share);
    EXPECT_EQ(SettingsLocale::PushText1(), e.pushText1);
    EXPECT_EQ(SettingsLocale::PushTextNew(), e.pushTextNew);

    // Only the rating question switches to the built-in font, and only where needed.
    const bool builtIn = std::string(e.code) == "cn" || std::string(e.code) == "ru";
    EXPECT_EQ(askRate->fontName(), builtIn ? "Arial.ttf" : layoutFont);
    EXPECT_EQ(askRateIndex->fontName(), layoutFont);

    EXPECT_EQ(SettingsLocale::GetOtherAppPromoText(kPuzzleAppPackageName), e.puzzlePromo);
    EXPECT_EQ(SettingsLocale::GetOtherAppPromoText(kSpecificAppPackageName), "  ");
    EXPECT_EQ(SettingsLocale::GetOtherAppPromoText(kSpecificAppPackageName), "  ");

    int sheetIndex = 0;
    while (std::string(kCodes[sheetIndex]) != e.code)
      ++sheetIndex;
    ASSERT_EQ(locale->LocalizedSprites().size(), 2u);
    for (const SpritePtr& s : locale->LocalizedSprites()) {
      if (s->name == "btn-ok") {
        EXPECT_EQ(s->texture->width(), sheetIndex + 1);
      }
    }
  }
}

// Covers a button with a matching picture, one without, and one destroyed before the start. There
// is no step here, so activation alone has to swap the pictures.
TEST(SettingsLocale, SheetPicturesReplaceOnlyTheButtonsOfTheSameName) {
  SheetAssets assets;
  World w;
  w.device().language = SystemLanguage::Dutch;
  Node* holder = w.createNode("SettingsLocale");
  // Made inactive before the component is added, so that its start waits until the slots are
  // filled.
  holder->setActive(false);
  auto* locale = holder->addComponent<SettingsLocale>();
  EXPECT_EQ(locale->buttons.size(), SettingsLocale::kButtonSlots);

  // The name and the width of 5 both differ from the sheet's "btn-ok", so a swap is visible.
  const SpritePtr layoutPicture = Sprite::create(Texture::create(5, 5), {0.5f, 0.5f}, 1, "layout");
  auto button = [&](const char* name) {
    auto* image = w.createNode(name)->addComponent<Image>();
    image->setSprite(layoutPicture);
    return image;
  };
  Image* ok = button("btn-ok");
  Image* rate = button("btn-rate");  // the sheet has no such picture
  Image* gone = button("btn-gallery");
  // The slots are filled with gaps and in no special order, since pictures are matched by the
  // button's name and not by slot number.
  locale->buttons[0] = rate->ref<Image>();
  locale->buttons[3] = gone->ref<Image>();
  locale->buttons[7] = ok->ref<Image>();  // the other slots stay empty
  // Destroyed after its reference was stored, so slot 3 refers to a button that is gone although
  // the sheet does have a picture for it. The pointer must not be used after this.
  w.destroy(&gone->node());

  holder->setActive(true);  // created with its slots already wired
  ASSERT_NE(ok->sprite(), nullptr);
  EXPECT_EQ(ok->sprite()->name, "btn-ok");
  // "nl" is at 2 in kCodes, which gives a width of 3.
  EXPECT_EQ(ok->sprite()->texture->width(), 3);  // the Dutch sheet
  // Compares the pointers, so even an equal copy of the layout picture would fail.
  EXPECT_EQ(rate->sprite(), layoutPicture);
  EXPECT_EQ(SettingsLocale::instance(), locale);
}

// The language code must still be right without a sheet, since it depends on the device language
// and not on the files found.
TEST(SettingsLocale, AMissingSheetLeavesTheLayoutAlone) {
  World w;
  w.device().language = SystemLanguage::German;
  const std::string previousRoot = resources().root();
  resources().setRoot((fs::temp_directory_path() / "cb-locale-no-assets").string());
  auto* locale = w.createNode("SettingsLocale")->addComponent<SettingsLocale>();
  auto* image = w.createNode("btn-ok")->addComponent<Image>();
  locale->buttons[0] = image->ref<Image>();
  w.stepFixed();
  // Restored by hand, as no SheetAssets does it here, and before the checks so that their outcome
  // cannot affect it.
  resources().setRoot(previousRoot);
  EXPECT_TRUE(locale->LocalizedSprites().empty());
  // The image never had a sprite, so null means nothing was put on it.
  EXPECT_EQ(image->sprite(), nullptr);
  EXPECT_EQ(SettingsLocale::LanguageCode(), "de");
}

}  // namespace
}  // namespace cb
