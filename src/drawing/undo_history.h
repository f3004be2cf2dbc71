// The undo and redo stacks of one drawing and the replay of their records. The drawing
// controller holds one and lends it, for each call, what replaying a record reaches.
#pragma once

#include <vector>

#include "drawing/i_canvas_object_manager.h"
#include "drawing/i_creator_canvas.h"
#include "drawing/redo_stack_object.h"
#include "drawing/undo_stack_object.h"
#include "platform/core/interface_ref.h"
#include "platform/core/signal.h"

namespace cb {

class World;

// What undoing or redoing a record reaches: the world its objects live in, the parts that
// own stamps, texts and the creator's cells, and the controller's canvas flags.
struct UndoScene {
  World& world;
  const InterfaceRef<ICanvasObjectManager>& stamps;
  const InterfaceRef<ICanvasObjectManager>& texts;
  const InterfaceRef<ICreatorCanvas>& creator;
  bool& canvasClear;
  bool& saveNecessary;
};

class UndoHistory {
 public:
  // Raised after a record of the undo stack was undone, with that record.
  Signal<const UndoStackObject&> OnUndo;
  // Raised after a record was redone (and pushed back onto the undo stack), with that record.
  Signal<const UndoStackObject&> OnRedo;
  // Raised when the redo stack changes, with whether anything can be redone now.
  Signal<bool> OnRedoAvailable;

  const std::vector<UndoStackObject>& records() const { return undoStack_; }
  bool canRedo() const { return !redoStack_.empty(); }

  // A record pushed by a change empties the redo stack.
  void add(World& world, const UndoStackObject& record);
  void removeLast();
  void clear(World& world);
  void clearRedo(World& world);

  // Reverses the newest record (a mirrored stroke's two records in one press) and keeps what
  // redoing it needs as one step.
  void undo(const UndoScene& scene);
  // Makes the newest undone step's changes again and pushes its records back.
  void redo(const UndoScene& scene);

 private:
  static void leaveEditModes(const UndoScene& scene);

  // One per kind of undo record; each notes in `redo` what redoing it needs.
  void undoRecord(const UndoScene& scene, const UndoStackObject& r, RedoStackObject& redo);
  void undoCreateObject(World& world, Node* object, RedoStackObject& redo);
  void undoCreateCanvasObject(World& world, const InterfaceRef<ICanvasObjectManager>& manager,
                              Node* object, RedoStackObject& redo);
  static void undoChangeCanvasObject(const InterfaceRef<ICanvasObjectManager>& manager,
                                     Node* object, const UndoStackObject& r, RedoStackObject& redo);
  void undoRemoveSymmetryLines(const UndoScene& scene, const UndoStackObject& r,
                               RedoStackObject& redo);
  void markCanvasClearWhenEmpty(const UndoScene& scene) const;
  static void redoRecord(const UndoScene& scene, const RedoStackObject& redo);
  static void redoSymmetryLines(const UndoScene& scene, const RedoStackObject& redo);
  // An undone creation's object leaves the canvas for a place of its own, inactive, until it
  // is redone or can no longer be.
  void keepAside(World& world, Node* object, RedoStackObject& redo);
  Node* keptAsidePlace(World& world);

  std::vector<UndoStackObject> undoStack_;  // back() is the newest record
  // What undo reversed, newest last: one step per press. A new change empties it.
  std::vector<RedoStep> redoStack_;
  Ref<Node> keptAside_;
  // While one press of undo runs (a mirrored stroke undoes two records): its records so far.
  int undoDepth_ = 0;
  RedoStep undoneInThisPress_;
};

}  // namespace cb
