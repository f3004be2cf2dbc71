#include "shell/window_manager.h"

#include <gtest/gtest.h>

#include "colour/show_extend_bar.h"
#include "objects/stamp_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/toggle.h"
#include "shell/popup_manager.h"
#include "shell/popup_screen.h"
#include "storage/init_coloringpage_index.h"
#include "temp_dir.h"

namespace cb {
namespace {

using Screen = WindowManager::ScreenType;

// A popup manager with a promotion for every moment: the clear popup stands in for it.
struct OfferingPopups : PopupManager {
  // Holds the moments in the order the manager asked; AppStart returns before the push, so it does
  // not appear here.
  std::vector<PromoMoment> asked;
  // Returning true tells the caller that a popup has taken over and that its own next step now
  // waits in the after callback; false leaves the caller to carry on by itself.
  bool handlePromoPopupMoment(PromoMoment moment, std::function<void()> after) override {
    if (moment == PromoMoment::AppStart) return false;  // the start offers nothing here
    asked.push_back(moment);
    // The callback travels with the popup, so closing the popup is what runs it. That is how a way
    // home can be put off.
    OpenPopup(PopupType::ClearDrawing, std::move(after));
    return true;
  }
};

// The screen flow with what the back key asks about: one popup, the extend bar, the stamps,
// the catalogue; every switch is recorded as (from, to).
struct ScreenFlow {
  // Declared before the world, so it is destroyed after it: the directory still exists while the
  // world's components are torn down.
  TempDir data{"cb-flow"};  // the manager counts the starts in its preferences
  World w;
  WindowManager* wm = nullptr;
  PopupManager* popups = nullptr;
  ShowExtendBar* extend = nullptr;
  StampManager* stamps = nullptr;
  InitColoringpageIndex* catalogue = nullptr;
  std::vector<std::pair<Screen, Screen>> switches;
  Node *index = nullptr, *gui = nullptr, *pages = nullptr, *chooser = nullptr, *gallery = nullptr;

