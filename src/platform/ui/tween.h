// Tweens: values that move over time after the routines of each frame. A tween belongs to
// its target node and ends when the node goes; starting values are taken when it starts.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/math.h"
#include "platform/core/node.h"
#include "platform/ui/rect_transform.h"

namespace cb {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  OutElastic,
  OutBounce
};
constexpr Ease kDefaultEase = Ease::OutQuad;
float applyEase(Ease ease, float t);

class Tween {
 public:
  struct State;
  Tween() = default;
  explicit Tween(std::shared_ptr<State> s) : s_(std::move(s)) {}

  Tween& setEase(Ease e);
  // Real time: ignores the time scale (and pauses of it).
  Tween& setRealTime(bool on = true);
  Tween& setDelay(float seconds);
  Tween& onComplete(std::function<void()> fn);
  bool isPlaying() const;
  bool isComplete() const;
  // Stops it; with `complete` it first jumps to the end (and runs its completion).
  void kill(bool complete = false);

 private:
  std::shared_ptr<State> s_;
};

namespace tween {

Tween anchoredPosition(RectTransform& target, Vec2 to, float duration);
Tween anchors(RectTransform& target, Vec2 anchorMin, Vec2 anchorMax, float duration);
Tween sizeDelta(RectTransform& target, Vec2 to, float duration);
// The local rotation about z, in degrees (the short way is not taken: 0 to 350 turns 350).
Tween rotation(Node& target, float toDegrees, float duration);
Tween localScale(Node& target, Vec3 to, float duration);
// The scale swings around its rest value by `punch` and settles back exactly to it.
// vibrato: swings over the duration; elasticity 0..1: how far it swings past the rest.
Tween punchScale(Node& target, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
// Any value: `set` receives from..to.
Tween value(Node& target, float from, float to, float duration, std::function<void(float)> set);
// Stops every tween on the node; answers how many.
int kill(Node& target, bool complete = false);
int playingCount(const Node& target);

}  // namespace tween

}  // namespace cb
