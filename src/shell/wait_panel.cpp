/*
 * Builds a hidden overlay on a canvas of its own and keeps that canvas scaled to the screen.
 * `build` hands the root node to the popup manager.
 */
#include "shell/wait_panel.h"

#include "platform/ui/ui_canvas.h"
#include "shell/coloring_screen.h"
#include "shell/loading_pingpong.h"
#include "shell/popup_manager.h"
#include "shell/ui_parts.h"

namespace cb {

using namespace ui_parts;

void WaitPanel::update() {
  const Screen& s = world().screen();
  // The stored size starts at 0 by 0, so the first update on a real screen sets the scale; later
  // ones act only when the size changes.
  if (s.width == width_ && s.height == height_) return;
  width_ = s.width;
  height_ = s.height;
  if (UICanvas* c = canvas.get()) c->setScaleFactor(ColoringScreen::scaleFor(s.width, s.height));
}

WaitPanel* WaitPanel::build(World& world) {
  Node* root = world.createNode("WaitPanel");
  auto* c = root->addComponent<UICanvas>();
  c->setSortingOrder(100);  // above every screen and its popups
  auto* panel = root->addComponent<WaitPanel>();
  panel->canvas = c->ref<UICanvas>();
  Node* veil = world.createNode("veil", root);
  rectOf(*veil).stretch();
  image(veil, {0.12f, 0.10f, 0.22f, 0.35f});  // takes the presses meant for what is below
  // Created after the veil, so the card is drawn over it.
  Node* card = shadowed(world, "WaitCard", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                        {120, 120}, 30);
  image(card, kPanel, 30);
  Node* sign = ui_parts::node(world, "LoadingPingpong", card, {0.5f, 0.5f}, {0.5f, 0.5f},
                              {0.5f, 0.5f}, {0, 0}, {72, 72});
  icon(world, sign, "autorenew", 64, kAccent);
  sign->addComponent<LoadingPingpong>();
  if (PopupManager* popups = PopupManager::instance()) popups->waitPanel = root->ref();
  root->setActive(false);
  return panel;
}

}  // namespace cb
