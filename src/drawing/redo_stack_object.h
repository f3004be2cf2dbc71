// What redoing one undone record needs: the record itself, which goes back onto the undo
// stack, and what the undo took away that the record does not hold.
#pragma once

#include <optional>
#include <vector>

#include "drawing/undo_stack_object.h"

namespace cb {

struct RedoStackObject {
  explicit RedoStackObject(UndoStackObject undone) : record(std::move(undone)) {}

  UndoStackObject record;
  // An undone creation's object, kept aside inactive rather than destroyed, and the place it
  // stood in. Without a kept parent there is nothing to bring back.
  Ref<Node> keptParent;
  int keptSiblingIndex = 0;
  // A recolouring: the tint the change gave.
  Color nextColor = Color::white();
  // A stamp's or text's change: its state after the change, in the form of a change record,
  // so that redoing applies it as undoing applies the state before.
  std::optional<UndoStackObject> after;
  // A stroke of the creator: the snapping cells it set.
  std::vector<Vec2> cells;
};

// The records one press of undo reversed, in the order they had been pushed.
using RedoStep = std::vector<RedoStackObject>;

}  // namespace cb
