/*
 * Puts toggles, buttons, sliders, layout groups, animators, a colour picker and a label on the
 * fixture's canvas and works them as a user or a caller would. Touches go through the fixture's
 * down, move and up, each of which steps one frame, so input has been handled by the time the next
 * line checks. Listeners append to local lists, which lets the tests count notifications as well
 * as compare the final state.
 */
#include <gtest/gtest.h>

#include "platform/ui/animator.h"
#include "platform/ui/color_picker.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_fixture.h"

namespace cb::test {
namespace {

using WidgetsTest = UiWorld;

TEST_F(WidgetsTest, ToggleGroupSwitchesExactlyOncePerRealChange) {
  Node* g = world.createNode("group", root);
  auto* group = g->addComponent<ToggleGroup>();
  std::vector<std::string> log;
  std::vector<Toggle*> t;
  for (int i = 0; i < 3; ++i) {
    Node* n = box(("t" + std::to_string(i)).c_str(), {i * 200.0f, 0, 150, 150}, g);
    auto* tg = n->addComponent<Toggle>();
    tg->setGroup(group);
    // The index is captured by value because the loop variable is gone when the listener runs.
    tg->onValueChanged.add(
        [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
    t.push_back(tg);
  }
  t[0]->setIsOn(true);
  EXPECT_EQ(log, (std::vector<std::string>{"0+"}));
  log.clear();
  // The second toggle spans x from 200 to 350, so this tap hits it.
  tap({250, 50});  // t1 on, t0 off: each fires once
  EXPECT_TRUE(t[1]->isOn());
  EXPECT_FALSE(t[0]->isOn());
  // The order of the two events is left open; the count and the two searches together fix the
  // content.
  EXPECT_EQ(log.size(), 2u);
  EXPECT_NE(std::find(log.begin(), log.end(), "0-"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "1+"), log.end());
  log.clear();
  // No real change: nothing fires. Tapping the toggle that is on cannot switch the group off.
  t[1]->setIsOn(true);
  tap({250, 50});
  EXPECT_TRUE(t[1]->isOn());
  EXPECT_TRUE(log.empty());
  // With switching off allowed, the same tap that did nothing before now clears the group.
  group->setAllowSwitchOff(true);
  tap({250, 50});
  EXPECT_EQ(log, (std::vector<std::string>{"1-"}));
  EXPECT_FALSE(group->anyTogglesOn());
  log.clear();
  t[2]->setIsOnWithoutNotify(true);
  EXPECT_TRUE(log.empty());
}

TEST_F(WidgetsTest, APressedButtonShrinksAboutItsCentreAndComesBack) {
  Node* n = box("button", {100, 100, 200, 80});  // pivot at the bottom-left
  n->addComponent<Button>();
  // The centre is compared before and during the press because plain scaling about the bottom-left
  // pivot would move it.
  const Rect rest = rectOf(*n).screenBounds();
  down({150, 120});
  const Rect pressed = rectOf(*n).screenBounds();
  EXPECT_LT(pressed.width, rest.width);
  EXPECT_NEAR(pressed.center().x, rest.center().x, 1e-3);
  EXPECT_NEAR(pressed.center().y, rest.center().y, 1e-3);
  up();
  // The rectangle must match exactly, so repeated presses cannot make the button drift.
  EXPECT_EQ(rectOf(*n).screenBounds(), rest);
}

TEST_F(WidgetsTest, ACopiedTemplateHasItsOwnGroupAndReferences) {
  Node* bar = box("bar", {0, 0, 400, 100});
  auto* group = bar->addComponent<ToggleGroup>();
  for (int i = 0; i < 2; ++i) {
    Node* t = box("t", {i * 200.0f, 0, 100, 100}, bar);
    Node* check = box("check", {0, 0, 100, 100}, t);
    auto* tg = t->addComponent<Toggle>();
    tg->setGraphic(check->getComponent<Image>());
    tg->setGroup(group);
  }
  // References inside the copied tree must point into the copy. If the copied toggles kept the old
  // group, it would hold four toggles and the copy's group none.
  Node* copy = world.instantiate(*bar, root);
  auto* copyGroup = copy->getComponent<ToggleGroup>();
  ASSERT_NE(copyGroup, nullptr);
  EXPECT_EQ(copyGroup->toggles().size(), 2u);
  EXPECT_EQ(group->toggles().size(), 2u);
  Toggle* ct = copy->child(0)->getComponent<Toggle>();
  EXPECT_EQ(ct->group(), copyGroup);
  EXPECT_EQ(&ct->graphic()->node(), copy->child(0)->child(0));
  ct->setIsOn(true);
  // Switching on a copied toggle must not reach the template's group.
  EXPECT_FALSE(group->anyTogglesOn());
}

TEST_F(WidgetsTest, ToggleShowsItsGraphicOnlyWhileOn) {
  Node* n = box("t", {0, 0, 100, 100});
  Node* check = box("check", {0, 0, 100, 100}, n);
  auto* tg = n->addComponent<Toggle>();
  tg->setGraphic(check->getComponent<Image>());
  // Assigning the graphic hides it at once, since the toggle is still off; no frame is stepped in
  // between.
  EXPECT_FALSE(check->getComponent<Image>()->enabled());
  tap({50, 50});
  EXPECT_TRUE(tg->isOn());
  EXPECT_TRUE(check->getComponent<Image>()->enabled());
}

TEST_F(WidgetsTest, SliderClampsRoundsAndFollowsTheFinger) {
  Node* n = box("slider", {100, 0, 400, 60});
  Node* fill = world.createNode("fill", n);
  rectOf(*fill).stretch();
  auto* s = n->addComponent<Slider>();
  s->setFillRect(&rectOf(*fill));
  s->setRange(0, 10);
  s->setWholeNumbers(true);
  std::vector<float> changes, ends;
  s->onValueChanged.add([&](float v) { changes.push_back(v); });
  s->onDragEnded.add([&](float v) { ends.push_back(v); });
  struct Case {
    float set, want;
  };
  // Values are rounded and then held in the range 0 to 10; a value that is not a number becomes
  // the minimum.
  for (Case c : {Case{3.4f, 3}, Case{3.6f, 4}, Case{-5, 0}, Case{99, 10}, Case{NAN, 0}}) {
    s->setValue(c.set);
    EXPECT_EQ(s->value(), c.want) << c.set;
  }
  // Each row changes the value, so each one notifies: 3, 4, 0, 10 and back to 0.
  EXPECT_EQ(changes, (std::vector<float>{3, 4, 0, 10, 0}));
  changes.clear();
  // The slider starts at x = 100 and is 400 wide, so the finger's share of the width times 10 is
  // the raw value.
  down({100 + 400 * 0.26f, 30});  // 2.6 rounds to 3
  EXPECT_EQ(s->value(), 3);
  move({100 + 400 * 0.5f, 30});
  move({100 + 400 * 0.74f, 30});
  move({900, 30});  // past the end: the maximum
  up();
  // The moves give 5, then 7.4 rounded to 7, then 10. Lifting the finger adds no change, and the
  // end of the drag is reported once with the last value.
  EXPECT_EQ(changes, (std::vector<float>{3, 5, 7, 10}));
  EXPECT_EQ(ends, (std::vector<float>{10}));
  EXPECT_FLOAT_EQ(rectOf(*fill).anchorMax().x, 1);
  s->setValueWithoutNotify(5);
  // The fill's right anchor is the value's share of the range, 5 / 10, and it follows even a
  // silent change.
  EXPECT_FLOAT_EQ(rectOf(*fill).anchorMax().x, 0.5f);
  EXPECT_EQ(changes.size(), 4u);
}

TEST_F(WidgetsTest, LayoutGroupsPlaceChildrenAndFitTheirContent) {
  Node* row = world.createNode("row", root);
  // The row hangs from the top-left corner, and its width of 10 is a placeholder that fitting must
  // replace.
  rectOf(*row).set({0, 1}, {0, 1}, {0, 1}, {0, 0}, {10, 100});
  auto* h = row->addComponent<LayoutGroup>(LayoutKind::Horizontal);
  h->setPadding({10, 20, 5, 5});
  h->setSpacing(8);
  h->setFitContent(true);
  for (float w : {50.0f, 70.0f, 30.0f})
    rectOf(*world.createNode("c", row)).setSizeDelta({w, 40});
  // An inactive child must take neither width nor spacing, so the sum below has three widths and
  // two gaps.
  world.createNode("hidden", row)->setActive(false);
  // Layout is refreshed by hand, so the results can be read without stepping a frame.
  canvas->refreshLayout();
  EXPECT_EQ(rectOf(*row).size().x, 10 + 50 + 8 + 70 + 8 + 30 + 20);
  const float top = 1920;
  std::vector<float> xs;
  for (Node* c : row->children())
    if (c->activeSelf()) {
      const Rect r = rectOf(*c).screenBounds();
      xs.push_back(r.x);
      EXPECT_FLOAT_EQ(r.yMax(), top - 5);
    }
  // Each child starts where the last ended plus the gap: 10 + 50 + 8 = 68, then 68 + 70 + 8 = 146.
  EXPECT_EQ(xs, (std::vector<float>{10, 68, 146}));

  Node* grid = world.createNode("grid", root);
  rectOf(*grid).set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {330, 10});
  auto* g = grid->addComponent<LayoutGroup>(LayoutKind::Grid);
  g->setCellSize({100, 50});
  g->setSpacing(Vec2{10, 20});
  g->setFitContent(true);
  for (int i = 0; i < 5; ++i)
    rectOf(*world.createNode("cell", grid));
  canvas->refreshLayout();
  // Three columns need 3 × 100 + 2 × 10 = 320, and a fourth would need 430.
  EXPECT_EQ(rectOf(*grid).size().y, 50 * 2 + 20);  // three columns fit 330: two rows
  // Cells fill row by row from the top, so the fifth is second in the lower row: x = 100 + 10, and
  // y = 0 at the grid's bottom.
  const Rect fifth = rectOf(*grid->child(4)).screenBounds();
  EXPECT_FLOAT_EQ(fifth.x, 110);
  EXPECT_FLOAT_EQ(fifth.y, 0);
}

TEST_F(WidgetsTest, AnimatorEntersStatesByBooleansAndTriggers) {
  Node* n = box("popup", {0, 0, 100, 100});
  auto* a = n->addComponent<Animator>();
  std::vector<std::string> entered;
  float shown = -1;
  // A state of zero length is given its end value, 1, as soon as it is entered, so shown becomes
  // 0.
  a->addState({"Hidden", 0, Ease::Linear, [&](float t) { shown = 1 - t; }});
  a->addState({"Shown", 0.5f, Ease::Linear, [&](float t) { shown = t; }});
  a->addState({"Bounce", 0, Ease::Linear, nullptr});
  a->addTransition("Hidden", "Shown", {{"Up", true}});
  a->addTransition("Shown", "Hidden", {{"Up", false}});
  a->addTransition("Any", "Bounce", {{"Wiggle"}});
  a->onStateEntered.add([&](const std::string& s) { entered.push_back(s); });
  a->setTrigger("Wiggle");
  // A trigger withdrawn before the next frame must leave no trace, so Bounce may not appear yet.
  a->resetTrigger("Wiggle");
  frame();
  EXPECT_EQ(a->currentState(), "Hidden");
  EXPECT_EQ(shown, 0);
  a->setBool("Up", true);
  frames(8);  // 8/30 s of 0.5 s
  EXPECT_EQ(a->currentState(), "Shown");
  EXPECT_NEAR(shown, 7.0f / 15, 0.02f);  // the frame it entered does not count
  // Ten more frames go past the 15 that the state lasts, so it rests at its end and stops playing.
  frames(10);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(a->isPlaying());
  a->setTrigger("Wiggle");
  frame();
  // The second frame would enter Bounce again if the trigger were still set.
  frame();
  EXPECT_EQ(entered,
            (std::vector<std::string>{"Hidden", "Shown", "Bounce"}));  // a trigger is used once
}

TEST_F(WidgetsTest, SlideStatesFollowTheirParameterAndReverseWithoutAJump) {
  Node* bar = box("bar", {0, -200, 100, 100});
  auto* a = bar->addComponent<Animator>();
  addSlideStates(*a, rectOf(*bar), {0, -200}, {0, 0}, 0.5f, "Up", Ease::Linear);
  frame();
  EXPECT_EQ(rectOf(*bar).anchoredPosition(), Vec2(0, -200));
  a->setBool("Up", true);
  // One frame enters the state and 15 cover the half second of travel.
  frames(16);
  EXPECT_EQ(a->currentState(), "Shown");
  EXPECT_EQ(rectOf(*bar).anchoredPosition(), Vec2(0, 0));
  a->setBool("Up", false);
  frames(4);  // three frames of travel: 3/15 of the way down
  const float y = rectOf(*bar).anchoredPosition().y;
  // Three of 15 frames over 200 pixels are 40 pixels down from 0.
  EXPECT_NEAR(y, -40, 0.5f);
  a->setBool("Up", true);  // back up from where it is
  frame();
  // The frame that enters the state holds the current position; starting from the hidden end would
  // jump to -200.
  EXPECT_NEAR(rectOf(*bar).anchoredPosition().y, y, 1e-3);
  // The way back takes the full half second, though the distance is shorter.
  frames(15);
  EXPECT_EQ(rectOf(*bar).anchoredPosition(), Vec2(0, 0));
}

TEST_F(WidgetsTest, BadSettingsGiveNeutralResults) {
  Node* grid = box("grid", {0, 0, 300, 300});
  auto* g = grid->addComponent<LayoutGroup>(LayoutKind::Grid);
  g->setCellSize({0, 0});  // no width: one column, not a division by zero
  for (int i = 0; i < 3; ++i)
    rectOf(*world.createNode("cell", grid));
  canvas->refreshLayout();
  EXPECT_EQ(rectOf(*grid->child(2)).anchoredPosition().x, 0);

  auto* picker = box("picker", {0, 0, 300, 300})->addComponent<ColorPicker>();
  picker->setHsv({NAN, INFINITY, -1});
  // A negative brightness is held at 0, which gives opaque black whatever the hue and saturation
  // were.
  EXPECT_EQ(picker->color(), Color(0, 0, 0, 1));

  auto* label = box("label", {0, 0, 300, 300})->addComponent<Label>();
  label->setFont("No Such Family");
  label->setText("nothing to see");
  EXPECT_EQ(label->renderedSize(), Vec2{});
  DrawList out;
  canvas->draw(out);  // the label draws nothing, the boxes still draw
  EXPECT_FALSE(out.batches().empty());

  auto* a = grid->addComponent<Animator>();
  // This animator has no states, so neither the trigger nor the play request may enter one or
  // fail.
  a->setTrigger("Nowhere");
  a->play("No such state");
  frame();
  EXPECT_EQ(a->currentState(), "");
}

}  // namespace
}  // namespace cb::test
