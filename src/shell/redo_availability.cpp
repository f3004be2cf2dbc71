#include "shell/redo_availability.h"

#include "drawing/drawer_main.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_canvas.h"

namespace cb {
namespace {

constexpr float kDimmed = 0.3f;

// Fades and blocks a whole node through its CanvasGroup, adding one if there is none. A null node
// is accepted, so the shadow is optional.
void dim(Node* n, bool available) {
  if (n == nullptr) return;
  auto* group = n->getComponent<CanvasGroup>();
  if (group == nullptr) group = n->addComponent<CanvasGroup>();
  group->alpha = available ? 1.0f : kDimmed;
  group->interactable = available;
}

}  // namespace

void RedoAvailability::Follow(DrawerMain& drawer, Node* shadow) {
  shadow_ = shadow != nullptr ? shadow->ref() : Ref<Node>();
  drawer_ = drawer.ref();
  // The fading alone dims it; the face keeps its colour.
  if (auto* button = node().getComponent<Button>()) {
    ColorBlock look = button->colors();
    look.disabled = look.normal;
    button->setColors(look);
  }
  listener_ = drawer.undoHistory().OnRedoAvailable.add([this](bool available) { Show(available); });
  Show(drawer.CanRedo());
}

void RedoAvailability::Show(bool available) {
  available_ = available;
  dim(&node(), available);
  dim(shadow_.get(), available);
  if (auto* button = node().getComponent<Button>()) button->setInteractable(available);
}

void RedoAvailability::onDestroy() {
  if (listener_ == 0) return;
  if (auto* drawer = dynamic_cast<DrawerMain*>(drawer_.get()))
    drawer->undoHistory().OnRedoAvailable.remove(listener_);
  listener_ = 0;
}

}  // namespace cb
