/*
 * Runs a state machine whose states are functions of progress. Setters only record parameters;
 * evaluate, called by update each frame, takes at most one matching transition through enter and
 * then feeds the current state its eased progress until it reaches 1. play skips that and applies
 * the end at once, which is also how the default state is entered. The slide and fade helpers
 * build two such states around one shared starting value.
 */
#include "platform/ui/animator.h"

#include "platform/core/world.h"
#include "platform/ui/ui_canvas.h"

namespace cb {

// A state with a known name is replaced in place; otherwise it is appended, and the first one
// becomes the default unless one is already set.
void Animator::addState(State s) {
  for (auto& st : states_)
    if (st.name == s.name) {
      st = std::move(s);
      return;
    }
  if (default_.empty()) default_ = s.name;
  states_.push_back(std::move(s));
}

void Animator::addTransition(std::string from, std::string to, std::vector<Condition> conditions) {
  if (from == "Any") from.clear();
  // Parameters not known yet start as false booleans, so hasParameter finds them; a later
  // setTrigger moves the name to the triggers.
  for (const auto& c : conditions)
    if (!bools_.contains(c.parameter) && !triggers_.contains(c.parameter))
      bools_[c.parameter] = false;
  transitions_.push_back({std::move(from), std::move(to), std::move(conditions)});
}

void Animator::setDefaultState(const std::string& name) {
  default_ = name;
}

void Animator::setBool(const std::string& name, bool v) {
  // A name lives in one map only: evaluate looks among the triggers first, so an entry left there
  // would hide the boolean.
  triggers_.erase(name);
  bools_[name] = v;
}

bool Animator::getBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::setTrigger(const std::string& name) {
  bools_.erase(name);
  triggers_[name] = true;
}

void Animator::resetTrigger(const std::string& name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) it->second = false;
}

bool Animator::hasParameter(const std::string& name) const {
  return bools_.contains(name) || triggers_.contains(name);
}

const Animator::State* Animator::find(const std::string& name) const {
  for (const auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::start() {
  if (current_.empty() && !default_.empty()) play(default_);
}

void Animator::play(const std::string& state) {
  const State* s = find(state);
  if (s == nullptr) return;
  current_ = state;
  playing_ = false;
  elapsed_ = s->duration;
  // The end is applied without a call at 0 first, so a state's function must reach its target from
  // progress 1 alone.
  if (s->animate) s->animate(1);
  onStateEntered(current_);
}

void Animator::enter(const std::string& state) {
  const State* s = find(state);
  if (s == nullptr) return;
  current_ = state;
  elapsed_ = 0;
  playing_ = s->duration > 0;
  // The call at 0 lets the state note where it starts from; a state without duration goes straight
  // to its end.
  if (s->animate) s->animate(playing_ ? 0.0f : 1.0f);
  onStateEntered(current_);
}

void Animator::update() {
  const Time& t = world().time();
  evaluate(static_cast<float>(realTime_ ? t.unscaledDeltaTime : t.deltaTime));
}

void Animator::evaluate(float dt) {
  if (current_.empty() && !default_.empty()) play(default_);
  // At most one transition a frame, the first that holds, in the order they were added.
  for (const auto& tr : transitions_) {
    if (!tr.from.empty() && tr.from != current_) continue;
    // Without this, a transition from any state would re-enter its own target for as long as its
    // conditions hold.
    if (tr.to == current_ && tr.from.empty()) continue;
    bool ok = true;
    for (const auto& c : tr.conditions) {
      if (auto it = triggers_.find(c.parameter); it != triggers_.end()) {
        ok = ok && it->second;
      } else {
        ok = ok && getBool(c.parameter) == c.value;
      }
    }
    if (!ok) continue;
    // Triggers are used up only by the transition that is taken; one that fails on another
    // condition leaves them set.
    for (const auto& c : tr.conditions)
      if (auto it = triggers_.find(c.parameter); it != triggers_.end()) it->second = false;
    enter(tr.to);
    // The frame's time belongs to the state just left, so the new one starts at progress 0.
    dt = 0;
    break;
  }
  if (!playing_) return;
  const State* s = find(current_);
  if (s == nullptr) {
    playing_ = false;
    return;
  }
  elapsed_ += dt;
  float t = s->duration > 0 ? std::min(1.0f, elapsed_ / s->duration) : 1.0f;
  // Absorbs rounding in the summed time: 0.999995 counts as finished.
  if (t > 1 - 1e-5f) t = 1;
  if (s->animate) s->animate(applyEase(s->ease, t));
  if (t >= 1) playing_ = false;
}

void addSlideStates(Animator& a, RectTransform& target, Vec2 hidden, Vec2 shown, float duration,
                    const std::string& parameter, Ease ease) {
  Ref<RectTransform> rt = target.ref<RectTransform>();
  // Each state starts from wherever the rectangle is, so a reversal mid-way does not jump.
  auto from = std::make_shared<Vec2>();
  // Both states share the start value, noted at progress 0. Reversed at x = 40 on the way from 0
  // to 100, the slide back runs from 40 to 0.
  auto slideTo = [rt, from](Vec2 to) {
    return [rt, from, to](float t) {
      if (!rt) return;
      if (t <= 0) *from = rt->anchoredPosition();
      rt->setAnchoredPosition(*from + (to - *from) * t);
    };
  };
  a.addState({"Hidden", duration, ease, slideTo(hidden)});
  a.addState({"Shown", duration, ease, slideTo(shown)});
  a.addTransition("Hidden", "Shown", {{parameter, true}});
  a.addTransition("Shown", "Hidden", {{parameter, false}});
  a.setDefaultState("Hidden");
}

void addFadeStates(Animator& a, CanvasGroup& group, float duration, const std::string& parameter) {
  Ref<CanvasGroup> g = group.ref<CanvasGroup>();
  auto from = std::make_shared<float>();
  auto fadeTo = [g, from](float to) {
    return [g, from, to](float t) {
      if (!g) return;
      if (t <= 0) *from = g->alpha;
      g->alpha = *from + (to - *from) * t;
      // Follows the target, not the current alpha: input goes off as soon as fading out begins and
      // on as soon as fading in begins.
      g->blocksRaycasts = g->interactable = to > 0;
    };
  };
  a.addState({"Hidden", duration, Ease::Linear, fadeTo(0)});
  a.addState({"Shown", duration, Ease::Linear, fadeTo(1)});
  a.addTransition("Hidden", "Shown", {{parameter, true}});
  a.addTransition("Shown", "Hidden", {{parameter, false}});
  a.setDefaultState("Hidden");
}

}  // namespace cb
