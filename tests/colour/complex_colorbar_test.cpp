#include "colour/complex_colorbar.h"
#include "colour_wiring.h"

#include <gtest/gtest.h>

#include "colour/color_picker_manager.h"
#include "colour/main_color_bar_controller.h"
#include "colour/push_down.h"
#include "colour/remove_pencil.h"
#include "colour/show_extend_bar.h"
#include "drawing/drawer_main.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_canvas.h"
#include "temp_dir.h"

namespace cb {
namespace {

const Color kBlue{0, 0, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kA{0.2f, 0.4f, 0.6f, 1};  // bytes 33 66 99 FF: exact after a round trip
// Bytes CC 99 66 FF, which are exact too.
const Color kB{0.8f, 0.6f, 0.4f, 1};

// A strip of 300 units in view: history, a hidden rainbow pencil, the blue start pencil and a
// red one, on a content 1000 units wide; the drawing controller with the real colour bars.
struct Strip : ::testing::Test {
  TempDir dir{"cb-colour"};
  // The pointers below are to nodes and components made in this world; the fixture never frees
  // them.
  World w;
  Node* content = nullptr;
  Node* history = nullptr;
  Node* rainbow = nullptr;
  Node* start = nullptr;
  Node* red = nullptr;
  ScrollView* scroll = nullptr;
  ComplexColorbar* bar = nullptr;
  DrawerMain* dm = nullptr;

  // Makes a pencil 45 units wide with what the strip expects on it: an image for the colour, an
  // animator and a `PushDown`. It reads `content`, so that node must be made first for the pencils
  // to share one group.
  Node* pencil(const char* name, Node* parent, Color c) {
    Node* n = w.createNode(name, parent);
    rectOf(*n).set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {45, 100});
    n->addComponent<Image>()->setColor(c);
    n->addComponent<Animator>();
    auto* push = n->addComponent<PushDown>();
    if (content != nullptr) push->group = content->ref();  // one pencil up in the whole strip
    return n;
  }

  void SetUp() override {
    setDataDirectory(dir.path);
    w.screen() = {1000, 2000, 0};
    Node* canvas = w.createNode("Canvas");
    canvas->addComponent<UICanvas>();
    Node* view = w.createNode("strip", canvas);
    rectOf(*view).set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 120});
    scroll = view->addComponent<ScrollView>();
    scroll->setVertical(false);
    scroll->setInertia(false);
    content = w.createNode("content", view);
    rectOf(*content).set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 120});
    scroll->setContent(&rectOf(*content));
    rainbow = pencil(PushDown::kRainbowName, content, Color::white());
    rainbow->setActive(false);
    history = w.createNode("history", content);
    rectOf(*history);
    start = pencil("blue", content, kBlue);
    red = pencil("red", content, kRed);
    Node* mother = pencil("mother", canvas, Color::white());
    mother->setActive(false);

    bar = w.createNode("ComplexColorbar")->addComponent<ComplexColorbar>();
    bar->coloringPencilsContainer = content->ref();
    bar->historyPencilsContainer = history->ref();
    bar->rainbowPencil = rainbow->ref();
    bar->startColorPencil = start->ref();
    bar->motherHistoryPencil = mother->ref();
    bar->pencilScrollRect = scroll->ref<ScrollView>();
    bar->verspringingScrollrectBijVerwijderingRainbow = 0.05f;
    dm = w.createNode("DrawerMain")->addComponent<DrawerMain>();
    dm->colorBars = w.createNode("Bars")->addComponent<MainColorBarController>();
    dm->activeDrawingMode = DrawingModes::fill;
    wireColours(w);
    w.stepFixed();
  }
  void TearDown() override {
    preferences().deleteAll();
    setDataDirectory("");
  }
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 30 + 0.5f); ++i) {
      w.input().beginFrame();
      w.stepFixed();
    }
  }
  std::vector<Node*> historyPencils() const { return history->children(); }
  static bool isUp(Node* n) { return n->getComponent<PushDown>()->pencilIsUp; }
};

