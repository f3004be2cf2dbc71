#include "shell/wait_panel.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "shell/loading_pingpong.h"
#include "shell/popup_manager.h"
#include "temp_dir.h"

namespace cb {
namespace {

TEST(WaitPanel, ShowsASteppingSpinnerUntilTheFocusChanges) {
  setLogEcho(false);
  TempDir data("cb-wait");
  setDataDirectory(data.path);
  World w;
  w.screen() = {1080, 1920, 0};
  auto* popups = w.createNode("PopupManager")->addComponent<PopupManager>();
  WaitPanel::build(w);
  Node* panel = popups->waitPanel.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  w.stepFixed();  // the manager's start, which ends any wait
  popups->ShowWait(true);
  EXPECT_TRUE(panel->activeSelf());
  Node* spinner = w.find("LoadingPingpong");
  ASSERT_NE(spinner, nullptr);
  // Thirty frames a second: a quarter turn every fifteen, easing into each.
  float angles[31];
  for (float& a : angles) {
    w.stepFixed();
    a = spinner->localRotation();
  }
  EXPECT_GT(angles[6], 45);  // eased: well past half way at the middle of a step
  EXPECT_LT(angles[6], 90);
  EXPECT_NEAR(angles[14], 90, 0.5f);
  EXPECT_NEAR(angles[29], 180, 0.5f);
  for (int i = 1; i < 31; ++i)
    EXPECT_GE(angles[i] + 1, angles[i - 1]) << "frame " << i;  // never back

  w.sendApplicationFocus(false);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace cb