  // The order matters: the data directory is set before any component exists, and the manager's
  // references are filled in before the first step runs.
  explicit ScreenFlow(bool promotions = false) {
    setLogEcho(false);
    setDataDirectory(data.path);
    Node* layer = w.createNode("Popups");
    layer->addComponent<Animator>();
    // The popup is a child of the node that carries the Animator, and its Type is what
    // OpenPopup(PopupType::ClearDrawing) asks for in these tests.
    auto* p = w.createNode("ClearShown", layer)->addComponent<PopupScreen>();
    p->Type = PopupType::ClearDrawing;
    p->TriggerName = "ClearShown";
    Node* manager = w.createNode("PopupManager");
    // Both kinds are held through the base pointer; the manager reaches the promotion version
    // through the virtual call.
    popups = promotions ? manager->addComponent<OfferingPopups>()
                        : manager->addComponent<PopupManager>();
    extend = w.createNode("ShowExtendBar")->addComponent<ShowExtendBar>();
    stamps = w.createNode("StampManager")->addComponent<StampManager>();
    catalogue = w.createNode("Catalogue")->addComponent<InitColoringpageIndex>();
    wm = w.createNode("WindowManager")->addComponent<WindowManager>();
    index = w.createNode("IndexGUICanvas");
    gui = w.createNode("ColoringGUICanvas");
    // The chooser and the gallery are children of this node, so showing either one needs the
    // parent active as well as the child.
    pages = w.createNode("ColoringPages");
    chooser = w.createNode("chooser", pages);
    gallery = w.createNode("gallery", pages);
    wm->indexScreen = index->ref();
    wm->ColoringGUICanvas = gui->ref();
    wm->coloringPagesScreen = pages->ref();
    wm->containerClearColoringPages = chooser->ref();
    wm->panelSavedDrawings = gallery->ref();
    // The listener keeps a pointer to this object, so a ScreenFlow must stay where it was built
    // while its world lives.
    wm->OnBeforeScreenChange.add([this](Screen from, Screen to) {
      // Listeners already see the new screen as the active one.
      EXPECT_EQ(wm->ActiveScreen, to);
      switches.emplace_back(from, to);
    });
    // One step with everything wired, so the tests start from a running world, on the index
    // screen.
    w.stepFixed();
  }
};

// Takes ScreenFlow's default, so no promotion gets in the way, and each test gets a new world.
struct Screens : ::testing::Test, ScreenFlow {};

TEST_F(Screens, NamesAreMatchedIgnoringCaseAndEverySwitchTellsTheListenersFirst) {
  wm->SwitchToPage("Canvas");
  EXPECT_EQ(wm->ActiveScreen, Screen::canvas);
  EXPECT_TRUE(gui->activeSelf());
  EXPECT_FALSE(index->activeSelf());
  EXPECT_FALSE(pages->activeSelf());
  // Canvas to canvas runs the whole switch again.
  wm->SwitchToPage(Screen::canvas);
  // The first pair shows that the flow began on the index. The second shows that a switch to the
  // screen already active is still reported.
  EXPECT_EQ(switches, (std::vector<std::pair<Screen, Screen>>{{Screen::index, Screen::canvas},
                                                              {Screen::canvas, Screen::canvas}}));
  // Both page screens share one parent, so the test looks at the parent and at both children: one
  // child on, the other off.
  wm->SwitchToPage("SELECTSAVEDDRAWINGPAGE");
  EXPECT_TRUE(pages->activeSelf() && gallery->activeSelf());
  EXPECT_FALSE(chooser->activeSelf() || gui->activeSelf());
  wm->SwitchToPage("selectcoloringpage");
  EXPECT_TRUE(pages->activeSelf() && chooser->activeSelf());
  EXPECT_FALSE(gallery->activeSelf());
  // Not a screen: nothing switches, nobody is told.
  switches.clear();
  // The listener list was emptied just before, so a single stray notification would show.
  wm->SwitchToPage("home");
  EXPECT_EQ(wm->ActiveScreen, Screen::selectcoloringpage);
  EXPECT_TRUE(switches.empty());
  wm->GotoIndexScreen();
  EXPECT_TRUE(index->activeSelf());
  EXPECT_FALSE(pages->activeSelf());
  EXPECT_EQ(WindowManager::parseScreenType("mandalcreator"), Screen::MandalCreator);
  // One letter too many gives no value: a name that merely begins with a screen's name is no
  // match.
  EXPECT_EQ(WindowManager::parseScreenType("indexx"), std::nullopt);
}

// Each row puts one thing in the way of the back key and presses it once. Whatever is open is
// dealt with first and the screen stays; with nothing open the key leads to the index, and on the
// index it quits.
TEST(ScreenFlowBackKey, FollowsTheScreenAndWhatIsOpenOnIt) {
  // PopupOpenAfterATry is the same open popup with the manager's flag for an earlier back press
  // already set, which turns closing into quitting on the index.
  enum State { Nothing, PopupOpen, PopupOpenAfterATry, ExtendBarShown, StampEdited, CategoryOpen };
  struct Case {
    Screen screen;
    State state;
    Screen after;
    bool quits;
  };
  const Case cases[] = {
      {Screen::index, Nothing, Screen::index, true},
      {Screen::index, PopupOpen, Screen::index, false},
      {Screen::index, PopupOpenAfterATry, Screen::index, true},
      {Screen::canvas, PopupOpen, Screen::canvas, false},
      {Screen::canvas, ExtendBarShown, Screen::canvas, false},
      {Screen::canvas, StampEdited, Screen::canvas, false},
      {Screen::canvas, Nothing, Screen::index, false},
      {Screen::selectcoloringpage, Nothing, Screen::index, false},
      {Screen::selectcoloringpage, CategoryOpen, Screen::selectcoloringpage, false},
      {Screen::selectcoloringpage, PopupOpen, Screen::selectcoloringpage, false},
      {Screen::selectsaveddrawingpage, Nothing, Screen::index, false},
      {Screen::MandalCreator, Nothing, Screen::index, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(WindowManager::screenTypeName(c.screen)) + " state " +
                 std::to_string(c.state));
    ScreenFlow s;  // a quit cannot be taken back: each case in a world of its own
    s.wm->SwitchToPage(c.screen);
    // Drops the record of getting to the screen, so what is left comes from the back key.
    s.switches.clear();
    if (c.state == PopupOpen || c.state == PopupOpenAfterATry)
      s.popups->OpenPopup(PopupType::ClearDrawing);
    // Set by hand in place of a first press; the promotion test below reaches the same flag by
    // pressing the key.
    s.wm->CloseByBackButtonTried = c.state == PopupOpenAfterATry;
    s.extend->isShown = c.state == ExtendBarShown;
    s.stamps->isStampInEditMode = c.state == StampEdited;
    s.catalogue->isCategoryOpen = c.state == CategoryOpen;

    s.wm->handleBackButton();
    EXPECT_EQ(s.wm->ActiveScreen, c.after);
    EXPECT_EQ(s.w.quitRequested(), c.quits);
    // Looks at the popup in the plain PopupOpen state alone; in the state after a try the press
    // quits, and whether the popup also closes is left open.
    EXPECT_FALSE(s.popups->IsPopupOpen() && c.state == PopupOpen);
    // These two hold for every row: where the state was set the press must have cleared it,
    // elsewhere it was off from the start.
    EXPECT_FALSE(s.extend->IsShown());
    EXPECT_FALSE(s.stamps->isStampInEditMode);
    // The way out of the canvas reports leaving the canvas, so the drawing is saved.
    if (c.screen == Screen::canvas && c.after == Screen::index) {
      EXPECT_EQ(s.switches,
                (std::vector<std::pair<Screen, Screen>>{{Screen::canvas, Screen::index}}));
    }
  }
}

// Two promotions in a row: the first holds back the switch from the canvas to the index, the
// second appears when the back key is pressed on the index, and the press after that quits.
TEST(ScreenFlowBackKey, APromotionDefersTheWayHomeAndTheSecondBackKeyOnTheIndexQuits) {
  ScreenFlow s(/*promotions=*/true);
  // Valid because the flow was built with promotions, which makes the object behind the base
  // pointer an OfferingPopups.
  auto* offers = static_cast<OfferingPopups*>(s.popups);
  s.wm->SwitchToPage(Screen::canvas);
  s.switches.clear();
  s.wm->handleBackButton();
  // The promotion is open and the canvas stays until it closes.
  EXPECT_EQ(s.wm->ActiveScreen, Screen::canvas);
  EXPECT_TRUE(s.switches.empty());
  // Starts a new input frame between the press that opened the popup and the press that closes it.
  s.w.input().beginFrame();
  s.wm->handleBackButton();  // the back key closes the popup, and its action goes home
  EXPECT_EQ(s.switches, (std::vector<std::pair<Screen, Screen>>{{Screen::canvas, Screen::index}}));

  // On the index this press opens the closing promotion instead of quitting, and sets the flag
  // that lets a later press quit.
  s.wm->handleBackButton();
  EXPECT_FALSE(s.w.quitRequested());
  EXPECT_TRUE(s.wm->CloseByBackButtonTried);
  s.popups->CloseAllPopups();
  s.wm->handleBackButton();
  EXPECT_TRUE(s.w.quitRequested());
  // Two moments for four presses: the second press closed a popup and the last one quit, and
  // neither asked for a promotion.
  EXPECT_EQ(offers->asked,
            (std::vector<PromoMoment>{PromoMoment::BackToCanvas, PromoMoment::AppClose}));
}

// The finished hints are counted by their log lines. Two entries with three stamp requests each
// give 2, since repeats within an entry are dropped; two requests for the font hint in each entry
// give 1 in total.
TEST_F(Screens, TheStampHintPlaysOncePerEntryToTheCanvasAndTheFontHintOncePerRun) {
  LogCapture lines;
  auto* stampBar = w.createNode("StampBar")->addComponent<ScrollView>();
  auto* fontBar = w.createNode("FontBar")->addComponent<ScrollView>();
  wm->StampScrollView = stampBar->ref<ScrollView>();
  wm->TextScrollView = fontBar->ref<ScrollView>();
  // Sixty steps are enough for a hint to reach its end, which is when the counted line is logged.
  const auto run = [&] {
    for (int i = 0; i < 60; ++i)
      w.stepFixed();
  };
  for (int entry = 0; entry < 2; ++entry) {
    // On the second round the canvas is already active, and this switch still counts as a new
    // entry.
    wm->SwitchToPage(Screen::canvas);
    wm->ShowStampScrollExample();
    wm->ShowStampScrollExample();  // a second choice while it plays
    wm->ShowTextScrollExample();
    run();
    wm->ShowStampScrollExample();  // the same entry: no more
    wm->ShowTextScrollExample();
    run();
  }
  EXPECT_EQ(lines.count("the stamp bar's scroll hint is done"), 2u);
  EXPECT_EQ(lines.count("the font bar's scroll hint is done"), 1u);
}

TEST_F(Screens, TheBackKeyWaitsWhileTheAppHasNoFocusOrATextIsTyped) {
  wm->SwitchToPage(Screen::selectsaveddrawingpage);
  // The press made without focus is dropped, not kept: the page is still there, and regaining
  // focus does not replay it.
  w.sendApplicationFocus(false);
  wm->handleBackButton();
  EXPECT_EQ(wm->ActiveScreen, Screen::selectsaveddrawingpage);
  w.sendApplicationFocus(true);

  // Escape while typing cancels the typing and goes nowhere, in that frame and the next.
  auto keyboard = OnScreenKeyboard::open(w, "hello");
  w.input().beginFrame();
  w.input().key({"escape", false, false, false});
  w.stepFixed();
  EXPECT_EQ(wm->ActiveScreen, Screen::selectsaveddrawingpage);
  // The typing has ended by now, yet the Escape in the next frame is still swallowed; otherwise
  // the key that closes the keyboard could also leave the page.
  keyboard->cancel();
  keyboard.reset();
  w.input().beginFrame();
  w.input().key({"escape", false, false, false});
  w.stepFixed();
  EXPECT_EQ(wm->ActiveScreen, Screen::selectsaveddrawingpage);
  // Once the keyboard is gone, Escape is the back key again.
  w.input().beginFrame();
  w.input().key({"escape", false, false, false});
  w.stepFixed();
  EXPECT_EQ(wm->ActiveScreen, Screen::index);
}

TEST(WindowManager, ToolButtonsSwitchOneToggleOnByItsExactName) {
  struct Case {
    const char* tool;
    int on;  // index in Line, Stamp, Fill, Eraser, Text; -1: none
  };
  // Unlike screen names, tool names are matched with their case: "line" selects nothing, and
  // neither does an empty name.
  const Case cases[] = {{"Line", 0}, {"Stamp", 1}, {"Fill", 2}, {"Eraser", 3},
                        {"Text", 4}, {"line", -1}, {"", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    World w;
    auto* wm = w.createNode("WindowManager")->addComponent<WindowManager>();
    auto* extend = w.createNode("ShowExtendBar")->addComponent<ShowExtendBar>();
    Node* row = w.createNode("row");
    auto* group = row->addComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    // The order fixes the indices: toggles[i] here is what Case::on refers to.
    for (const char* name : {"Line", "Stamp", "Fill", "Eraser", "Text"}) {
      auto* t = w.createNode(name, row)->addComponent<Toggle>();
      t->setGroup(group);
      t->onValueChanged.add([&changes, name](bool on) {
        changes.push_back(std::string(name) + (on ? " on" : " off"));
      });
      toggles.push_back(t);
    }
    wm->LineButton = toggles[0]->ref<Toggle>();
    wm->StampButton = toggles[1]->ref<Toggle>();
    wm->FillButton = toggles[2]->ref<Toggle>();
    wm->EraserButton = toggles[3]->ref<Toggle>();
    wm->TextButton = toggles[4]->ref<Toggle>();
    // Goes through the notifying setter, so the record is cleared afterwards and starts empty for
    // the call under test.
    toggles[2]->setIsOn(true);  // the fill tool was on
    changes.clear();
    w.stepFixed();

    wm->ActivateDrawingToolButton(c.tool, true);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(toggles[static_cast<size_t>(i)]->isOn(), i == c.on) << i;
    // Only the toggle that was on is switched off, once.
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes[0], "Fill off");
    // A known tool gives two entries, such as "Fill off" then "Stamp on"; choosing Fill itself
    // gives "Fill off" then "Fill on". An unknown name leaves just the first.
    EXPECT_EQ(changes.size(), c.on >= 0 ? 2u : 1u);
    // Expected for unknown names too: the bar is shown whether or not a toggle was found.
    EXPECT_TRUE(extend->IsShown());
    // The group still keeps its last toggle on afterwards.
    EXPECT_FALSE(group->allowSwitchOff());
  }
}

TEST(WindowManager, WhiteTurnsTheBackgroundsGreyAndTheSizeScalesTheBrushPreviews) {
  World w;
  auto* wm = w.createNode("WindowManager")->addComponent<WindowManager>();
  auto* a = w.createNode("a")->addComponent<Image>();
  auto* b = w.createNode("b")->addComponent<Image>();
  wm->BackgroundsWhiteColorOverride[0] = a->ref<Image>();
  wm->BackgroundsWhiteColorOverride[7] = b->ref<Image>();  // empty slots between are skipped
  Node* preview = w.createNode("preview");
  wm->GuiLineTextures[3] = preview->ref();
  wm->SetButtonbackgroundsOnWhiteColor(true);
  EXPECT_EQ(b->color(), (Color{0.7f, 0.7f, 0.7f, 1}));
  wm->SetButtonbackgroundsOnWhiteColor(false);
  EXPECT_EQ(a->color(), Color::white());
  wm->SetLineSizePercentage(150);
  // 150 percent becomes a factor of 150 / 100 = 1.5 on x and y, while z stays 1.
  EXPECT_EQ(preview->localScale(), (Vec3{1.5f, 1.5f, 1}));
  EXPECT_EQ(wm->lineSizePercentage(), 150);
}

// Whatever sets the size (a key steps it by ten), the nearest size toggle is lit, quietly.
TEST(WindowManager, TheNearestSizeToggleIsLitWhateverSetsTheSize) {
  World w;
  auto* wm = w.createNode("WindowManager")->addComponent<WindowManager>();
  Node* row = w.createNode("sizes");
  auto* group = row->addComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  int notified = 0;
  for (const int size : {30, 100, 170}) {
    auto* t = w.createNode("Size", row)->addComponent<Toggle>();
    t->setGroup(group);
    // Lights the middle toggle to begin with, without a notification, as the real choice would be.
    t->setIsOnWithoutNotify(size == 100);
    t->onValueChanged.add([&notified](bool) { ++notified; });
    wm->lineSizeButtons.push_back({size, t->ref<Toggle>()});
    toggles.push_back(t);
  }
  struct Case {
    int percentage;
    size_t lit;
  };
  // With sizes 30, 100 and 170 the borders lie at 65 and 135. So 140 goes to 170 (30 away against
  // 40) and 130 to 100; 20 and 300 lie outside the range and take the end toggles.
  for (const Case c : {Case{140, 2}, Case{130, 1}, Case{20, 0}, Case{300, 2}, Case{100, 1}}) {
    SCOPED_TRACE(c.percentage);
    wm->SetLineSizePercentage(c.percentage);
    for (size_t i = 0; i < toggles.size(); ++i)
      EXPECT_EQ(toggles[i]->isOn(), i == c.lit) << i;
  }
  // Lighting a toggle must not notify, or its listener could set the size again from the toggle's
  // own value and lose the exact percentage.
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(wm->lineSizePercentage(), 100);
}

TEST(WindowManager, TheBrushPreviewsShowTheBrushTextureAndMissingOnesAreSkipped) {
  World w;
  auto* wm = w.createNode("WindowManager")->addComponent<WindowManager>();
  auto* shown = w.createNode("preview")->addComponent<Image>();
  wm->GuiLineTextures[1] = shown->node().ref();  // the others stay empty
  const TexturePtr hearts = Texture::create(8, 4);
  wm->SetLineTextures(hearts);
  ASSERT_NE(shown->sprite(), nullptr);
  EXPECT_EQ(shown->sprite()->texture, hearts);
  EXPECT_EQ(shown->sprite()->rect, (Rect{0, 0, 4, 4}));  // tiles side by side: the first
  wm->SetLineTextures(nullptr);
  EXPECT_EQ(shown->sprite(), nullptr);
}

}  // namespace
}  // namespace cb
