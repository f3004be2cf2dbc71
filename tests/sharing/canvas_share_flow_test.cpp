// The canvas shares in the app's scene: the share buttons' routine, and the puzzle app's offer
// with the return from its store page.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/formats/image_codec.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "platform/io/resources.h"
#include "platform/os/intent_service.h"
#include "platform/render/graphics.h"
#include "platform/ui/url_opener.h"
#include "services/remote_settings.h"
#include "sharing/puzzle.h"
#include "sharing/sharing.h"
#include "shell/canvas_scene.h"
#include "shell/popup_manager.h"
#include "shell/popup_screen.h"
#include "storage/save_load.h"
#include "temp_dir.h"

namespace cb {
namespace {

// Runs the canvas scene on a headless device with a blank page. The intent, store page and popup
// records are then read to see what a share did.
class CanvasShareFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogEcho(false);
    resources().setRoot(CB_TEST_ASSET_DIR);
    setDataDirectory(data.path);
    // Intents, opened pages and the share state are static, so they are cleared before the scene
    // is built.
    Sharing::ResetForNewRun();
    IntentService::ClearStarted();
    UrlOpener::ClearOpened();
    world = std::make_unique<World>();
    device = GraphicsDevice::createHeadless(540, 960);
    world->screen() = {540, 960, 0};
    buildCanvasScene(*world, StartRequest::blankPage());
    // Lets the scene's objects start and settle before a test touches them.
    frames(30);
  }
  void TearDown() override {
    // The scene's objects are destroyed while the world and the device still exist, and the device
    // goes after the world.
    world->destroyAll();
    world.reset();
    device.reset();
    preferences().deleteAll();
    Sharing::ResetForNewRun();
    setDataDirectory("");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Input is moved on before each step, so every frame begins with its own input state.
      world->input().beginFrame();
      world->stepFixed();
    }
  }
  std::string shareFolder() const { return data / "tempshare"; }

  // Declared first and so destroyed last: the folder outlives the world and the device.
  TempDir data{"cb-share-flow"};
  std::unique_ptr<GraphicsDevice> device;
  std::unique_ptr<World> world;
};

TEST_F(CanvasShareFlow, TheCaptureIsTakenAFrameAfterThePopupsClosed) {
  PopupManager* popups = PopupManager::instance();
  // The app shares drawings: the invitation to share the app itself is never offered.
  EXPECT_FALSE(popups->IsPromoAvailable(PopupType::FacebookShareApp));
  popups->OpenPopup(PopupType::ShareDrawing);
  // The order matters here: the popup is open when the share is asked for, so the checks below can
  // see it close before any capture is made.
  SaveLoad* store = SaveLoad::Instance();
  store->ShareOnNextFrame("mail");
  // Closed at once, the wait is up, and nothing is shared before the next frame.
  EXPECT_EQ(popups->OpenPopupType(), PopupType::none);
  EXPECT_TRUE(popups->waitPanel.get()->activeSelf());
  EXPECT_TRUE(IntentService::Started().empty());
  frames(1);
  // One frame is enough for the capture, the file and the intent, and the wait panel is down again
  // by then.
  ASSERT_EQ(IntentService::Started().size(), 1u);
  EXPECT_FALSE(popups->waitPanel.get()->activeSelf());
  const auto bytes = readFile(shareFolder() + "/my-artwork-1.jpg");
  ASSERT_TRUE(bytes);
  const TexturePtr shared = decodeImage(*bytes);
  ASSERT_TRUE(shared);
  // The file must have the size of the texture the store captured for sharing, not that of the
  // screen.
  EXPECT_EQ(shared->width(), store->sharingTexture->width());
  EXPECT_EQ(shared->height(), store->sharingTexture->height());
  // A mode no button has shares nothing.
  store->ShareDrawing("fax");
  EXPECT_EQ(IntentService::Started().size(), 1u);
}

TEST_F(CanvasShareFlow, APuzzleWithoutTheAppOffersItAndIsSentOnTheReturnWithIt) {
  Puzzle* puzzle = Puzzle::instance();
  ASSERT_NE(puzzle, nullptr);
  // The package is not installed at this point, so the offer opens instead of a share.
  puzzle->puzzleFromCanvas();
  EXPECT_EQ(PopupManager::instance()->OpenPopupType(), PopupType::PuzzleAskDownload);
  puzzle->GoToPuzzleAppDownloadPage();
  const std::string package = RemoteSettings::Settings().puzzle_package_name;
  ASSERT_FALSE(UrlOpener::Opened().empty());
  EXPECT_NE(UrlOpener::Opened().back().find(package), std::string::npos);
  // The app counts as installed only between the visit to the store page and the return, as if the
  // user had installed it there.
  IntentService::SetInstalledForTests(package, true);
  world->sendApplicationFocus(false);
  world->sendApplicationFocus(true);
  frames(2);
  // Taken back before the checks, because a failed ASSERT leaves the test at once and the static
  // override would reach later tests.
  IntentService::SetInstalledForTests(package, false);
  ASSERT_EQ(IntentService::Started().size(), 1u);
  EXPECT_EQ(IntentService::Started()[0].package, package);
  const auto bytes = readFile(shareFolder() + "/my-artwork-1.jpg");
  ASSERT_TRUE(bytes);
  const TexturePtr shared = decodeImage(*bytes);
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->width(), SaveLoad::Instance()->puzzleTexture->width());
  // Both flags must be down, so that the puzzle no longer counts as under way.
  EXPECT_FALSE(puzzle->busyWithPuzzleFromCanvas || puzzle->directedToPlayStore);
}

}  // namespace
}  // namespace cb
