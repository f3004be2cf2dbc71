#include "shell/window_manager.h"

#include <gtest/gtest.h>

#include "colour/show_extend_bar.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"

namespace cb {
namespace {

TEST(WindowManager, ToolButtonsSwitchOneToggleOnByItsExactName) {
  struct Case {
    const char* tool;
    int on;  // index in Line, Stamp, Fill, Eraser, Text; -1: none
  };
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
    toggles[2]->setIsOn(true);  // the fill tool was on
    changes.clear();
    w.stepFixed();

    wm->ActivateDrawingToolButton(c.tool, true);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(toggles[static_cast<size_t>(i)]->isOn(), i == c.on) << i;
    // Only the toggle that was on is switched off, once.
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes[0], "Fill off");
    EXPECT_EQ(changes.size(), c.on >= 0 ? 2u : 1u);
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
    t->setIsOnWithoutNotify(size == 100);
    t->onValueChanged.add([&notified](bool) { ++notified; });
    wm->lineSizeButtons.push_back({size, t->ref<Toggle>()});
    toggles.push_back(t);
  }
  struct Case {
    int percentage;
    size_t lit;
  };
  for (const Case c : {Case{140, 2}, Case{130, 1}, Case{20, 0}, Case{300, 2}, Case{100, 1}}) {
    SCOPED_TRACE(c.percentage);
    wm->SetLineSizePercentage(c.percentage);
    for (size_t i = 0; i < toggles.size(); ++i)
      EXPECT_EQ(toggles[i]->isOn(), i == c.lit) << i;
  }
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
  wm->SetLineTextures(nullptr);
  EXPECT_EQ(shown->sprite(), nullptr);
}

}  // namespace
}  // namespace cb
