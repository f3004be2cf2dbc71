#include "mandala/rotation_center.h"

#include "drawing/zoom_container.h"

namespace cb {

void RotationCenter::setInitialPosition(int /*canvasHeight*/) {
  // The zoom container sits at the canvas centre (its reset placed it there), so the centre's
  // place is its origin; rotation space is then the container's own space.
  if (ZoomContainer* zoom = ZoomContainer::Instance())
    if (node().parent() != &zoom->node()) node().setParent(&zoom->node(), false);
  node().setLocalPosition({0, 0, 0});
  node().setLocalScale({1, 1, 1});
  node().setLocalRotation(0);
}

}  // namespace cb