TEST_F(Strip, ChoosingTheSameColourTwiceAddsOnePencilAndScrollsToTheStart) {
  Node* picked = w.createNode("picked");
  picked->addComponent<Image>()->setColor(kA);
  bar->SelectNewColorFromTintSelector(picked);
  EXPECT_EQ(dm->curColor, kA);
  ASSERT_EQ(historyPencils().size(), 1u);
  EXPECT_EQ(historyPencils()[0]->name(), "CustomColor");
  // One history pencil widens the content by 53: its own 45 units and 8 more.
  EXPECT_FLOAT_EQ(bar->contentWidth(), 1000 + 53);

  // Moves the view away first, so that the return to the start can be seen. The colour is already
  // in the history, so neither a pencil nor width is added.
  scroll->setHorizontalNormalizedPosition(0.7f);
  bar->SelectNewColorFromTintSelector(picked);
  EXPECT_EQ(historyPencils().size(), 1u);
  EXPECT_FLOAT_EQ(bar->contentWidth(), 1000 + 53);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  EXPECT_FLOAT_EQ(bar->ColorScrollPosition, 0);
  // The raise comes 0.2 s later, and only that pencil stands up.
  EXPECT_FALSE(isUp(historyPencils()[0]));
  // 0.3 s is 9 frames, past the 6 that the raise waits.
  seconds(0.3f);
  EXPECT_TRUE(isUp(historyPencils()[0]));
  EXPECT_FALSE(isUp(start));
}

// kB is added first and kA second, so kA is the newer and leads both the stored text and the
// strip. After loading, it is the newest pencil that gives the current colour, and the start
// pencil must stay down.
TEST_F(Strip, AHistoryIsStoredNewestFirstAndReopensWithTheNewestRaisedAndCurrent) {
  bar->AddColorToHystory(kB, true);
  bar->AddColorToHystory(kA, true);
  bar->SaveColorHistory("heart1_26_12_23");
  EXPECT_EQ(preferences().getString("heart1_26_12_23-colorhystory"), "336699FF,CC9966FF");

  // Empties the strip, so the pencils found after loading can come from the stored text alone.
  bar->ResetColorBar();
  EXPECT_TRUE(historyPencils().empty());
  // Saving an empty history keeps what was stored.
  bar->SaveColorHistory("heart1_26_12_23");
  EXPECT_EQ(preferences().getString("heart1_26_12_23-colorhystory"), "336699FF,CC9966FF");

  bar->LoadColorHystory("heart1_26_12_23");
  ASSERT_EQ(historyPencils().size(), 2u);
  EXPECT_EQ(historyPencils()[0]->getComponent<Image>()->color(), kA);
  EXPECT_EQ(historyPencils()[1]->getComponent<Image>()->color(), kB);
  EXPECT_EQ(dm->curColor, kA);
  seconds(0.3f);
  EXPECT_TRUE(isUp(historyPencils()[0]));
  EXPECT_FALSE(isUp(historyPencils()[1]));
  EXPECT_FALSE(isUp(start));
}

// Two kinds of nothing are told apart: a key that was never stored leaves the current colour
// alone, while a stored text without one readable colour sets it to white.
TEST_F(Strip, LoadingSkipsBadEntriesAndAMissingKeyChangesNothing) {
  dm->curColor = kRed;
  bar->LoadColorHystory("never-saved");
  EXPECT_TRUE(historyPencils().empty());
  EXPECT_EQ(dm->curColor, kRed);

  preferences().setString("odd-colorhystory", ",336699FF,,nonsense,CC9966FF,");
  bar->LoadColorHystory("odd");
  ASSERT_EQ(historyPencils().size(), 2u);
  EXPECT_EQ(historyPencils()[0]->getComponent<Image>()->color(), kA);
  EXPECT_EQ(dm->curColor, kA);

  // Nothing readable: the colour becomes white.
  preferences().setString("empty-colorhystory", ",,");
  bar->LoadColorHystory("empty");
  EXPECT_EQ(dm->curColor, Color::white());
}

