// Leaving the canvas for another screen saves the drawing first.
#include <gtest/gtest.h>

#include "colouring_scene.h"
#include "drawing/drawer_main.h"
#include "platform/io/file_writer.h"
#include "platform/io/files.h"
#include "shell/window_manager.h"

namespace cb {
namespace {

class ScreenChangeSave : public ColouringScene {
 protected:
  ScreenChangeSave() : ColouringScene("cb-screen-save") {}
  size_t savedDrawings() const {
    size_t n = 0;
    for (const std::string& f : listDirectory(dir.path).value_or(std::vector<std::string>{}))
      if (f.ends_with("_text.xml")) ++n;
    return n;
  }
};

TEST_F(ScreenChangeSave, LeavingTheCanvasSavesAndComingBackDoesNot) {
  WindowManager* screens = WindowManager::instance();
  ASSERT_NE(screens, nullptr);
  DrawerMain* dm = DrawerMain::Instance();
  screens->SwitchToPage("canvas");
  frames(2);
  dm->boolCanvasClear = false;
  dm->boolSaveNecessary = true;
  screens->SwitchToPage("index");
  waitForAllWrites();
  EXPECT_EQ(savedDrawings(), 1u);
  EXPECT_FALSE(dm->boolSaveNecessary);
  // From the index to the chooser and back to the canvas: nothing left the canvas.
  screens->SwitchToPage("selectcoloringpage");
  screens->SwitchToPage("canvas");
  waitForAllWrites();
  EXPECT_EQ(savedDrawings(), 1u);
}

}  // namespace
}  // namespace cb
