#include "shell/set_performance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/screen_saver.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "platform/render/graphics.h"
#include "storage/veltro_device.h"
#include "temp_dir.h"

namespace cb {
namespace {

constexpr const char* kAndroid28 = "Android OS 9 / API-28 (PPR1.180610.011/G950FXXU4DSBA)";
constexpr const char* kDesktop = "Linux 6.1.0-18-amd64 Debian GNU/Linux 12 (bookworm) x86_64";

// A world on a fresh data directory with a headless screen, the clock driven by the test.
struct PerformanceWorld {
  explicit PerformanceWorld(const char* os, std::optional<float> storedAvg = std::nullopt) {
    setLogEcho(false);
    setDataDirectory(data.path);
    if (storedAvg) preferences().setFloat(SetPerformance::kAvgFpsKey, *storedAvg);
    w.device().operatingSystem = os;
    screen = GraphicsDevice::createHeadless(16, 16);
    w.setGraphics(screen.get());
    perf = w.createNode("SetPerformance")->addComponent<SetPerformance>();
  }
  ~PerformanceWorld() { w.setGraphics(nullptr); }
  // One frame of `seconds`, optionally with a fresh touch.
  void frame(double seconds, bool touch = false) {
    w.input().beginFrame();
    if (touch) {
      w.input().touchDown(0, {5, 5});
    } else if (w.input().hasFinger(0)) {
      w.input().touchUp(0);
    }
    now += seconds;
    w.step(seconds, now);
  }

  TempDir data{"cb-perf"};
  World w;
  std::unique_ptr<GraphicsDevice> screen;
  SetPerformance* perf = nullptr;
  double now = 0;
};

TEST(SetPerformance, FirstRunMeasuresAtFiftyForAbout18SecondsThenCapsAtThirty) {
  PerformanceWorld p(kAndroid28);
  EXPECT_EQ(p.w.targetFrameRate(), SetPerformance::kMeasuringFrameRate);
  EXPECT_TRUE(ScreenSaver::keptAwake());
  // 45 frames a second inside the measuring windows, 10 in the pauses: what the pauses would
  // add shows in the average.
  double cappedAt = -1;
  bool wasMeasuring = false;
  int windows = 0;
  while (p.now < 25 && cappedAt < 0) {
    p.frame(p.perf->FPSmeasuringEnabled() ? 1.0 / 45 : 1.0 / 10);
    if (p.perf->FPSmeasuringEnabled() && !wasMeasuring) ++windows;
    wasMeasuring = p.perf->FPSmeasuringEnabled();
    if (p.w.targetFrameRate() == SetPerformance::MAX_FRAMERATE) cappedAt = p.now;
  }
  EXPECT_EQ(windows, 3);
  // 0.3 s, then three times 2 s and 4 s; each wait ends on the first frame past it.
  EXPECT_GT(cappedAt, 18.29);
  EXPECT_LT(cappedAt, 19);
  ASSERT_TRUE(preferences().hasKey(SetPerformance::kAvgFpsKey));
  const float avg = preferences().getFloat(SetPerformance::kAvgFpsKey);
  // The remainder of each sample carries into the next without its frames: a little below.
  EXPECT_GT(avg, 38);
  EXPECT_LE(avg, 45.5f);
  EXPECT_LE(p.perf->MaxFPS(), 45.5f);
  EXPECT_TRUE(p.perf->fXaaEnabled());
  EXPECT_TRUE(p.screen->antiAliasing());
}

TEST(SetPerformance, PostEffectRuleFromTheSdkLevelAndTheStoredAverage) {
  struct Case {
    const char* os;
    float avg;
    bool on;
  } cases[] = {
      {kAndroid28, 45, true},
      {kAndroid28, 30, false},  // above 30, not 30
      {kAndroid28, 30.5f, true},
      {"Android OS 6.0 / API-23 (MRA58K)", 60, false},
      {"Android OS 7.0 / API-24 (NRD90M)", 60, true},
      {"Android OS 2.3 / API-9 (GRI40)", 60, false},  // one digit: no level
      {kDesktop, 60, false},                          // no API level at all
  };
  for (const Case& c : cases) {
    PerformanceWorld p(c.os, c.avg);
    // Measured before: no measurement, the cap of 30 at once.
    EXPECT_EQ(p.w.targetFrameRate(), SetPerformance::MAX_FRAMERATE);
    p.frame(1);
    EXPECT_FALSE(p.perf->FPSmeasuringEnabled());
    EXPECT_EQ(p.perf->fXaaEnabled(), c.on) << c.os << " at " << c.avg;
    EXPECT_EQ(p.screen->antiAliasing(), c.on) << c.os << " at " << c.avg;
  }
  EXPECT_EQ(VeltroDevice::SdkLevelOf(kAndroid28), 28);
  EXPECT_EQ(VeltroDevice::SdkLevelOf("API-"), 0);
}

TEST(SetPerformance, AForcedPostEffectOverridesTheRule) {
  for (const bool forced : {false, true}) {
    TempDir data("cb-perf-forced");
    setDataDirectory(data.path);
    preferences().setFloat(SetPerformance::kAvgFpsKey, 60);
    World w;
    w.device().operatingSystem = forced ? kDesktop : kAndroid28;  // the rule says the opposite
    auto screen = GraphicsDevice::createHeadless(16, 16);
    w.setGraphics(screen.get());
    SetPerformance::forcePostEffect(forced);
    auto* perf = w.createNode("SetPerformance")->addComponent<SetPerformance>();
    EXPECT_EQ(perf->fXaaEnabled(), !forced);
    EXPECT_EQ(screen->antiAliasing(), forced);
    w.setGraphics(nullptr);
  }
}

TEST(SetPerformance, TheScreenSleepsAfter90SecondsUntouchedAndWakesWithin10OfATouch) {
  PerformanceWorld p(kDesktop, 60);
  const int told = ScreenSaver::changes();
  auto runUntil = [&](double t) {
    while (p.now < t - 1e-9)
      p.frame(0.25);
  };
  runUntil(5);
  p.frame(0.25, true);  // touched at 5.25
  // Checks run every 10 s: at 90 the touch was 84.75 s ago, at 100 it was 94.75 s ago.
  runUntil(99.75);
  EXPECT_TRUE(ScreenSaver::keptAwake());
  runUntil(100);
  EXPECT_FALSE(ScreenSaver::keptAwake());
  EXPECT_EQ(ScreenSaver::changes(), told + 1);  // awake was never said twice
  runUntil(103);
  p.frame(0.25, true);
  runUntil(109.75);
  EXPECT_FALSE(ScreenSaver::keptAwake());
  runUntil(110);
  EXPECT_TRUE(ScreenSaver::keptAwake());
}

TEST(SetPerformance, SamplesAreTakenOnlyWhileMeasuring) {
  PerformanceWorld p(kDesktop, 60);
  for (int i = 0; i < 30; ++i)
    p.frame(1.0 / 20);
  EXPECT_EQ(p.perf->MaxFPS(), 0);
  p.perf->setFPSmeasuringEnabled(true);
  EXPECT_EQ(p.perf->CurrentFPS(), 30);  // a reset reads 30
  for (int i = 0; i < 12; ++i)          // 0.24 s: one sample
    p.frame(1.0 / 50);
  EXPECT_NEAR(p.perf->CurrentFPS(), 50, 0.5);
  EXPECT_NEAR(p.perf->MaxFPS(), 50, 0.5);
}

}  // namespace
}  // namespace cb
