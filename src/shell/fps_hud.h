// The frame-time display: a line of dark-blue text across the top of the screen with the
// smoothed frame time and its frame rate, and at its right end the screen's density (showDPI).
// Hidden at start; F3 shows and hides it. While shown it also logs its text once a second, for
// those who read the rate from outside.
#pragma once

#include <string>

#include "platform/core/node.h"
#include "platform/ui/label.h"

namespace cb {

class FPSHud : public Component {
 public:
  static constexpr const char* kToggleKey = "f3";

  // Makes the display on a canvas of its own, above every screen and popup.
  static FPSHud* build(World& world);

  void update() override;

  bool shown() const;
  void setShown(bool on);
  // The smoothed frame time in seconds.
  float smoothedFrameTime() const { return t_; }
  // "{0:0.0} ms ({1:0.} fps)" of a frame time in seconds.
  static std::string textFor(float frameTime);

  Ref<Node> line;
  Ref<Label> label;
  Ref<Label> dpiLabel;  // showDPI, at the right end of the line

 private:
  void fitToScreen();

  float t_ = 0;
  int height_ = 0;
  double nextLogAt_ = 0;
};

}  // namespace cb
