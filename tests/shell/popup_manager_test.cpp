#include "shell/popup_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "platform/io/resources.h"
#include "platform/os/process_launcher.h"
#include "platform/render/graphics.h"
#include "platform/text/scoped_language.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "shell/canvas_scene.h"
#include "shell/popup_panels.h"
#include "shell/popup_screen.h"
#include "shell/settings_locale.h"
#include "temp_dir.h"

namespace cb {
namespace {

// Two panels below one Animator, a wait panel, and a manager that has started. Members are
// destroyed in reverse order, so the world and its manager go before the data directory they use.
struct Popups : ::testing::Test {
  TempDir data{"cb-popups"};  // the manager counts the starts in its preferences
  World w;
  Animator* anim = nullptr;
  PopupManager* manager = nullptr;
  Node* wait = nullptr;
  // Counts the calls of the afterClosePopup listener, which differ in number from the actions that
  // run.
  int afterClose = 0;

  void SetUp() override {
    setLogEcho(false);
    setDataDirectory(data.path);
    Node* root = w.createNode("Popups");
    anim = root->addComponent<Animator>();
    for (auto [type, trigger] : {std::pair{PopupType::ColorPicker, "ColorPickerShown"},
                                 std::pair{PopupType::ClearDrawing, "ClearShown"}}) {
      // The panel is not handed the Animator; it only sits below the node that has it. Its
      // TriggerName is the Animator bool that the tests see turn true on opening and false on
      // closing.
      auto* p = w.createNode(trigger, root)->addComponent<PopupScreen>();
      p->Type = type;
      p->TriggerName = trigger;
    }
    wait = w.createNode("WaitPanel", root);
    wait->setActive(false);
    manager = w.createNode("PopupManager")->addComponent<PopupManager>();
    manager->waitPanel = wait->ref();
    manager->afterClosePopup.add([this] { ++afterClose; });
    // Lets the panels and the manager start; the tests open popups right after this.
    w.stepFixed();
  }
};

TEST_F(Popups, OneIsOpenAtATimeAndItsActionRunsOnceWhenItCloses) {
  std::vector<std::string> ran;
  manager->OpenPopup(PopupType::ClearDrawing, [&] { ran.push_back("clear closed"); });
  EXPECT_TRUE(manager->IsPopupOpen());
  // The static view in PopupScreen must agree with the manager's own answer.
  EXPECT_EQ(PopupScreen::CurrentlyOpenPopup(), PopupType::ClearDrawing);
  EXPECT_TRUE(anim->getBool("ClearShown"));

  // Opening B while A is open: A's action runs as A closes; B's waits for B.
  manager->OpenPopup(PopupType::ColorPicker, [&] { ran.push_back("picker closed"); });
  // The switch closes the first popup inside OpenPopup itself, so its action has already run here
  // without any ClosePopup call.
  EXPECT_EQ(ran, std::vector<std::string>{"clear closed"});
  EXPECT_FALSE(anim->getBool("ClearShown"));
  EXPECT_TRUE(anim->getBool("ColorPickerShown"));
  EXPECT_EQ(manager->OpenPopupType(), PopupType::ColorPicker);

  // Opening the open one again only stores the action.
  manager->OpenPopup(PopupType::ColorPicker, [&] { ran.push_back("again"); });
  // The count stays at 1 because nothing closed. The new action replaces "picker closed", which
  // therefore never runs.
  EXPECT_EQ(ran.size(), 1u);
  manager->ClosePopup(PopupType::ClearDrawing);  // not open: only the action runs
  // The kept action is not tied to the type being closed: closing ClearDrawing runs the one given
  // with ColorPicker, while ColorPicker stays open.
  EXPECT_EQ(ran.back(), "again");
  EXPECT_TRUE(manager->IsPopupOpen());
  manager->ClosePopup(PopupType::ColorPicker);
  EXPECT_FALSE(manager->IsPopupOpen());
  EXPECT_FALSE(anim->getBool("ColorPickerShown"));
  // The action was used up by the call before, so this close adds none: "clear closed" and "again"
  // are all that ran.
  EXPECT_EQ(ran.size(), 2u);
  // One for the switch to ColorPicker, one for closing the type that was not open, and one for the
  // real close. Opening the open popup again adds nothing.
  EXPECT_EQ(afterClose, 3);
}

TEST_F(Popups, CloseAllHidesTheOpenOneAndTheHandlersOpenTheirPopups) {
  manager->ShowClearPopup(true);
  EXPECT_EQ(manager->OpenPopupType(), PopupType::ClearDrawing);
  manager->CloseAllPopups();
  EXPECT_FALSE(manager->IsPopupOpen());
  manager->CloseAllPopups();  // nothing open: only the listeners
  // The first call closes ClearDrawing and the second finds nothing open, yet both notify: 1 + 1 =
  // 2.
  EXPECT_EQ(afterClose, 2);

  manager->ShowColorPicker(true);
  EXPECT_EQ(manager->OpenPopupType(), PopupType::ColorPicker);
  manager->ShowColorPicker(false);
  EXPECT_FALSE(manager->IsPopupOpen());

  // A type without a panel opens nothing.
  manager->OpenPopup(PopupType::Review);
  // The fixture builds panels for ColorPicker and ClearDrawing only, so Review has nothing to show
  // and must not be recorded as open.
  EXPECT_FALSE(manager->IsPopupOpen());

  manager->ShowWait(true);
  // The wait panel is a plain node without a PopupType, switched by its active flag.
  EXPECT_TRUE(wait->activeSelf());
  manager->ShowWait(false);
  EXPECT_FALSE(wait->activeSelf());
}

TEST(PopupType, NamesReadBackExactly) {
  // Runs up to and including none, the last value, since none needs a readable name too.
  for (int i = 0; i <= static_cast<int>(PopupType::none); ++i) {
    const auto t = static_cast<PopupType>(i);
    EXPECT_EQ(parsePopupType(popupTypeName(t)), t);
  }
  EXPECT_EQ(popupTypeName(PopupType::ColorPicker), "ColorPicker");
  // The match is case-sensitive, and an unknown name gives an empty optional rather than none.
  EXPECT_FALSE(parsePopupType("colorpicker").has_value());
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

TEST(PopupNotice, ShowsItsTextOverEveryScreenAndItsButtonClosesIt) {
  setLogEcho(false);
  TempDir data{"cb-notice"};
  setDataDirectory(data.path);
  {
    World w;
    w.screen() = {1080, 1920, 0};
    auto* manager = w.createNode("PopupManager")->addComponent<PopupManager>();
    // This makes the notification panel and fills the manager's NotificationText, which the
    // fixture above leaves unset.
    PopupPanels::buildPromotions(w, manager);
    w.stepFixed();
    manager->ShowNotification("Saving has failed. Is your storage full?");
    for (int i = 0; i < 10; ++i)
      w.stepFixed();
    EXPECT_EQ(manager->OpenPopupType(), PopupType::Notification);
    // Asserted because the next line dereferences the label.
    ASSERT_NE(manager->NotificationText.get(), nullptr);
    EXPECT_EQ(manager->NotificationText.get()->text(), "Saving has failed. Is your storage full?");
    Node* ok = w.find("NotificationOk");
    ASSERT_NE(ok, nullptr);
    ok->getComponent<Button>()->press();
    EXPECT_EQ(manager->OpenPopupType(), PopupType::none);
  }
  setDataDirectory("");
}

// A notice about a saved file offers its folder: the button opens it with xdg-open (as an
// argument, never through a shell) and closes the notice; a program that cannot be started
// leaves the notice open and says so; a plain notice after it has no folder button.
TEST(PopupNotice, AFileNoticeOpensItsFolder) {
  setLogEcho(false);
  TempDir data{"cb-notice-folder"};
  setDataDirectory(data.path);
  ProcessLauncher::ClearLaunched();
  {
    World w;
    w.screen() = {1080, 1920, 0};
    auto* manager = w.createNode("PopupManager")->addComponent<PopupManager>();
    PopupPanels::buildPromotions(w, manager);
    w.stepFixed();
    Node* folder = w.find("NotificationOpenFolder", true);
    ASSERT_NE(folder, nullptr);
    const std::string album = "/tmp/my \"pictures\"/Coloring Book";
    const auto settle = [&w] {
      for (int i = 0; i < 10; ++i)
        w.stepFixed();
    };
    manager->ShowFileNotice("Your picture is saved in " + album + " as a.png", album);
    settle();
    EXPECT_TRUE(folder->activeInHierarchy());
    folder->getComponent<Button>()->press();
    EXPECT_EQ(ProcessLauncher::Launched(),
              (std::vector<std::vector<std::string>>{{"xdg-open", album}}));
    EXPECT_EQ(manager->OpenPopupType(), PopupType::none);

    // Launching for real, with no xdg-open to be found.
    const char* was = std::getenv("PATH");
    const std::string before = was != nullptr ? was : "";
    ::setenv("PATH", data.path.c_str(), 1);
    ProcessLauncher::SetLaunchHeadless(true);
    manager->ShowFileNotice("Your PDF is saved in " + album + " as a.pdf", album);
    settle();
    folder->getComponent<Button>()->press();
    ProcessLauncher::SetLaunchHeadless(false);
    ::setenv("PATH", before.c_str(), 1);
    EXPECT_EQ(manager->OpenPopupType(), PopupType::Notification);
    EXPECT_EQ(manager->NotificationText.get()->text(),
              "No program could open the folder " + album + ".");

    manager->ShowNotification("Saving has failed. Is your storage full?");
    settle();
    EXPECT_FALSE(folder->activeInHierarchy());
  }
  ProcessLauncher::ClearLaunched();
  setDataDirectory("");
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

// The explanation of zooming: once ever, stored; the page loaders call it on every load.
TEST(ZoomExplain, OpensOnceEverAndEveryLaterCallClosesIt) {
  setLogEcho(false);
  TempDir data{"cb-zoom"};
  setDataDirectory(data.path);
  // Each call is one start of the app: the world and manager are new, but the preferences stay in
  // the same data directory. That is how the second run can see what the first one stored.
  const auto run = [](const std::function<void(World&, PopupManager&)>& body) {
    World w;
    w.screen() = {1080, 1920, 0};
    auto* manager = w.createNode("PopupManager")->addComponent<PopupManager>();
    PopupPanels::buildPromotions(w, manager);
    w.stepFixed();
    body(w, *manager);
  };
  run([](World& w, PopupManager& m) {
    m.ShowZoomExplain(true);
    EXPECT_EQ(m.OpenPopupType(), PopupType::ZoomExplain);
    // Stored on opening, not on closing, so an explanation that is never answered still counts as
    // seen.
    EXPECT_EQ(preferences().getInt("ZoomExplainShown"), 1);
    // The next load closes it, and runs what waits for a popup to close.
    int closed = 0;
    m.OnPopupClosed = [&] { ++closed; };
    m.ShowZoomExplain(true);
    EXPECT_EQ(m.OpenPopupType(), PopupType::none);
    EXPECT_EQ(closed, 1);
    // Nothing is open now and the flag is set, so a further call neither opens nor toggles it.
    m.ShowZoomExplain(true);
    EXPECT_EQ(m.OpenPopupType(), PopupType::none);
    // Its button closes it the same way.
    m.OpenPopup(PopupType::ZoomExplain);
    w.find("ZoomExplainOk")->getComponent<Button>()->press();
    EXPECT_EQ(m.OpenPopupType(), PopupType::none);
  });
  run([](World&, PopupManager& m) {
    m.ShowZoomExplain(true);  // a later start
    EXPECT_EQ(m.OpenPopupType(), PopupType::none);
    // Forgetting every preference makes it a new installation again.
    m.DeleteAllPreferences();
    // The start counter goes as well as the zoom flag.
    EXPECT_FALSE(preferences().hasKey("startnumber"));
    // Asking with false opens nothing and does not use up the single showing, as the next call
    // proves.
    m.ShowZoomExplain(false);
    EXPECT_EQ(m.OpenPopupType(), PopupType::none);
    m.ShowZoomExplain(true);
    EXPECT_EQ(m.OpenPopupType(), PopupType::ZoomExplain);
  });
  closePreferences();
  setDataDirectory("");
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

// The app's screens hold one panel for every popup.
TEST(AppPopups, EveryTypeHasOnePanelAndEveryButtonItsName) {
  setLogEcho(false);
  TempDir dir{"cb-app-popups"};
  setDataDirectory(dir.path);
  resources().setRoot(CB_TEST_ASSET_DIR);
  {
    World w;
    w.screen() = {1080, 1920, 0};
    auto device = GraphicsDevice::createHeadless(1080, 1920);
    w.setGraphics(device.get());
    buildCanvasScene(w, {});
    for (int i = 0; i < 5; ++i)
      w.stepFixed();
    PopupManager* m = PopupManager::instance();
    ASSERT_NE(m, nullptr);
    std::map<PopupType, int> panels;
    for (PopupScreen* p : w.findObjectsOfType<PopupScreen>(true))
      ++panels[p->Type];
    for (int i = 0; i < static_cast<int>(PopupType::none); ++i) {
      const auto type = static_cast<PopupType>(i);
      EXPECT_EQ(panels[type], 1) << popupTypeName(type);
      const auto it = m->AllPopupScreens.find(type);
      EXPECT_TRUE(it != m->AllPopupScreens.end() && it->second.get() != nullptr)
          << popupTypeName(type);
    }
    // The names scripts press (README), on the index and over every screen.
    for (const char* name : {"MysteryQuestionButton",
                             "ExampleYoutubeButton",
                             "MoreAppsButton",
                             "RateButton",
                             "ZoomExplainOk",
                             "MysteryQuestionClose",
                             "MysteryQuestionStart",
                             "ExampleYoutubeClose",
                             "ExampleYoutubeWatch",
                             "ReviewNever",
                             "ReviewLater",
                             "ReviewYes",
                             "ReviewCleanClose",
                             "ReviewCleanRate",
                             "SpecificAppClose",
                             "SpecificAppOpen",
                             "OtherAppsClose",
                             "FacebookNever",
                             "FacebookLater",
                             "UpdateLater",
                             "UpdateNow",
                             "NotificationOk",
                             "NotificationOpenFolder",
                             "ClearYes",
                             "ClearNo",
                             "PickerOk",
                             "PickerCancel",
                             "DeleteDrawingYes",
                             "DeleteDrawingNo",
                             "DeleteMandalaYes",
                             "DeleteMandalaNo",
                             "SaveMandalaYes",
                             "SaveMandalaNo",
                             "MakePageYes",
                             "MakePageNo",
                             "ShareAll",
                             "ShareMail",
                             "ShareSave",
                             "SharePuzzle",
                             "ShareClose",
                             "ChooseMail",
                             "ChooseSave",
                             "ChooseViewer",
                             "ChooseFolder",
                             "ChooseClose",
                             "GalleryShareAll",
                             "GalleryShareMail",
                             "GallerySharePuzzle",
                             "GalleryShareClose",
                             "PuzzleDownload",
                             "PuzzleNo",
                             "SharePrint",
                             "SharePrintPage",
                             "GalleryPrint"}) {
      Node* n = w.find(name, true);
      EXPECT_TRUE(n != nullptr && n->getComponent<Button>() != nullptr) << name;
    }
    w.destroyAll();
    w.setGraphics(nullptr);
  }
  closePreferences();
  setDataDirectory("");
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

TEST(PopupTexts, ThePromotionsAskInTheUsersLanguage) {
  setLogEcho(false);
  TempDir data{"cb-popup-texts"};
  setDataDirectory(data.path);
  {
    World w;
    w.screen() = {1080, 1920, 0};
    w.device().language = SystemLanguage::Dutch;
    const ScopedLanguage shown(SystemLanguage::Dutch);
    auto* locale = w.createNode("SettingsLocale")->addComponent<SettingsLocale>();
    auto* manager = w.createNode("PopupManager")->addComponent<PopupManager>();
    PopupPanels::buildPromotions(w, manager);
    w.stepFixed();
    Label* ask = locale->AskRateText.get();
    Label* update = locale->UpdateText.get();
    ASSERT_TRUE(ask != nullptr && update != nullptr);
    EXPECT_EQ(ask->text(), "Vind je dit een leuke app?");
    EXPECT_EQ(ask->node().parent()->parent()->name(), "ReviewPopup");
    EXPECT_EQ(update->text(),
              "We hebben deze app volledig opnieuw ontworpen. Ontdek alle nieuwe mogelijkheden! "
              "Veel plezier!");
    EXPECT_EQ(locale->AskRateTextIndex.get()->node().parent()->parent()->name(),
              "ReviewCleanPopup");
  }
  closePreferences();
  setDataDirectory("");
}

}  // namespace
}  // namespace cb
