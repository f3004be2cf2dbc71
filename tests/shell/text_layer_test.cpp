// Texts in the colouring scene: made from the font bar, typed, styled, moved, turned, undone.
#include <gtest/gtest.h>

#include <memory>

#include "drawing/drawer_main.h"
#include "objects/text_manager.h"
#include "objects/text_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "platform/io/resources.h"
#include "platform/render/graphics.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "shell/canvas_scene.h"
#include "shell/window_manager.h"
#include "temp_dir.h"

namespace cb {
namespace {

// The colouring scene at 1080 × 1920 on heart1, in text mode.
class TextLayer : public ::testing::Test {
 protected:
  TextLayer() : dir("cb-text-layer"), device(GraphicsDevice::createHeadless(1080, 1920)) {
    setLogEcho(false);
    setDataDirectory(dir.path);
    resources().setRoot(CB_TEST_ASSET_DIR);
    w.screen() = {1080, 1920, 0};
    GraphicsDevice::setCurrent(device.get());
    buildCanvasScene(w, {"heart1"});
    frames(30);
    w.findObjectOfType<WindowManager>(true)->ActivateDrawingToolButton("Text", false);
    frames(10);
    texts = TextManager::Instance();
  }
  ~TextLayer() override {
    w.destroyAll();
    GraphicsDevice::setCurrent(nullptr);
    preferences().deleteAll();
    setDataDirectory("");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      w.input().beginFrame();
      w.stepFixed();
    }
  }
  // A tap on the centre of the named active object.
  void press(const std::string& name) {
    Node* n = w.find(name, false);
    ASSERT_NE(n, nullptr) << name;
    const Rect r = rectOf(*n).screenBounds();
    tap({r.x + r.width / 2, r.y + r.height / 2});
  }
  void tap(Vec2 at) {
    for (int step = 0; step < 4; ++step) {
      w.input().beginFrame();
      if (step == 0) w.input().touchDown(0, at);
      if (step == 2) w.input().touchUp(0);
      w.stepFixed();
    }
  }
  void type(const std::string& t) {
    w.input().beginFrame();
    w.input().text(t);
    w.stepFixed();
    frames(4);
  }
  void key(const std::string& k) {
    w.input().beginFrame();
    w.input().key({k});
    w.stepFixed();
    frames(4);
  }

  TempDir dir;
  World w;
  std::unique_ptr<GraphicsDevice> device;
  TextManager* texts = nullptr;
};

TEST_F(TextLayer, ATapOnAFontMakesATextThatTakesTypingAndStyles) {
  ASSERT_NE(texts, nullptr);
  press("Comic Neue");
  frames(4);
  TextObject* text = texts->TextInEditMode();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->ContainerRectPositionX(), 540);
  EXPECT_EQ(text->ContainerRectPositionY(), 1280);
  type("Hallo 123");
  EXPECT_EQ(text->ParsedText(), "Hallo 123");
  key("return");
  press("TextBold");
  frames(4);
  EXPECT_EQ(text->FontStyle(), "Bold");
  tap({300, 500});
  frames(4);
  EXPECT_EQ(texts->TextInEditMode(), nullptr);
  EXPECT_EQ(text->FontStyle(), "Bold");
  texts->ActivateTextEditMode(text, false);
  frames(3);
  for (const char* n : {"toolset", "frameBottom", "frameTop", "frameLeft", "frameRight"}) {
    Node* e = std::string(n) == "toolset" ? text->toolset.get() : text->toolset.get()->find(n);
    const Rect r = rectOf(*e).screenBounds();
    std::printf("%s %.0f %.0f %.0f %.0f ap %.1f %.1f sd %.1f %.1f\n", n, r.x, r.y, r.width, r.height, rectOf(*e).anchoredPosition().x, rectOf(*e).anchoredPosition().y, rectOf(*e).sizeDelta().x, rectOf(*e).sizeDelta().y);
  }
}

}  // namespace
}  // namespace cb
