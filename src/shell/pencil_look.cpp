/*
 * Adds a two-state animator to its node, unless one is already there, whose states slide the node
 * between two heights and leave its x alone.
 */
#include "shell/pencil_look.h"

#include "platform/ui/animator.h"
#include "platform/ui/rect_transform.h"

namespace cb {

void PencilLook::awake() {
  if (node().getComponent<Animator>() != nullptr) return;
  auto* a = node().addComponent<Animator>();
  Ref<RectTransform> rt = rectOf(node()).ref<RectTransform>();
  // The heights are read as the states play: they are set after this wakes.
  Ref<PencilLook> self = ref<PencilLook>();
  // Each state keeps its own start height, read when t is 0, so a slide begins wherever the last
  // one stopped: from 10 towards 30, t 0.5 gives 20.
  auto slide = [rt, self](bool up) {
    auto from = std::make_shared<float>();
    return [rt, self, from, up](float t) {
      RectTransform* r = rt.get();
      const PencilLook* look = self.get();
      if (r == nullptr || look == nullptr) return;
      const float to = up ? look->upY : look->downY;
      if (t <= 0) *from = r->anchoredPosition().y;
      r->setAnchoredPosition({r->anchoredPosition().x, *from + (to - *from) * t});
    };
  };
  a->addState({"Down", 0.18f, Ease::OutQuad, slide(false)});
  a->addState({"Up", 0.22f, Ease::OutBack, slide(true)});
  a->addTransition("Down", "Up", {{"up", true}});
  a->addTransition("Up", "Down", {{"up", false}});
  a->setDefaultState("Down");
}

}  // namespace cb
