#include "platform/ui/touch_reach.h"

#include <vector>

#include "platform/core/world.h"
#include "platform/ui/ui_canvas.h"

namespace cb {

Reach groupReach(const Node& node) {
  for (const Node* n = &node; n != nullptr; n = n->parent()) {
    const auto* g = n->getComponent<CanvasGroup>();
    if (g == nullptr || g->destroyed() || !g->enabled()) continue;
    if (g->alpha <= 0) return Reach::Hidden;
    if (!g->blocksRaycasts || !g->interactable) return Reach::NoTouch;
  }
  return Reach::Touchable;
}

bool isWithin(const Node* n, const Node& root) {
  for (; n != nullptr; n = n->parent())
    if (n == &root) return true;
  return false;
}

TouchReach touchReach(World& world, const Node& node) {
  TouchReach out;
  if (!node.activeInHierarchy()) return out;
  bool shown = false;
  for (const auto& comp : node.components()) {
    if (comp->destroyed()) continue;
    if (const std::optional<Rect> rect = comp->screenRect()) {
      out.at = rect->center();
      shown = true;
      break;
    }
  }
  if (!shown) return out;
  if (const Reach r = groupReach(node); r != Reach::Touchable) {
    out.reach = r;
    return out;
  }
  const Screen& screen = world.screen();
  if (out.at.x < 0 || out.at.y < 0 || out.at.x >= static_cast<float>(screen.width) ||
      out.at.y >= static_cast<float>(screen.height)) {
    out.reach = Reach::OffScreen;
    return out;
  }
  const std::vector<RaycastResult> hits = UICanvas::raycastAll(world, out.at);
  const Node* top = hits.empty() ? nullptr : hits.front().node;
  if (top != nullptr && !isWithin(top, node)) {
    out.reach = Reach::Covered;
    out.cover = top;
    return out;
  }
  if (top == nullptr && node.getComponentInParent<UICanvas>() != nullptr) {
    out.reach = Reach::NoTouch;
    return out;
  }
  out.reach = Reach::Touchable;
  return out;
}

}  // namespace cb
