/*
 * Exercises the bar that rises with brush styles, colour tints or fill gap sizes, and the separate
 * component that picks which bottom bar is up. The bar is wired by hand: bare nodes are stored in
 * its public references, one fixed step lets it start, and then its methods are called and the
 * nodes, the animator flag, the mode and the recorded events are read back. Only one selector node
 * is active at a time, while the mode remembers the last one raised. The gap size also passes
 * through the preferences, so that test plays two runs, one world after the other, over the same
 * data directory.
 */
#include "colour/show_extend_bar.h"

#include <gtest/gtest.h>

#include "colour/show_select_bar.h"
#include "drawing/fill_drawer.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "temp_dir.h"

namespace cb {
namespace {

// Compares with a tolerance because the expected tints are recomputed in float here and may differ
// from the component's result in the last bits.
void expectNear(Color a, Color b) {
  EXPECT_NEAR(a.r, b.r, 1e-5);
  EXPECT_NEAR(a.g, b.g, 1e-5);
  EXPECT_NEAR(a.b, b.b, 1e-5);
  EXPECT_NEAR(a.a, b.a, 1e-5);
}

TEST(ShowExtendBar, TintsLightenToTheBaseThenDarkenGreysTurnBlackEarly) {
  const Color grey{0.5f, 0.5f, 0.5f, 1};
  const Color orange{1, 0.5f, 0, 1};
  // k is the position of the tint button, counted from 0, and base is the colour that button 6
  // shows unchanged.
  struct Case {
    int k;
    Color base, want;
  };
  // The result starts at white when t is 0 and stops 7 % short of the base when t is 1. For grey
  // 0.5 and t = 0.16, f is 0.1488 and each channel is 1 - 0.5 * 0.1488 = 0.9256.
  auto light = [](Color b, float t) {  // white towards the base by 0.93 t
    const float f = 0.93f * t;
    return Color{1 + (b.r - 1) * f, 1 + (b.g - 1) * f, 1 + (b.b - 1) * f, 1};
  };
  // Scales the channels towards black and leaves alpha at 1, so f = 0.14 takes 0.5 to 0.43.
  auto dark = [](Color b, float f) {
    return Color{b.r * (1 - f), b.g * (1 - f), b.b * (1 - f), 1};
  };
  // Below 6 the expected t is 0.16 + 0.14 k, so k = 5 gives 0.86. Above 6 the dark share is 0.14
  // (k - 6), so k = 11 gives 0.70 and k = 13 gives 0.98. At k = 14 the share would be 1.12, which
  // must end as plain black and not as negative channels. Grey is already black at 11, where
  // orange still keeps 30 % of itself.
  const Case cases[] = {
      {0, grey, light(grey, 0.16f)},
      {5, grey, light(grey, 0.86f)},
      {6, grey, grey},
      {7, grey, dark(grey, 0.14f)},
      {10, grey, dark(grey, 0.56f)},
      {11, grey, Color::black()},
      {13, grey, Color::black()},
      {0, orange, light(orange, 0.16f)},
      {6, orange, orange},
      {7, orange, dark(orange, 0.14f)},
      {11, orange, dark(orange, 0.70f)},
      {13, orange, dark(orange, 0.98f)},
      {14, orange, Color::black()},
      {20, orange, Color::black()},
  };
  for (const Case& c : cases) {
    // A failure inside expectNear is reported at the helper's own lines, so the trace adds which k
    // was being compared.
    SCOPED_TRACE(c.k);
    expectNear(ShowExtendBar::TintColor(c.base, c.k), c.want);
  }
  // Alpha blends too: a see-through base lightens from opaque white.
  EXPECT_NEAR(ShowExtendBar::TintColor({1, 0, 0, 0}, 0).a, 1 - 0.93f * 0.16f, 1e-5);
}

TEST(ShowExtendBar, FillsItsButtonsInOrderAndSwitchesBetweenBrushesAndTints) {
  World w;
  Node* bar = w.createNode("ExtendBar");
  auto* extend = bar->addComponent<ShowExtendBar>();
  auto* anim = bar->addComponent<Animator>();
  Node* buttons = w.createNode("tints", bar);
  // Child order matters: child k of the container shows tint k, which is why child 6 is read below
  // as the base and child 11 as the first black for a grey.
  for (int k = 0; k < 14; ++k)
    w.createNode("Tint" + std::to_string(k), buttons)->addComponent<Image>();
  Node* styles = w.createNode("styles", bar);
  Node* tints = w.createNode("tintSelector", bar);
  extend->colorTintSelectorButtonContainer = buttons->ref();
  extend->lineStyleSelector = styles->ref();
  extend->colorTintSelector = tints->ref();
  extend->extendbarAnimator = anim->ref<Animator>();
  std::vector<std::string> events;
  extend->OnUsageEvent.add([&](const std::string& e) { events.push_back(e); });
  w.stepFixed();

  // Made with pure blue; the tint colour itself is not touched.
  EXPECT_EQ(buttons->child(6)->getComponent<Image>()->color(), (Color{0, 0, 1, 1}));
  // The clear colour marks that no base has been chosen yet, although the buttons are already
  // painted.
  EXPECT_EQ(extend->CurrentColorOfTintSelector(), Color::clear());

  Node* pencil = w.createNode("pencil");
  pencil->addComponent<Image>()->setColor({0.5f, 0.5f, 0.5f, 1});
  // The base is taken from the Image on the node passed in, and the buttons are repainted in the
  // same call, without another step.
  extend->SetColorsOfColorTintPicker(pencil);
  EXPECT_EQ(extend->CurrentColorOfTintSelector(), (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(buttons->child(11)->getComponent<Image>()->color(), Color::black());

  // Raising for colours does four things at once: it sets the animator flag, swaps the active
  // selector, records the mode and sends one usage event.
  extend->ShowExtendBarColor(true);
  EXPECT_TRUE(extend->IsShown());
  EXPECT_TRUE(anim->getBool("Up"));
  EXPECT_TRUE(extend->IsColorTintSelectorActive());
  EXPECT_FALSE(styles->activeSelf());
  EXPECT_EQ(extend->currentMode, ExtendBarModes::color);
  EXPECT_EQ(events, std::vector<std::string>{"ComplexColorPicker"});

  // The bar is still up here, so this changes the selector in place without lowering it first.
  extend->ShowExtendBarLine(true);
  EXPECT_TRUE(styles->activeSelf());
  EXPECT_FALSE(extend->IsColorTintSelectorActive());
  EXPECT_EQ(extend->currentMode, ExtendBarModes::line);

  extend->ShowExtendBarColor(false);  // lowers it, keeps the mode
  EXPECT_FALSE(extend->IsShown());
  EXPECT_FALSE(anim->getBool("Up"));
  EXPECT_EQ(extend->currentMode, ExtendBarModes::line);
  // Still the single event from raising the colours: neither the change to the brushes nor the
  // lowering sends one.
  EXPECT_EQ(events.size(), 1u);
}

// The fill tool's gap sizes: raised alone, the choice told to the fill tool, shown on its toggle,
// announced and stored; the stored choice comes back in a new run; a stored size that is not a
// choice is off.
TEST(ShowExtendBar, RaisesTheGapSizesAndStoresTheChoice) {
  // The preferences are kept under the data directory, so it is redirected before the bar loads or
  // stores anything.
  TempDir data;
  setDataDirectory(data.path);
  {
    World w;
    Node* bar = w.createNode("ExtendBar");
    auto* extend = bar->addComponent<ShowExtendBar>();
    auto* anim = bar->addComponent<Animator>();
    Node* styles = w.createNode("styles", bar);
    Node* tints = w.createNode("tintSelector", bar);
    Node* gaps = w.createNode("gaps", bar);
    extend->lineStyleSelector = styles->ref();
    extend->colorTintSelector = tints->ref();
    extend->fillGapSelector = gaps->ref();
    extend->extendbarAnimator = anim->ref<Animator>();
    auto* group = gaps->addComponent<ToggleGroup>();
    // The order of this list fixes the indices used below: fillGapToggles[0] is off and
    // fillGapToggles[3] is size 8.
    for (int size : {0, 2, 4, 8}) {
      auto* t = w.createNode("Gap" + std::to_string(size), gaps)->addComponent<Toggle>();
      t->setGroup(group);
      extend->fillGapToggles.push_back({size, t->ref<Toggle>()});
    }
    // The bar gets no reference to this drawer, so a chosen size has to reach it without any
    // wiring from here.
    auto* fill = w.createNode("fillDrawerObject")->addComponent<FillDrawer>();
    std::vector<int> announced;
    // Attached before the load, so the empty list below shows that loading a size does not
    // announce it; a choice made through SetFillGapSize does.
    extend->OnFillGapSizeChanged.add([&](int size) { announced.push_back(size); });
    w.stepFixed();
    extend->LoadFillGapSize();
    EXPECT_EQ(extend->FillGapSize(), 0);  // nothing stored: off
    EXPECT_TRUE(announced.empty());

    extend->ShowExtendBarFill(true);
    EXPECT_TRUE(extend->IsShown());
    EXPECT_TRUE(anim->getBool("Up"));
    EXPECT_TRUE(gaps->activeSelf());
    EXPECT_FALSE(styles->activeSelf());
    EXPECT_FALSE(tints->activeSelf());
    EXPECT_EQ(extend->currentMode, ExtendBarModes::fill);

    extend->SetFillGapSize(8);
    EXPECT_EQ(fill->GapSize(), 8);
    EXPECT_TRUE(extend->fillGapToggles[3].second->isOn());
    EXPECT_FALSE(extend->fillGapToggles[0].second->isOn());
    EXPECT_EQ(announced, std::vector<int>{8});

    extend->ShowExtendBarLine(true);  // the brushes take the bar
    EXPECT_FALSE(gaps->activeSelf());
    EXPECT_TRUE(styles->activeSelf());
    w.destroyAll();
  }
  closePreferences();  // as at the end of a run
  {
    World w;
    // This bar has no toggles, selectors or animator. Loading must cope with that, and 8 is
    // accepted although fillGapToggles is empty, so the valid sizes do not come from that list.
    auto* extend = w.createNode("ExtendBar")->addComponent<ShowExtendBar>();
    auto* fill = w.createNode("fillDrawerObject")->addComponent<FillDrawer>();
    extend->LoadFillGapSize();
    EXPECT_EQ(extend->FillGapSize(), 8);
    EXPECT_EQ(fill->GapSize(), 8);
    // Written straight to the preferences, past SetFillGapSize. The same bar then goes from 8 to
    // 0, so a bad stored value replaces the current size and does not leave it standing.
    preferences().setInt(ShowExtendBar::kFillGapSizeKey, 5);
    extend->LoadFillGapSize();
    EXPECT_EQ(fill->GapSize(), 0);
    w.destroyAll();
  }
  closePreferences();
  // The data directory is a setting for the whole process and must not go on naming this test's
  // temporary one.
  setDataDirectory("");
}

TEST(ShowSelectBar, RaisesOneBottomBarAndAllDownKeepsTheFontBar) {
  struct Case {
    const char* bar;
    bool color, stamp, text;
  };
  // Each starts from all three up.
  const Case cases[] = {
      {"colorbar", true, false, false}, {"stampbar", false, true, false},
      {"fontbar", false, false, true},  {"alldown", false, false, true},
      {"ColorBar", true, true, true},   {"", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bar);
    World w;
    Node* n = w.createNode("SelectBar");
    auto* anim = n->addComponent<Animator>();
    auto* select = n->addComponent<ShowSelectBar>();
    // The component raises the colour bar when it starts, so this step has to come before the
    // flags are read or overwritten.
    w.stepFixed();
    EXPECT_TRUE(anim->getBool("ColorBarUp"));
    EXPECT_FALSE(anim->getBool("StampBarUp"));
    // With all three up, a name that lowers bars can be told from one that is ignored: "ColorBar"
    // differs from "colorbar" only in case and changes nothing.
    for (const char* p : {"ColorBarUp", "StampBarUp", "TextBarUp"})
      anim->setBool(p, true);
    select->DoShowBar(c.bar);
    EXPECT_EQ(anim->getBool("ColorBarUp"), c.color);
    EXPECT_EQ(anim->getBool("StampBarUp"), c.stamp);
    EXPECT_EQ(anim->getBool("TextBarUp"), c.text);
  }
}

}  // namespace
}  // namespace cb
