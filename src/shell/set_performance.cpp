#include "shell/set_performance.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/core/log.h"
#include "platform/core/screen_saver.h"
#include "platform/core/world.h"
#include "platform/io/preferences.h"
#include "platform/render/graphics.h"
#include "services/analytics_handler.h"
#include "storage/app_settings.h"
#include "storage/veltro_device.h"

namespace cb {
namespace {

// An empty value leaves the decision to the rule. It lives in the world's state, so it can be set
// before the component exists.
struct PostEffectChoice {
  std::optional<bool> forced;
};

std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// A touch counts in the frame it begins; a finger that merely rests or moves does not renew the
// activity time.
bool pressedThisFrame(const Input& in) {
  if (!in.keysDown().empty() || in.mouseButtonDown()) return true;
  return std::any_of(in.touches().begin(), in.touches().end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

}  // namespace

void SetPerformance::forcePostEffect(std::optional<bool> on) {
  World::currentState<PostEffectChoice>().forced = on;
}

// Both comparisons are strict: an average of exactly 30 does not qualify.
bool SetPerformance::WantsFXAA(int32_t sdkLevel, float avgFps) {
  return sdkLevel > 23 && avgFps > MIN_FPS_FOR_FXAA;
}

// SetFXAAMode comes last because it may raise the cap to 50 for measuring. Setting the cap of 30
// after it would hold the samples near 30 and spoil the comparison with the threshold.
void SetPerformance::awake() {
  world().setTargetFrameRate(MAX_FRAMERATE);
  ScreenSaver::keepAwake(true);
  keptAwake_ = true;
  startRoutine(KeepScreenAwake());
  SetFXAAMode();
}

void SetPerformance::setFPSmeasuringEnabled(bool on) {
  fPSmeasuringEnabled = on;
  ResetFPSCounter();
}

// The sum, sample count and maximum are left alone, so the three measuring windows add up to one
// average.
void SetPerformance::ResetFPSCounter() {
  frameCount = 0;
  dt = 0;
  currentFPS_ = 30;
}

// Runs twice on a first start: once to begin measuring, then again from DetermineMaxFPS, when the
// key exists and the rule can be applied.
void SetPerformance::SetFXAAMode() {
  Preferences& prefs = preferences();
  if (!prefs.hasKey(kAvgFpsKey)) {
    applyPostEffect();  // off while measuring, unless forced
    world().setTargetFrameRate(kMeasuringFrameRate);
    startRoutine(DetermineMaxFPS());
    return;
  }
  _fXaa = WantsFXAA(VeltroDevice::DeviceSDK(), prefs.getFloat(kAvgFpsKey));
  applyPostEffect();
  if (AppSettings::SessionNumber() == 1)
    if (AnalyticsHandler* a = AnalyticsHandler::Instance())
      a->LogEvent("FXAA", std::string("Enabled: ") + (_fXaa ? "Yes" : "No"));
}

void SetPerformance::applyPostEffect() {
  const std::optional<bool> forced = World::currentState<PostEffectChoice>().forced;
  const bool on = forced.value_or(_fXaa);
  if (GraphicsDevice* g = world().graphics()) g->setAntiAliasing(on);
  log(std::string("SetPerformance: anti-aliasing ") + (on ? "on" : "off") +
      (forced ? " (forced)" : ""));
}

// Takes about 18.3 seconds: 0.3 to settle, then three rounds of 2 seconds measuring and 4 seconds
// pause. Without a single sample the average is 0, which fails the rule.
Routine SetPerformance::DetermineMaxFPS() {
  co_await RealSeconds(0.3);
  for (int window = 0; window < 3; ++window) {
    setFPSmeasuringEnabled(true);
    co_await RealSeconds(2);
    setFPSmeasuringEnabled(false);
    co_await RealSeconds(4);
  }
  const float average = fPSSampleCount > 0 ? fPSsum / static_cast<float>(fPSSampleCount) : 0;
  log("MaxFPS: = " + number(maxFPS_));
  log("avgFPS: = " + number(average));
  preferences().setFloat(kAvgFpsKey, average);
  if (!preferences().save()) logWarning("SetPerformance: avgFPS is not stored yet");
  world().setTargetFrameRate(MAX_FRAMERATE);
  SetFXAAMode();
}

// The check runs every 10 seconds, so the screen is released roughly 90 to 100 seconds after the
// last press, and a new press can take up to 10 seconds to hold it again. keptAwake_ limits the
// calls to changes of state.
Routine SetPerformance::KeepScreenAwake() {
  for (;;) {
    co_await RealSeconds(10);
    const double now = world().time().realtimeSinceStartup;
    if (now - _lastInputDetectedAt < KEEP_SCREEN_AWAKE_SECONDS) {
      if (!keptAwake_) ScreenSaver::keepAwake(true);
      keptAwake_ = true;
    } else if (keptAwake_) {
      ScreenSaver::keepAwake(false);
      keptAwake_ = false;
    }
  }
}

void SetPerformance::update() {
  const Time& t = world().time();
  if (pressedThisFrame(world().input()))
    _lastInputDetectedAt = static_cast<float>(t.realtimeSinceStartup);
  if (!fPSmeasuringEnabled) return;
  ++frameCount;
  dt += static_cast<float>(t.unscaledDeltaTime);
  const float window = 1 / updateFPSRateSeconds;
  if (window < dt) {
    const float sample = static_cast<float>(frameCount) / dt;
    currentFPS_ = sample;
    fPSsum += sample;
    ++fPSSampleCount;
    maxFPS_ = std::max(maxFPS_, sample);
    // Not logged: the frame-time display (F3) logs the rate once a second while it is shown.
    frameCount = 0;
    dt -= window;
  }
}

}  // namespace cb