TEST_F(Strip, ResetReturnsToTheStartColourTheStartAndTheBaseWidth) {
  bar->AddColorToHystory(kA, true);
  bar->AddColorToHystory(kB, false);
  // `historyPencils` lists inactive children too, so the empty list below proves that the hidden
  // pencil was really removed.
  historyPencils()[0]->setActive(false);  // hidden ones go too
  dm->curColor = kRed;
  scroll->setHorizontalNormalizedPosition(0.5f);
  bar->ColorScrollPosition = 0.5f;
  bar->ResetColorBar();
  EXPECT_TRUE(historyPencils().empty());
  EXPECT_EQ(dm->curColor, kBlue);
  // Both added pencils had widened the content; the reset goes back to the base width and does not
  // merely subtract.
  EXPECT_FLOAT_EQ(bar->contentWidth(), 1000);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  EXPECT_FLOAT_EQ(bar->ColorScrollPosition, 0);
  // The start pencil is raised with a delay as well, so its state is read after 0.3 s.
  seconds(0.3f);
  EXPECT_TRUE(isUp(start));
}

TEST_F(Strip, TheRainbowPencilWidensOnceAndKeepsTheViewAboveItsThresholds) {
  // The content's width changes under the view, so the normalised position moves with it;
  // above the thresholds the shift is added on top, so the visible pencils stay in place.
  struct Case {
    bool show;
    float before;
    float shift;  // what is added to the position the width change leaves
    bool toStart;
  };
  const Case cases[] = {
      {true, 0.015f, 0, false},  // not above 0.02: no shift
      {true, 0.5f, 0.05f, false},
      {false, 0.005f, 0, true},  // below 0.01: exactly the start
      {false, 0.5f, -0.05f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.show) + " at " + std::to_string(c.before));
    // Starts from the opposite state, so that the call has something to change.
    rainbow->setActive(!c.show);
    const float oldWidth = c.show ? 1000 : 1053, newWidth = c.show ? 1053 : 1000;
    // The width is set by hand to match that state, and before the position, since a normalised
    // position is a share of the width that lies outside the view.
    rectOf(*content).setSizeWithCurrentAnchors(0, oldWidth);
    scroll->setHorizontalNormalizedPosition(c.before);
    bar->ColorScrollPosition = c.before;
    bar->ActivateRainbowTool(c.show);
    EXPECT_EQ(rainbow->activeSelf(), c.show);
    EXPECT_FLOAT_EQ(bar->contentWidth(), newWidth);
    // The offset in units stays the same while the scrollable width changes. Showing at 0.5 gives
    // 0.5 × 700 / 753, about 0.465, and with the shift about 0.515; hiding at 0.5 gives 0.5 × 753
    // / 700, about 0.538, and with the shift about 0.488.
    const float left = c.before * (oldWidth - 300) / (newWidth - 300);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.toStart ? 0 : left + c.shift, 1e-4);
    if (c.shift != 0) {  // remembered only when shifted
      EXPECT_NEAR(bar->ColorScrollPosition, left + c.shift, 1e-4);
    }
    // A second time changes nothing.
    bar->ActivateRainbowTool(c.show);
    // Were the pencil's 53 units counted again, the width would be 1106 after showing or 947 after
    // hiding.
    EXPECT_FLOAT_EQ(bar->contentWidth(), newWidth);
  }
}

// Being up and being the active colour are separate: the rainbow takes the first from the colour
// pencil but not the second. That mark is what lets the strip find the right pencil again when the
// rainbow is left.
TEST_F(Strip, TheRainbowLowersTheColourPencilButLeavesItMarked) {
  start->getComponent<PushDown>()->doPush();
  rainbow->setActive(true);
  rainbow->getComponent<PushDown>()->doPush();
  EXPECT_FALSE(isUp(start));
  EXPECT_TRUE(start->getComponent<PushDown>()->isActiveColor);
  EXPECT_FALSE(rainbow->getComponent<PushDown>()->isActiveColor);
  // Leaving the rainbow: the rebuild raises the marked pencil of the current colour.
  dm->curColor = kBlue;
  bar->RebuildColorBar();
  seconds(0.3f);
  EXPECT_TRUE(isUp(start));
  EXPECT_FALSE(isUp(rainbow));
  // A lowered pencil's animator is switched off once it has rested 3 s.
  EXPECT_TRUE(rainbow->getComponent<Animator>()->enabled());
  // Takes the rainbow pencil past its 3 s of rest. The raised pencil's animator must go on
  // running, as the last check shows.
  seconds(3.1f);
  EXPECT_FALSE(rainbow->getComponent<Animator>()->enabled());
  EXPECT_TRUE(start->getComponent<Animator>()->enabled());
}

