// The keyboard's way through the interface. Tab and Shift+Tab move a focus ring through the
// controls a finger could touch now, in reading order (rows from the top, each from the
// left), so an open popup's buttons are all it reaches; the arrows move within the focused
// control's bar or grid, scrolling it to what lies beyond its view, and step a slider; Enter
// and Space press the focused control with a tap at its centre, as a finger would. The ring
// shows from the first of these keys until the next touch or click; nothing is taken while a
// text is typed.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/node.h"

namespace cb {

class Input;

class KeyboardFocus : public Component {
 public:
  // Makes the focus and its ring, on a canvas of its own above every screen and popup.
  static KeyboardFocus* build(World& world);

  // Reads this frame's keys; runs after the input is gathered and before the world updates,
  // so the tap of a press reaches the controls within the frame as a finger's does.
  void takeKeys();
  // The ring follows its control as it moves, and goes when the control does.
  void update() override;

  Node* focused() const { return focused_.get(); }
  bool ringShown() const;

  // The controls a finger could touch now, in reading order.
  std::vector<Node*> reachableControls() const;
  // Whether the node takes a tap: a button, toggle or slider, or an element that takes a
  // press or a click (not a surface that is only dragged).
  static bool isControl(const Node& node);

 private:
  enum class Step { Next, Previous, Left, Right, Up, Down };
  void move(Step step);
  void moveWithin(Step step);
  void focus(Node* node);
  void press();
  // The rectangle of the focused control on the screen, none when it is gone.
  bool focusedRect(Rect& out) const;

  Ref<Node> focused_;
  Ref<Node> ring_;
  bool shown_ = false;
  int tapStep_ = -1;  // frames since a press put its finger down; -1: no press under way
  bool typedLastFrame_ = false;
};

}  // namespace cb
