/*
 * Draws one stroke as two mirrored halves by passing each drawing call to two child pencils, the
 * second fed with reflected points. AppStart creates the pencils; until then the forwarding calls
 * return at once. DrawBegin fixes the axis that DrawMove and DrawEnd reflect across, so it has to
 * come first. Reflection works in rotation space, so zoomPosition() is taken off a touch before it
 * and added back after it.
 */
#include "mandala/mirrored_mandala_drawer.h"

#include "mandala/mandala_creator.h"

namespace cb {

void MirroredMandalaDrawer::AppStart() {
  if (normalDrawer == nullptr)
    normalDrawer =
        world().createNode("normalDrawer", &node())->addComponent<FreehandMandalaDrawer>();
  if (mirroredDrawer == nullptr)
    mirroredDrawer =
        world().createNode("mirroredDrawer", &node())->addComponent<FreehandMandalaDrawer>();
  MandalaCreator* c = MandalaCreator::Instance();
  if (c != nullptr) c->MirrorPencil(mirroredDrawer);
  normalDrawer->AppStart("normalSymmetryLine");
  mirroredDrawer->AppStart("mirroredSymmetryLine");
  if (c != nullptr) {
    numberOfSymmetrySegments = c->NumberOfSegments();
    // The handler holds a Ref and checks it, so it does nothing once this drawer is gone. It
    // passes the count on only while this drawer is the active tool.
    c->OnChangeNumberOfSegements.add([me = ref<MirroredMandalaDrawer>()](int n) {
      MirroredMandalaDrawer* d = me.get();
      MandalaCreator* creator = MandalaCreator::Instance();
      if (d != nullptr && creator != nullptr && creator->activeCreatorDrawingTool == d)
        d->ChangeNumberOfSegments(n);
    });
  }
}

void MirroredMandalaDrawer::ChangeNumberOfSegments(int number) {
  if (normalDrawer == nullptr || mirroredDrawer == nullptr) return;
  normalDrawer->ChangeNumberOfSegments(number);
  mirroredDrawer->ChangeNumberOfSegments(number);
  numberOfSymmetrySegments = number;
}

void MirroredMandalaDrawer::InitDrawer() {
  if (normalDrawer == nullptr || mirroredDrawer == nullptr) return;
  normalDrawer->InitDrawer();
  mirroredDrawer->InitDrawer();
}

void MirroredMandalaDrawer::InitObject() {
  if (normalDrawer == nullptr || mirroredDrawer == nullptr) return;
  normalDrawer->InitObject();
  mirroredDrawer->InitObject();
}

void MirroredMandalaDrawer::ClearObjects() {
  if (normalDrawer == nullptr || mirroredDrawer == nullptr) return;
  normalDrawer->ClearObjects();
  mirroredDrawer->ClearObjects();
}

void MirroredMandalaDrawer::CancelCurrentDrawingAction() {
  if (normalDrawer == nullptr || mirroredDrawer == nullptr) return;
  normalDrawer->CancelCurrentDrawingAction();
  mirroredDrawer->CancelCurrentDrawingAction();
}

Vec3 MirroredMandalaDrawer::mirror(Vec3 p, Vec2 a) {
  // Computes 2(p·a)a − p, which needs an axis of length 1. With a = {1, 0} the point (3, 2) has
  // dot 3 and becomes (3, −2).
  const float dot = p.x * a.x + p.y * a.y;
  return {2 * dot * a.x - p.x, 2 * dot * a.y - p.y, p.z};
}

void MirroredMandalaDrawer::DrawBegin(Vec3 touchPosition, int sortingOrder) {
  if (normalDrawer == nullptr || mirroredDrawer == nullptr) return;
  const Vec3 p = toRotationSpace(touchPosition);
  const float len = p.xy().length();
  // A start on the centre itself has no direction: the vertical serves as the axis.
  reflectionLine = len > 0 ? Vec2{p.x / len, p.y / len} : Vec2{0, 1};
  // The start lies on the axis and is its own mirror image, so both pencils get the same point.
  normalDrawer->DrawBegin(touchPosition, sortingOrder);
  mirroredDrawer->DrawBegin(touchPosition, sortingOrder);
}

void MirroredMandalaDrawer::DrawMove(Vec3 touchPosition) {
  if (normalDrawer == nullptr || mirroredDrawer == nullptr) return;
  const Vec3 origin = zoomPosition();
  // Both halves go on as new sets together, so each piece is one undo step of two mirror
  // images with its own grid cells.
  if (normalDrawer->smoothedListFull() || mirroredDrawer->smoothedListFull()) {
    // Read before DrawEnd closes the stroke. The pencils are then restarted directly, because this
    // class's own DrawBegin would turn the axis towards the new start.
    const Vec3 last = normalDrawer->prevPoint;
    DrawEnd();
    normalDrawer->DrawBegin(last + origin, 0);
    mirroredDrawer->DrawBegin(mirror(last, reflectionLine) + origin, 0);
  }
  normalDrawer->DrawMove(touchPosition);
  Vec3 image = mirror(touchPosition - origin, reflectionLine) + origin;
  // Puts the image in the origin's plane, so its z in rotation space is 0.
  image.z = origin.z;
  mirroredDrawer->DrawMove(image);
}

void MirroredMandalaDrawer::DrawEnd() {
  if (normalDrawer == nullptr || mirroredDrawer == nullptr) return;
  // Both pencils run their own end step first, so the exact mirrored points set below are the ones
  // that stay.
  normalDrawer->DrawEnd();
  mirroredDrawer->DrawEnd();
  // The halves are exact mirror images even where the pencils' own snapping differed.
  std::vector<Vec3> pts = normalDrawer->getSplinePointsOfLastLine();
  for (Vec3& p : pts)
    p = mirror(p, reflectionLine);
  mirroredDrawer->setSplinePointsDirectAndDrawOnLastLine(pts, normalDrawer->drawEndOfLastLine());
}

}  // namespace cb