// While the demonstration runs the view glides with a deceleration rate of 0.7; when it is over
// the rate is 0.08 and `ColorScrollShown` is set.
TEST_F(Strip, TheScrollDemonstrationRunsOncePerRun) {
  bar->ShowColorScrollExample();
  seconds(0.2f);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.4f, 1e-5);
  EXPECT_FLOAT_EQ(scroll->decelerationRate(), 0.7f);
  seconds(2.5f);
  EXPECT_TRUE(bar->ColorScrollShown);
  EXPECT_FLOAT_EQ(scroll->decelerationRate(), 0.08f);

  // Back at the start, so that a second demonstration would show as movement.
  scroll->setHorizontalNormalizedPosition(0);
  bar->ShowColorScrollExample();
  seconds(0.5f);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
}

// Notes the picker's openings and closings in order and ignores the other popups; it always says
// that no popup is open.
struct FakePopups : Component, IPopups {
  std::vector<std::string> calls;
  bool IsPopupOpen() const override { return false; }
  void ShowColorPicker(bool show) override { calls.push_back(show ? "open" : "close"); }
  void ShowClearPopup(bool) override {}
  void CloseAllPopups() override {}
  void ShowZoomExplain(bool) override {}
};

TEST_F(Strip, ThePickerShowsTheColourInUseAndItsChoiceJoinsTheHistory) {
  Node* popup = w.createNode("ColorPickerPopup");
  auto* popups = popup->addComponent<FakePopups>();
  auto* picker = popup->addComponent<ColorPickerManager>();
  picker->popups = popups;
  wireColours(w);
  auto* old1 = w.createNode("old1")->addComponent<Image>();
  auto* old2 = w.createNode("old2")->addComponent<Image>();
  Node* chosen = w.createNode("new");
  chosen->addComponent<Image>();
  picker->oldColorPart1 = old1->ref<Image>();
  picker->oldColorPart2 = old2->ref<Image>();
  picker->newColor = chosen->ref();
  dm->curColor = kRed;

  picker->OpenColorPicker(1);
  EXPECT_EQ(old1->color(), kRed);
  EXPECT_EQ(old2->color(), kRed);
  EXPECT_EQ(chosen->getComponent<Image>()->color(), kRed);
  chosen->getComponent<Image>()->setColor(kA);  // what the control shows under the finger
  picker->SelectNewColor();
  EXPECT_EQ(dm->curColor, kA);
  EXPECT_EQ(old1->color(), kA);
  EXPECT_EQ(old2->color(), kA);
  ASSERT_EQ(historyPencils().size(), 1u);
  picker->OpenColorPicker(0);  // status 0 closes, and still repaints
  EXPECT_EQ(popups->calls, (std::vector<std::string>{"open", "close", "close"}));
}

// A history pencil with its bin, ghost and remover, as the screen builds them.
struct Bin : Strip {
  Node* binPanel = nullptr;
  Node* ghostLayer = nullptr;
  // The history pencil under test, with its own `RemovePencil` in `remover`; both are filled in at
  // the end of `SetUp`.
  Node* added = nullptr;
  RemovePencil* remover = nullptr;

