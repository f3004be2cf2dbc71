// The frame-rate cap, the screen kept awake while the user is active, and the decision, once
// per installation, whether the device is fast enough for the anti-aliasing post effect: on
// the first run the frame rate is measured in three short windows and its average stored.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/node.h"
#include "platform/core/routine.h"

namespace cb {

class SetPerformance : public Component {
 public:
  static constexpr float MIN_FPS_FOR_FXAA = 30;
  static constexpr float KEEP_SCREEN_AWAKE_SECONDS = 90;
  static constexpr int32_t MAX_FRAMERATE = 30;
  // The cap while the first run measures what the device can do.
  static constexpr int32_t kMeasuringFrameRate = 50;
  static constexpr const char* kAvgFpsKey = "avgFPS";

  void awake() override;
  void update() override;

  bool FPSmeasuringEnabled() const { return fPSmeasuringEnabled; }
  // Writing also starts a fresh sample.
  void setFPSmeasuringEnabled(bool on);
  void ResetFPSCounter();
  float MaxFPS() const { return maxFPS_; }
  float AvgFPS() const { return avgFPS_; }
  void setAvgFPS(float fps) { avgFPS_ = fps; }
  float CurrentFPS() const { return currentFPS_; }
  // Whether the rule wants the post effect (what the device does may be forced, below).
  bool fXaaEnabled() const { return _fXaa; }

  // The rule: a device reporting SDK level 24 or more whose measured average is above 30.
  static bool WantsFXAA(int32_t sdkLevel, float avgFps);
  // Forces the post effect on or off whatever the rule says; nothing: the rule decides. Set
  // before the object is made (the app does so from its command line).
  static void forcePostEffect(std::optional<bool> on);

 private:
  void SetFXAAMode();
  void applyPostEffect();
  Routine DetermineMaxFPS();
  Routine KeepScreenAwake();

  bool _fXaa = false;
  float _lastInputDetectedAt = 0;
  bool fPSmeasuringEnabled = false;
  float dt = 0;
  float currentFPS_ = 30;
  int32_t frameCount = 0;
  float updateFPSRateSeconds = 5;
  float fPSsum = 0;
  int32_t fPSSampleCount = 0;
  float maxFPS_ = 0;
  float avgFPS_ = 0;
  bool keptAwake_ = false;
};

}  // namespace cb
