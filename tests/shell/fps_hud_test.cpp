#include "shell/fps_hud.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace cb {
namespace {

TEST(FPSHud, HiddenUntilF3ThenShowsTheSmoothedFrameTime) {
  setLogEcho(false);
  World w;
  w.screen() = {1080, 1920, 403.5f};
  FPSHud* hud = FPSHud::build(w);
  auto frame = [&](const char* key = nullptr) {
    w.input().beginFrame();
    if (key != nullptr) w.input().key({key});
    w.stepFixed();
  };
  for (int i = 0; i < 60; ++i)
    frame();
  EXPECT_FALSE(hud->shown());
  // A tenth of the way each frame: after 60 frames of 1/30 s, within a fraction of a percent.
  EXPECT_NEAR(hud->smoothedFrameTime(), 1.0f / 30, 0.001f);
  frame("f3");
  ASSERT_TRUE(hud->shown());
  EXPECT_EQ(hud->label.get()->text(), "33.3 ms (30 fps)");
  EXPECT_EQ(hud->label.get()->fontSize(), 38);  // 2 % of the screen's height
  EXPECT_EQ(hud->dpiLabel.get()->text(), "403.5 DPI");
  frame("f3");
  EXPECT_FALSE(hud->shown());
  EXPECT_EQ(FPSHud::textFor(0.0125f), "12.5 ms (80 fps)");
}

}  // namespace
}  // namespace cb
