#include "platform/ui/tween.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/core/world.h"

namespace cb {

// Shared by the Tween handles and the ticker; the registry refers to it only weakly.
struct Tween::State {
  Ref<Node> target;
  float duration = 0, delay = 0, elapsed = 0;
  Ease ease = kDefaultEase;
  bool realTime = false;
  bool started = false, done = false, killed = false;
  std::function<void()> begin;       // takes the starting values
  std::function<void(float)> apply;  // eased progress 0..1
  bool applyRaw = false;             // punch: apply gets the raw progress
  std::function<void()> completed;
};

namespace {

// Owns the tickers of a node's tweens.
class TweenHost : public Component {
 public:
  TweenHost() = default;
  TweenHost(const TweenHost&) = default;
};

// The tweens of a world, for kill() and playingCount() by target.
struct TweenRegistry {
  std::vector<std::weak_ptr<Tween::State>> tweens;
};

std::vector<std::weak_ptr<Tween::State>>& registry(const Node& target) {
  return target.world().state<TweenRegistry>().tweens;
}

void finish(Tween::State& s, bool runCompletion) {
  if (s.done) return;
  // Set before the callback, so killing this tween from inside it does nothing and completion
  // can't run twice.
  s.done = true;
  if (runCompletion && s.completed) s.completed();
}

bool tick(const std::shared_ptr<Tween::State>& s, const Time& time) {
  if (s->killed || s->done) return false;
  // The target is gone, so the tween ends without its completion callback.
  if (!s->target) {
    s->done = true;
    return false;
  }
  s->elapsed += static_cast<float>(s->realTime ? time.unscaledDeltaTime : time.deltaTime);
  if (s->elapsed < s->delay) return true;
  if (!s->started) {
    // The starting value is taken when the delay has passed, not at creation, so changes made to
    // the target in the meantime are respected.
    s->started = true;
    if (s->begin) s->begin();
  }
  // Sums of frame steps fall a hair short of whole durations.
  float t = s->duration > 0 ? std::clamp((s->elapsed - s->delay) / s->duration, 0.0f, 1.0f) : 1.0f;
  // A t of 0.999995 becomes 1 and ends the tween now instead of a frame later.
  if (t > 1 - 1e-5f) t = 1;
  // Runs before finish(), so the completion callback sees the final value in place.
  if (s->apply) s->apply(s->applyRaw ? t : applyEase(s->ease, t));
  if (t >= 1) {
    finish(*s, true);
    return false;
  }
  return true;
}

Tween start(Node& target, float duration, std::function<void()> begin,
            std::function<void(float)> apply, bool raw = false) {
  auto s = std::make_shared<Tween::State>();
  s->target = target.ref();
  s->duration = std::max(0.0f, duration);
  s->begin = std::move(begin);
  s->apply = std::move(apply);
  s->applyRaw = raw;
  TweenHost* host = target.getComponent<TweenHost>();
  if (host == nullptr) host = target.addComponent<TweenHost>();
  auto& reg = registry(target);
  std::erase_if(reg, [](const std::weak_ptr<Tween::State>& w) { return w.expired(); });
  reg.push_back(s);
  target.world().addTicker(host->ref<Component>(), [s](const Time& t) { return tick(s, t); });
  return Tween(s);
}

Vec2 lerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}

}  // namespace

float applyEase(Ease ease, float t) {
  constexpr float pi = std::numbers::pi_v<float>;
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    case Ease::InSine:
      return 1 - std::cos(t * pi / 2);
    case Ease::OutSine:
      return std::sin(t * pi / 2);
    case Ease::InOutSine:
      return -(std::cos(pi * t) - 1) / 2;
    // Dips below 0 before rising, about -0.09 at t = 0.5, so blended values briefly move away from
    // their goal. OutBack mirrors this and passes 1.
    case Ease::InBack: {
      const float c = 1.70158f;
      return t * t * ((c + 1) * t - c);
    }
    case Ease::OutBack: {
      const float c = 1.70158f;
      const float u = t - 1;
      return u * u * ((c + 1) * u + c) + 1;
    }
    case Ease::OutElastic:
      // The formula gives about 1.0005 at t = 1; returning early lands exactly on the end.
      if (t <= 0 || t >= 1) return t;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * pi / 3)) + 1;
    // Four parabolas that meet at 1. Each later branch shifts t to the lowest point of its own
    // arc, at 0.75, 0.9375 and 0.984375, so the rebounds shrink.
    case Ease::OutBounce: {
      const float n = 7.5625f, d = 2.75f;
      if (t < 1 / d) return n * t * t;
      if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
      }
      if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
      }
      t -= 2.625f / d;
      return n * t * t + 0.984375f;
    }
  }
  return t;
}

