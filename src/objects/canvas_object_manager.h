// What the stamp manager and the text manager do alike: make objects in the object layer they
// share, read saved ones, start an edit, and answer the drawing controller's undo and redo of
// their objects.
#pragma once

#include <optional>
#include <string>

#include "drawing/i_canvas_object_manager.h"
#include "objects/canvas_object_links.h"
#include "platform/core/log.h"
#include "platform/core/singleton.h"

namespace cb {

// Helpers that need no knowledge of the object type.
namespace canvas_objects {

// The drawing has changed and must be saved.
void MarkSaveNecessary(const CanvasParts& parts);
void RecordUndoStep(const CanvasParts& parts, const UndoStackObject& step);
// Whether an interface element lies under the pointer.
bool PointerOverInterface(World& world);
// Nothing when no element of that render layer lies under the pointer; else the parent of the
// topmost one (the object's box), if any.
std::optional<Node*> BoxUnderPointer(World& world, int renderLayer);

}  // namespace canvas_objects

template <class Manager, class Object>
class CanvasObjectManager : public Singleton<Manager>, public ICanvasObjectManager {
 public:
  // Handed on to every object made.
  CanvasObjectLinks links;

  // Removes every object of this kind from the object layer for good.
  void ClearObjects() {
    DeactivateEditMode(false);
    Node* layer = objectLayer();
    if (layer == nullptr) return;
    // Destroying unsubscribes each object from the zoom notifications.
    for (Node* child : layer->children())
      if (child->template getComponent<Object>() != nullptr) this->world().destroy(child);
  }

  bool UsingRotateResizeTool() const override {
    const Object* object = objectInEditMode();
    return object != nullptr && object->usingRotateResizeTool;
  }
  void DeactivateEditModeIfClickedOnNonUIObject() override {
    if (!canvas_objects::PointerOverInterface(this->world())) DeactivateEditMode(false);
  }
  void SetPosition(Vec3 pPosition) override {
    if (Object* object = objectInEditMode()) object->SetContainerPosition(pPosition, true);
  }
  void UndoCreate(Node* /*object*/) override {
    // The controller keeps the object aside for redo; it stays subscribed to the zoom, so it
    // comes back fitted to the zoom of that moment.
    DeactivateEditMode(false);
  }
  void UndoChange(const UndoStackObject& record) override {
    Node* node = record.undoObject.get();
    if (node == nullptr) return;
    if (auto* object = node->template getComponent<Object>()) object->ApplyUndoChange(record);
  }
  std::optional<UndoStackObject> SnapshotForRedo(Node* node) override {
    auto* object = node != nullptr ? node->template getComponent<Object>() : nullptr;
    if (object == nullptr) return std::nullopt;
    return object->SnapshotStep();
  }
  void ShowContainer() override {
    if (Node* layer = objectLayer()) layer->setActive(true);
  }

 protected:
  virtual Node* objectLayer() const = 0;
  virtual Object* objectInEditMode() const = 0;

  // A new object in the object layer; none, with the warning, when there is no layer.
  Object* makeObject(const char* noLayerWarning) {
    Node* layer = objectLayer();
    if (layer == nullptr) {
      logWarning(noLayerWarning);
      return nullptr;
    }
    Object* object = Object::Create(this->world(), layer);
    object->links = links;
    return object;
  }
  // Gives a saved record to `load`; one with numbers that are not finite is repaired first.
  template <class Record, class Load>
  static void loadSaved(const Record& record, const std::string& whose, Load&& load) {
    if (record.IsWellFormed()) {
      load(record);
      return;
    }
    log(whose + " holds numbers that are not finite; read as 0");
    load(record.Repaired());
  }
  // Marks the drawing changed; true when pObject is to become the object edited, once the one
  // edited before has left edit mode.
  bool beginEditMode(Object* pObject) {
    canvas_objects::MarkSaveNecessary(links.parts);
    if (pObject == nullptr || pObject == objectInEditMode()) return false;
    if (objectInEditMode() != nullptr) DeactivateEditMode(false);
    return true;
  }
  // The box of an object of this kind under the pointer, found through its render layer:
  // nothing when there is none of that layer, else that object (none if the box is another's).
  std::optional<Ref<Object>> objectUnderPointer(int renderLayer) {
    const std::optional<Node*> box = canvas_objects::BoxUnderPointer(this->world(), renderLayer);
    if (!box) return std::nullopt;
    auto* object = *box != nullptr ? (*box)->template getComponent<Object>() : nullptr;
    return object != nullptr ? object->template ref<Object>() : Ref<Object>();
  }
};

}  // namespace cb
