/*
 * Builds the canvas scene once for each start request and checks which screen ends up showing.
 * Each case gets its own data directory and world, runs twenty fixed steps, and then reads the
 * window manager, start page, splash and index. Preferences are cleared between cases, so each one
 * begins as a first session.
 */
#include "shell/start_page.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "platform/io/resources.h"
#include "shell/canvas_scene.h"
#include "shell/splash_loader.h"
#include "shell/window_manager.h"
#include "storage/init_coloringpage_index.h"
#include "temp_dir.h"

namespace cb {
namespace {

// The app's start: the index unless a page is asked for; the splash fills the chooser.
TEST(StartPage, TheAppStartsOnTheIndexUnlessAPageIsAskedFor) {
  setLogEcho(false);
  resources().setRoot(CB_TEST_ASSET_DIR);
  struct Case {
    StartRequest request;
    WindowManager::ScreenType screen;
  };
  const Case cases[] = {
      {{}, WindowManager::ScreenType::index},
      {{.page = "heart1", .blank = false, .mystery = false}, WindowManager::ScreenType::canvas},
      {StartRequest::blankPage(), WindowManager::ScreenType::canvas},
      {{.page = {}, .blank = false, .mystery = true}, WindowManager::ScreenType::canvas},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WindowManager::screenTypeName(c.screen).data() + c.request.page);
    TempDir dir("cb-start");
    setDataDirectory(dir.path);
    {
      World w;
      w.screen() = {540, 960, 0};
      // Has to be read before the scene is built and stepped: the same call is expected to return
      // true afterwards.
      EXPECT_FALSE(SplashLoader::isNotFirstSession());
      buildCanvasScene(w, c.request);
      for (int i = 0; i < 20; ++i) {
        w.input().beginFrame();
        w.stepFixed();
      }
      WindowManager* wm = WindowManager::instance();
      EXPECT_EQ(wm->ActiveScreen, c.screen);
      const bool onIndex = c.screen == WindowManager::ScreenType::index;
      EXPECT_EQ(wm->indexScreen.get()->activeSelf(), onIndex);
      EXPECT_EQ(wm->ColoringGUICanvas.get()->activeSelf(), !onIndex);
      // With two bools, != means exactly one holds: the start page must have opened for the three
      // canvas cases and stayed unopened for the index.
      EXPECT_TRUE(w.findObjectOfType<StartPage>(true)->opened() != onIndex);
      // The splash has hidden and the catalogue has filled the chooser either way.
      EXPECT_TRUE(w.findObjectOfType<SplashLoader>(true)->isSplashLoaderHidden);
      EXPECT_TRUE(SplashLoader::isNotFirstSession());
      EXPECT_EQ(InitColoringpageIndex::instance()->coloringThumbNails.size(), 46u);
      w.destroyAll();
    }
    // Runs after the block has ended the world, and the next case's first-session check relies on
    // it.
    preferences().deleteAll();
    setDataDirectory("");
  }
}

}  // namespace
}  // namespace cb
