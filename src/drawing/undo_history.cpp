#include "drawing/undo_history.h"

#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render.h"

namespace cb {

void UndoHistory::add(World& world, const UndoStackObject& record) {
  // A new change: what was undone before it can no longer come back.
  clearRedo(world);
  undoStack_.push_back(record);
}

void UndoHistory::removeLast() {
  if (!undoStack_.empty()) undoStack_.pop_back();
}

void UndoHistory::clear(World& world) {
  undoStack_.clear();
  clearRedo(world);
}

void UndoHistory::clearRedo(World& world) {
  if (redoStack_.empty()) return;
  std::vector<RedoStep> dropped;
  dropped.swap(redoStack_);
  // Objects kept aside for redo go now; those brought back in the meantime stay.
  const Node* place = keptAside_.get();
  for (const RedoStep& step : dropped)
    for (const RedoStackObject& redo : step)
      if (Node* object = redo.record.undoObject.get();
          object != nullptr && place != nullptr && object->parent() == place)
        world.destroy(object);
  OnRedoAvailable(false);
}

void UndoHistory::leaveEditModes(const UndoScene& scene) {
  if (ICanvasObjectManager* m = scene.stamps.get()) m->DeactivateEditMode(false);
  if (ICanvasObjectManager* m = scene.texts.get()) m->DeactivateEditMode(false);
}

// ---- undo ----

void UndoHistory::undo(const UndoScene& scene) {
  leaveEditModes(scene);
  if (undoStack_.empty()) {
    scene.canvasClear = true;
    scene.saveNecessary = false;
    log("UndoStack.Count == 0");
    return;
  }
  const UndoStackObject r = undoStack_.back();
  undoStack_.pop_back();
  if (undoStack_.empty()) scene.canvasClear = true;

  ++undoDepth_;
  RedoStackObject redo(r);
  undoRecord(scene, r, redo);
  // A record reversed deeper in this press lay below this one and is noted first: the step
  // holds its records in the order they had been pushed.
  undoneInThisPress_.push_back(std::move(redo));
  --undoDepth_;
  markCanvasClearWhenEmpty(scene);
  OnUndo(r);
  if (undoDepth_ == 0) {
    RedoStep step;
    step.swap(undoneInThisPress_);
    redoStack_.push_back(std::move(step));
    if (redoStack_.size() == 1) OnRedoAvailable(true);
  }
}

void UndoHistory::undoRecord(const UndoScene& scene, const UndoStackObject& r,
                             RedoStackObject& redo) {
  Node* object = r.undoObject.get();
  switch (r.action) {
    case UndoAction::CreateObject:
      undoCreateObject(scene.world, object, redo);
      break;
    case UndoAction::CreateFloodfillObject:
      // Hidden, not destroyed: the fill tool still owns it and may show it again.
      if (object != nullptr) object->setActive(false);
      break;
    case UndoAction::ChangeColorOfObject:
      if (object != nullptr)
        if (auto* sr = object->getComponent<SpriteRenderer>()) {
          redo.nextColor = sr->color();
          sr->setColor(r.prevColor);
        }
      break;
    case UndoAction::CreateStamp:
      if (ICanvasObjectManager* m = scene.stamps.get()) m->DeactivateEditMode(false);
      undoCreateCanvasObject(scene.world, scene.stamps, object, redo);
      break;
    case UndoAction::ChangeStamp:
      undoChangeCanvasObject(scene.stamps, object, r, redo);
      break;
    case UndoAction::RemoveStamp:
    case UndoAction::RemoveText:
      if (object != nullptr) object->setActive(true);
      break;
    case UndoAction::CreateText:
      if (ICanvasObjectManager* m = scene.texts.get()) m->DeactivateEditMode(false);
      undoCreateCanvasObject(scene.world, scene.texts, object, redo);
      break;
    case UndoAction::ChangeText:
      undoChangeCanvasObject(scene.texts, object, r, redo);
      break;
    case UndoAction::RemoveSymmetryLines:
      undoRemoveSymmetryLines(scene, r, redo);
      break;
    case UndoAction::MoveObject:
    default:
      break;
  }
}

void UndoHistory::keepAside(World& world, Node* object, RedoStackObject& redo) {
  Node* parent = object->parent();
  Node* place = keptAsidePlace(world);
  if (place == nullptr || parent == nullptr || parent == place) {
    world.destroy(object);
    return;
  }
  redo.keptParent = parent->ref();
  redo.keptSiblingIndex = object->siblingIndex();
  object->setParent(place, false);
}

Node* UndoHistory::keptAsidePlace(World& world) {
  if (Node* place = keptAside_.get()) return place;
  Node* place = world.createNode("RedoKeptObjects");
  place->setActive(false);
  keptAside_ = place->ref();
  return place;
}

void UndoHistory::undoCreateObject(World& world, Node* object, RedoStackObject& redo) {
  if (object == nullptr) return;
  // A line is moved into the canvas frame when its stroke ends; one still being drawn has no
  // parent yet and goes for good, as the tool would draw on into it.
  if (object->parent() == nullptr) {
    world.destroy(object);
    return;
  }
  keepAside(world, object, redo);
}

void UndoHistory::undoCreateCanvasObject(World& world,
                                         const InterfaceRef<ICanvasObjectManager>& manager,
                                         Node* object, RedoStackObject& redo) {
  if (object == nullptr) return;
  if (ICanvasObjectManager* m = manager.get()) m->UndoCreate(object);
  if (Node* still = redo.record.undoObject.get()) keepAside(world, still, redo);
}

void UndoHistory::undoChangeCanvasObject(const InterfaceRef<ICanvasObjectManager>& manager,
                                         Node* object, const UndoStackObject& r,
                                         RedoStackObject& redo) {
  if (object == nullptr) return;
  if (ICanvasObjectManager* m = manager.get()) {
    redo.after = m->SnapshotForRedo(object);
    m->UndoChange(r);
  }
}

void UndoHistory::undoRemoveSymmetryLines(const UndoScene& scene, const UndoStackObject& r,
                                          RedoStackObject& redo) {
  for (int i = 0; i < r.numberOffLines; ++i)
    if (Node* line = scene.world.find(r.firstPartOfLineName + std::to_string(i), true))
      line->setActive(false);
  if (r.isMirrorPencil) {
    // The mirrored half was pushed just before this one: the same press undoes it too.
    undo(scene);
  } else if (ICreatorCanvas* creator = scene.creator.get()) {
    redo.cells = creator->linePointsOf(r.mandalaPointsUndoCounter);
    creator->undoLastLinePoints(r.mandalaPointsUndoCounter);
  }
}

void UndoHistory::markCanvasClearWhenEmpty(const UndoScene& scene) const {
  if (!undoStack_.empty()) return;
  scene.canvasClear = true;
  scene.saveNecessary = false;
  if (ICreatorCanvas* creator = scene.creator.get()) creator->SetOkButtonStatus(false);
}

// ---- redo ----

void UndoHistory::redo(const UndoScene& scene) {
  // Ending an edit mode may record a change, which leaves nothing to redo.
  leaveEditModes(scene);
  if (redoStack_.empty()) {
    log("RedoStack.Count == 0");
    return;
  }
  RedoStep step = std::move(redoStack_.back());
  redoStack_.pop_back();
  for (const RedoStackObject& redo : step) {
    redoRecord(scene, redo);
    undoStack_.push_back(redo.record);
    OnRedo(redo.record);
  }
  scene.canvasClear = false;
  scene.saveNecessary = true;
  if (redoStack_.empty()) OnRedoAvailable(false);
}

void UndoHistory::redoRecord(const UndoScene& scene, const RedoStackObject& redo) {
  const UndoStackObject& r = redo.record;
  Node* object = r.undoObject.get();
  switch (r.action) {
    case UndoAction::CreateObject:
    case UndoAction::CreateStamp:
    case UndoAction::CreateText:
      if (Node* parent = redo.keptParent.get(); object != nullptr && parent != nullptr) {
        object->setParent(parent, false);
        object->setSiblingIndex(redo.keptSiblingIndex);
      }
      break;
    case UndoAction::CreateFloodfillObject:
      if (object != nullptr) object->setActive(true);
      break;
    case UndoAction::ChangeColorOfObject:
      if (object != nullptr)
        if (auto* sr = object->getComponent<SpriteRenderer>()) sr->setColor(redo.nextColor);
      break;
    case UndoAction::ChangeStamp:
    case UndoAction::ChangeText: {
      ICanvasObjectManager* m =
          (r.action == UndoAction::ChangeStamp ? scene.stamps : scene.texts).get();
      if (object != nullptr && m != nullptr && redo.after) m->UndoChange(*redo.after);
      break;
    }
    case UndoAction::RemoveStamp:
    case UndoAction::RemoveText:
      if (object != nullptr) object->setActive(false);
      break;
    case UndoAction::RemoveSymmetryLines:
      redoSymmetryLines(scene, redo);
      break;
    case UndoAction::MoveObject:
    default:
      break;
  }
}

void UndoHistory::redoSymmetryLines(const UndoScene& scene, const RedoStackObject& redo) {
  const UndoStackObject& r = redo.record;
  for (int i = 0; i < r.numberOffLines; ++i)
    if (Node* line = scene.world.find(r.firstPartOfLineName + std::to_string(i), true))
      line->setActive(true);
  ICreatorCanvas* creator = scene.creator.get();
  if (creator == nullptr) return;
  // The mirrored half shares the cells of the half redone just before it.
  if (!r.isMirrorPencil) creator->redoLastLinePoints(r.mandalaPointsUndoCounter, redo.cells);
  creator->SetOkButtonStatus(true);
}

}  // namespace cb
