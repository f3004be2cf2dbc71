// Animation controllers: named states entered through transitions whose conditions are
// boolean parameters and triggers. The layout code gives each state what it does (show,
// hide, slide) as a function of its eased progress, and the transitions between them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/node.h"
#include "platform/core/signal.h"
#include "platform/ui/tween.h"

namespace cb {

// A copy keeps the states as they are: functions that act on another object's rectangle
// still act on that one, so templates get their states after they are copied.
class Animator : public Component {
 public:
  Animator() = default;
  Animator(const Animator&) = default;

  struct Condition {
    std::string parameter;
    bool value = true;  // for booleans; a trigger just needs to be set
  };
  struct State {
    std::string name;
    float duration = 0;  // seconds; 0: applied at once
    Ease ease = Ease::OutQuad;
    // Called with the eased progress 0..1 while the state plays in.
    std::function<void(float)> animate;
  };

  void addState(State s);
  // From `from` ("" or "Any": from every other state) to `to` when every condition holds.
  void addTransition(std::string from, std::string to, std::vector<Condition> conditions);
  void setDefaultState(const std::string& name);

  void setBool(const std::string& name, bool v);
  bool getBool(const std::string& name) const;
  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  bool hasParameter(const std::string& name) const;

  const std::string& currentState() const { return current_; }
  bool isPlaying() const { return playing_; }  // a state is still playing in
  // Uses real time (the animations run while the game is paused).
  void setRealTime(bool on) { realTime_ = on; }

  // Notified with the state's name when it is entered.
  Signal<std::string> onStateEntered;

  void start() override;
  void update() override;
  // Takes the transitions that are due now and advances the playing state by dt.
  void evaluate(float dt);
  // Jumps to a state and shows its end at once.
  void play(const std::string& state);

 private:
  struct Transition {
    std::string from, to;
    std::vector<Condition> conditions;
  };
  void enter(const std::string& state);
  const State* find(const std::string& name) const;

  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::map<std::string, bool> bools_;
  std::map<std::string, bool> triggers_;
  std::string current_, default_;
  float elapsed_ = 0;
  bool playing_ = false;
  bool realTime_ = true;
};

// Ready-made states for the usual popup and bar looks, driven by one boolean parameter:
// "Hidden" and "Shown", entered when the parameter turns false or true.
// Slides the rectangle between two anchored positions.
void addSlideStates(Animator& a, RectTransform& target, Vec2 hidden, Vec2 shown, float duration,
                    const std::string& parameter, Ease ease = Ease::OutQuad);
// Fades a canvas group in and out; hidden, it takes no pointer events.
void addFadeStates(Animator& a, class CanvasGroup& group, float duration,
                   const std::string& parameter);

}  // namespace cb
