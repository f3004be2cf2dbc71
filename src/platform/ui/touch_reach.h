// Whether a person could touch a node of the interface, and where: what a scripted tap and
// the keyboard's focus may reach, so neither presses something hidden.
#pragma once

#include <optional>

#include "platform/core/math.h"
#include "platform/core/node.h"

namespace cb {

class World;

enum class Reach {
  Touchable,
  NothingShown,  // no component of the node has a rectangle on the screen
  Hidden,        // a group above it is faded out (a closed popup keeps its buttons active)
  NoTouch,       // a group above it takes no touch, or nothing of the interface is there
  OffScreen,     // its centre lies outside the screen (a bar slid away)
  Covered,       // another element of the interface is topmost at its centre
};

struct TouchReach {
  Reach reach = Reach::NothingShown;
  Vec2 at;                      // the centre of the node's first on-screen rectangle
  const Node* cover = nullptr;  // what lies over it (Covered)
  explicit operator bool() const { return reach == Reach::Touchable; }
};

// Active, not in a faded or untouchable group, on the screen, and the topmost element of the
// interface at its centre is the node or a part of it (a node outside the interface must have
// no interface over it).
TouchReach touchReach(World& world, const Node& node);

// Hidden or NoTouch when a group above the node has it so, else Touchable.
Reach groupReach(const Node& node);

// Whether `n` is `root` or lies below it.
bool isWithin(const Node* n, const Node& root);

}  // namespace cb