  void SetUp() override {
    Strip::SetUp();
    Node* canvas = w.find("Canvas");
    binPanel = w.createNode("bin", canvas);
    rectOf(*binPanel).set({0, 0}, {0, 0}, {0, 0}, {0, -200}, {1000, 300});
    binPanel->addComponent<Image>();
    binPanel->setTag(RemovePencil::kBinTag);
    binPanel->setActive(false);
    ghostLayer = w.createNode("ghosts", canvas);
    rectOf(*ghostLayer).stretch();
    Node* mother = bar->motherHistoryPencil.get();
    Node* ghost = w.createNode("ghost", mother);
    auto* ghostImage = ghost->addComponent<Image>();
    ghostImage->setRaycastTarget(false);
    auto* rp = mother->addComponent<RemovePencil>();
    rp->pencilButton = mother->ref();
    rp->pencilBackground = mother->getComponent<Image>()->ref<Image>();
    rp->parentPencil = mother->ref();
    rp->placeholderPencilBackground = ghostImage->ref<Image>();
    rp->pencilTrashBinRect = binPanel->ref();
    rp->toBeRemovedUsedColoringPencilsParent = ghostLayer->ref();
    rp->usedColoringPencilsScrollRect = scroll->ref<ScrollView>();
    wireColours(w);
    bar->AddColorToHystory(kA, false);
    added = historyPencils().at(0);
    remover = added->getComponent<RemovePencil>();
    w.stepFixed();
  }
  bool down = false;
  void pointer(Vec2 p, bool held) {
    w.input().beginFrame();
    if (held && !down)
      w.input().touchDown(0, p);
    else if (held)
      w.input().touchMove(0, p);
    else
      w.input().touchUp(0);
    down = held;
    w.stepFixed();
  }
};

// Holding still for 0.6 s is enough to open the bin. The pencil itself then turns fully
// transparent while the ghost takes its place, and the strip stops scrolling so that it does not
// follow the finger.
TEST_F(Bin, AHeldPencilOpensTheBinAndIsRemovedOverIt) {
  const Vec2 at = rectOf(*added).screenBounds().center();
  pointer(at, true);
  // The press is passed to the remover by hand, after the frame in which the finger went down.
  remover->OnPointerDown(at);
  EXPECT_EQ(dm->curColor, kA);
  seconds(0.6f);
  EXPECT_TRUE(remover->isBinOpened);
  EXPECT_TRUE(binPanel->activeSelf());
  EXPECT_FALSE(scroll->enabled());
  EXPECT_FLOAT_EQ(added->getComponent<Image>()->color().a, 0);
  pointer({500, 10}, true);  // over the bin, which has slid up to 0
  pointer({500, 10}, false);
  EXPECT_TRUE(historyPencils().empty());
  EXPECT_TRUE(scroll->enabled());
  // The strip keeps its width until the next reset.
  EXPECT_FLOAT_EQ(bar->contentWidth(), 1053);
  // The bin goes away with a delay after the drop, so the panel is checked later than the strip.
  seconds(0.6f);
  EXPECT_FALSE(binPanel->activeSelf());
}

// A sideways move marks the press as a scroll until the finger lifts: going up 200 afterwards or
// waiting 0.6 s no longer opens the bin. Lifting clears the mark, so the second press starts
// afresh.
TEST_F(Bin, ASidewaysPressNeverOpensTheBinAndADropElsewherePutsThePencilBack) {
  const Vec2 at = rectOf(*added).screenBounds().center();
  pointer(at, true);
  remover->OnPointerDown(at);
  pointer({at.x + 20, at.y}, true);  // 2 % of the width
  pointer({at.x + 20, at.y + 200}, true);
  seconds(0.6f);
  EXPECT_FALSE(remover->isBinOpened);
  pointer({at.x + 20, at.y + 200}, false);
  EXPECT_FALSE(remover->hasFingerSwipedTooMuchOnXAxis);

  // Pulled up: opens at once; dropped away from the bin it comes back whole.
  pointer(at, true);
  remover->OnPointerDown(at);
  // 40 units up is 2 % of the screen's height of 2000, and the bin is open by the end of that
  // frame without any waiting.
  pointer({at.x, at.y + 40}, true);
  EXPECT_TRUE(remover->isBinOpened);
  pointer({at.x, 1500}, true);
  pointer({at.x, 1500}, false);
  ASSERT_EQ(historyPencils().size(), 1u);
  EXPECT_FLOAT_EQ(added->getComponent<Image>()->color().a, 1);
  // This variable holds the ghost's parent, not the ghost: after the drop the ghost must hang
  // under its own pencil again and not in the ghost layer.
  Node* ghost = remover->placeholderPencilBackground->node().parent();
  EXPECT_EQ(ghost, added);
}

}  // namespace
}  // namespace cb
