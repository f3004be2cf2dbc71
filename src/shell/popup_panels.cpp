#include "shell/popup_panels.h"

#include <functional>

#include "platform/core/world.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"
#include "shell/popup_manager.h"
#include "shell/popup_screen.h"
#include "shell/ui_parts.h"
#include "storage/init_coloringpage_index.h"

namespace cb {
namespace {

using ui_parts::image;

const Color kShadow{0.2f, 0.15f, 0.35f, 0.12f};
const Color kDim{0.1f, 0.08f, 0.2f, 0.45f};

Node* placed(World& world, const std::string& name, Node* parent, Vec2 anchor, Vec2 pivot, Vec2 pos,
             Vec2 size) {
  return ui_parts::node(world, name, parent, anchor, anchor, pivot, pos, size);
}

// A question with a cancel and a confirm button; the confirm closes the popup first.
void confirmation(World& world, Node* root, PopupManager* popups, const std::string& name,
                  PopupType type, const std::string& question, const std::string& no,
                  const std::string& yes, std::function<void()> confirm) {
  Node* body = nullptr;
  PopupPanels::panel(world, root, name, type, {380, 220}, &body);
  PopupPanels::text(world, body, question, 22, PopupPanels::kInk, {24, 100, 332, 100});
  PopupPanels::textButton(world, no, body, {24, 24, 158, 56}, "Keep", PopupPanels::kLit,
                          PopupPanels::kAccent)
      ->onClick.add([popups, type] { popups->ClosePopup(type); });
  PopupPanels::textButton(world, yes, body, {198, 24, 158, 56}, "Delete", PopupPanels::kDanger,
                          Color::white())
      ->onClick.add([popups, type, confirm = std::move(confirm)] {
        popups->ClosePopup(type);
        confirm();
      });
}

}  // namespace

const Color PopupPanels::kInk = ui_parts::kInk;
const Color PopupPanels::kAccent = ui_parts::kAccent;
const Color PopupPanels::kLit = ui_parts::kLit;
const Color PopupPanels::kDanger{0.93f, 0.36f, 0.36f, 1};

PopupScreen* PopupPanels::panel(World& world, Node* root, const std::string& name, PopupType type,
                                Vec2 size, Node** body) {
  Node* layer = world.createNode(name, root);
  rectOf(*layer).stretch();
  auto* group = layer->addComponent<CanvasGroup>();
  group->alpha = 0;
  group->blocksRaycasts = group->interactable = false;
  Node* dim = world.createNode("dim", layer);
  rectOf(*dim).stretch(-4000, -4000, -4000, -4000);
  image(dim, kDim);
  // The panel: a soft shadow a little below, then its face.
  Node* p = placed(world, "panel", layer, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, size);
  constexpr float kRadius = 28;
  Node* shadow = world.createNode("shadow", p);
  rectOf(*shadow).stretch(-1, -4, -1, 1);
  image(shadow, kShadow, kRadius + 1)->setRaycastTarget(false);
  Node* face = world.createNode("face", p);
  rectOf(*face).stretch();
  image(face, ui_parts::kPanel, kRadius)->setRaycastTarget(false);
  *body = p;
  auto* anim = layer->addComponent<Animator>();
  const std::string trigger = name + "Shown";
  addFadeStates(*anim, *group, 0.18f, trigger);
  auto* screen = layer->addComponent<PopupScreen>();
  screen->Type = type;
  screen->TriggerName = trigger;
  screen->animator = anim->ref<Animator>();
  return screen;
}

Button* PopupPanels::textButton(World& world, const std::string& name, Node* parent, Rect r,
                                const std::string& caption, Color face, Color ink) {
  Node* n = placed(world, name, parent, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
  Image* bg = image(n, face, r.height / 2);
  auto* b = n->addComponent<Button>();
  b->setTargetGraphic(bg);
  text(world, n, caption, 20, ink, {0, 0, r.width, r.height});
  return b;
}

Label& PopupPanels::text(World& world, Node* parent, const std::string& t, int size, Color color,
                         Rect r) {
  Node* n = placed(world, "text", parent, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
  auto* l = n->addComponent<Label>();
  l->setFont("Comic Neue");
  l->setFontStyle(font_style::Bold);
  l->setFontSize(size);
  l->setColor(color);
  l->setAlignment(TextAnchor::MiddleCenter);
  l->setWordWrap(true);
  l->setText(t);
  return *l;
}

void PopupPanels::buildGalleryDeletes(World& world, Node* root, PopupManager* popups,
                                      InitColoringpageIndex* catalogue) {
  if (popups == nullptr || catalogue == nullptr) return;
  const Ref<InitColoringpageIndex> c = catalogue->ref<InitColoringpageIndex>();
  confirmation(world, root, popups, "DeleteDrawingPopup", PopupType::DeleteDrawingFromGallery,
               "Delete this drawing? It cannot be brought back.", "DeleteDrawingNo",
               "DeleteDrawingYes", [c] {
                 if (InitColoringpageIndex* index = c.get()) index->DeleteSavedDrawingFromGallery();
               });
  confirmation(world, root, popups, "DeleteMandalaPopup", PopupType::DeleteCreatedMandala,
               "Delete this design? Drawings coloured from it stay.", "DeleteMandalaNo",
               "DeleteMandalaYes", [c] {
                 if (InitColoringpageIndex* index = c.get())
                   index->RemoveCreatedMandalaFromGallery();
               });
}

}  // namespace cb
