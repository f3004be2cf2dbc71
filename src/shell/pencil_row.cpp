/*
 * Walks the active children with a running x, letting nested rows settle their widths first.
 */
#include "shell/pencil_row.h"

#include "platform/ui/rect_transform.h"

namespace cb {

void PencilRow::rebuild() {
  float x = paddingLeft;
  bool any = false;
  for (Node* child : node().children()) {
    if (!child->activeSelf()) continue;
    if (auto* nested = child->getComponent<PencilRow>()) nested->rebuild();
    RectTransform& r = rectOf(*child);
    const float w = r.size().x;
    if (any) x += spacing;
    // The place is that of the pivot: x 10, width 40 and pivot 0.5 give 30.
    r.setAnchoredPosition({x + r.pivot().x * w, r.anchoredPosition().y});
    x += w;
    any = true;
  }
  if (fitWidth) rectOf(node()).setSizeWithCurrentAnchors(0, any ? x + spacing : 0);
}

}  // namespace cb