// Like the other setters, does nothing on an empty handle and returns the handle for chaining.
Tween& Tween::setEase(Ease e) {
  if (s_) s_->ease = e;
  return *this;
}
Tween& Tween::setRealTime(bool on) {
  if (s_) s_->realTime = on;
  return *this;
}
Tween& Tween::setDelay(float seconds) {
  if (s_) s_->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::onComplete(std::function<void()> fn) {
  if (s_) s_->completed = std::move(fn);
  return *this;
}
// True during the delay as well, and false as soon as the target is gone.
bool Tween::isPlaying() const {
  return s_ && !s_->done && !s_->killed && s_->target;
}
// False after kill(), even a completing one, because kill() marks the tween as killed either way.
bool Tween::isComplete() const {
  return s_ && s_->done && !s_->killed;
}

void Tween::kill(bool complete) {
  if (!s_ || s_->done || s_->killed) return;
  if (complete && s_->target) {
    // A tween still in its delay has no starting value yet. Without begin(), punchScale() would
    // restore a scale it never read.
    if (!s_->started) {
      s_->started = true;
      if (s_->begin) s_->begin();
    }
    if (s_->apply) s_->apply(1);
    finish(*s_, true);
  }
  s_->killed = true;
}

namespace tween {

Tween anchoredPosition(RectTransform& target, Vec2 to, float duration) {
  // Shared by both lambdas: `begin` fills it and `apply` reads it.
  auto from = std::make_shared<Vec2>();
  Ref<RectTransform> rt = target.ref<RectTransform>();
  return start(
      target.node(), duration,
      [rt, from] {
        // Checked separately from the target, since tick() only knows that the node exists, not
        // that it still has this rectangle.
        if (rt) *from = rt->anchoredPosition();
      },
      [rt, from, to](float t) {
        if (rt) rt->setAnchoredPosition(lerp(*from, to, t));
      });
}

Tween anchors(RectTransform& target, Vec2 anchorMin, Vec2 anchorMax, float duration) {
  auto from = std::make_shared<std::pair<Vec2, Vec2>>();
  Ref<RectTransform> rt = target.ref<RectTransform>();
  return start(
      target.node(), duration,
      [rt, from] {
        if (rt) *from = {rt->anchorMin(), rt->anchorMax()};
      },
      [rt, from, anchorMin, anchorMax](float t) {
        if (rt) rt->setAnchors(lerp(from->first, anchorMin, t), lerp(from->second, anchorMax, t));
      });
}

Tween sizeDelta(RectTransform& target, Vec2 to, float duration) {
  auto from = std::make_shared<Vec2>();
  Ref<RectTransform> rt = target.ref<RectTransform>();
  return start(
      target.node(), duration,
      [rt, from] {
        if (rt) *from = rt->sizeDelta();
      },
      [rt, from, to](float t) {
        if (rt) rt->setSizeDelta(lerp(*from, to, t));
      });
}

Tween rotation(Node& target, float toDegrees, float duration) {
  auto from = std::make_shared<float>();
  Ref<Node> n = target.ref();
  return start(
      target, duration,
      [n, from] {
        if (n) *from = n->localRotation();
      },
      [n, from, toDegrees](float t) {
        // Blends the plain numbers and takes no shortest way round: from 350 to 10 it turns back
        // through 340 degrees.
        if (n) n->setLocalRotation(*from + (toDegrees - *from) * t);
      });
}

Tween localScale(Node& target, Vec3 to, float duration) {
  auto from = std::make_shared<Vec3>();
  Ref<Node> n = target.ref();
  return start(
      target, duration,
      [n, from] {
        if (n) *from = n->localScale();
      },
      [n, from, to](float t) {
        if (n) n->setLocalScale(*from + (to - *from) * t);
      });
}

// Begun while another tween is moving the scale, it takes the scale of that moment as its rest and
// returns there.
Tween punchScale(Node& target, Vec3 punch, float duration, int vibrato, float elasticity) {
  auto rest = std::make_shared<Vec3>();
  Ref<Node> n = target.ref();
  // Counts half waves: with 4, the scale goes out, back, out and back, peaking near t = 0.125,
  // 0.375, 0.625 and 0.875.
  const float swings = static_cast<float>(std::max(1, vibrato));
  const float el = std::clamp(elasticity, 0.0f, 1.0f);
  return start(
      target, duration,
      [n, rest] {
        if (n) *rest = n->localScale();
      },
      [n, rest, punch, swings, el](float t) {
        if (!n) return;
        if (t >= 1) {
          n->setLocalScale(*rest);
          return;
        }
        // Swings outwards at full size and back past the rest by the elasticity, fading out.
        float wave = std::sin(std::numbers::pi_v<float> * swings * t);
        if (wave < 0) wave *= el;
        // The fade is built in, which is why start() is asked for raw progress and the ease has no
        // effect. With 4 swings and elasticity 0.5, k is 0.875 at t = 0.125 and about -0.31 at t =
        // 0.375.
        const float k = wave * (1 - t);
        n->setLocalScale(*rest + punch * k);
      },
      true);
}

Tween value(Node& target, float from, float to, float duration, std::function<void(float)> set) {
  // No `begin` is needed as the start is given; `set` isn't called until the first tick past the
  // delay.
  return start(target, duration, nullptr, [from, to, set = std::move(set)](float t) {
    if (set) set(from + (to - from) * t);
  });
}

int kill(Node& target, bool complete) {
  int n = 0;
  for (const auto& w : std::vector<std::weak_ptr<Tween::State>>(registry(target))) {
    auto s = w.lock();
    if (!s || s->done || s->killed || s->target.get() != &target) continue;
    Tween(s).kill(complete);
    ++n;
  }
  return n;
}

int playingCount(const Node& target) {
  int n = 0;
  for (const auto& w : registry(target)) {
    auto s = w.lock();
    if (s && !s->done && !s->killed && s->target.get() == &target) ++n;
  }
  return n;
}

}  // namespace tween

}  // namespace cb
