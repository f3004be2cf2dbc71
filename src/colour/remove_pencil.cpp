#include "colour/remove_pencil.h"

#include <cmath>

#include "colour/complex_colorbar.h"
#include "colour/push_down.h"
#include "colour/show_extend_bar.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_canvas.h"

namespace cb {
namespace {

void setAlpha(const Ref<Image>& image, float a) {
  if (Image* i = image.get()) {
    Color c = i->color();
    c.a = a;
    i->setColor(c);
  }
}

void copyColor(const Ref<Image>& from, const Ref<Image>& to, float alpha) {
  if (from.get() == nullptr || to.get() == nullptr) return;
  Color c = from->color();
  c.a = alpha;
  to->setColor(c);
}

}  // namespace

// A copied component starts with the references of its source. The map exchanges them for the
// clone's own nodes, so that dragging a clone doesn't move or destroy the source pencil.
void RemovePencil::onCloned(const CloneMap& map) {
  usedColoringPencilsScrollRect = map.remap(usedColoringPencilsScrollRect);
  pencilButton = map.remap(pencilButton);
  pencilForeground = map.remap(pencilForeground);
  pencilBackground = map.remap(pencilBackground);
  parentPencil = map.remap(parentPencil);
  pencilTrashBinRect = map.remap(pencilTrashBinRect);
  toBeRemovedUsedColoringPencilsParent = map.remap(toBeRemovedUsedColoringPencilsParent);
  placeholderPencilForeground = map.remap(placeholderPencilForeground);
  placeholderPencilBackground = map.remap(placeholderPencilBackground);
}

Node* RemovePencil::ghost() const {
  Image* g = placeholderPencilBackground.get();
  return g != nullptr ? &g->node() : nullptr;
}

// The ghost takes the pencil's colours at alpha 0, so it stays invisible until openBin() swaps the
// alphas.
void RemovePencil::start() {
  copyColor(pencilForeground, placeholderPencilForeground, 0);
  copyColor(pencilBackground, placeholderPencilBackground, 0);
}

void RemovePencil::OnPointerDown(Vec2 pointer) {
  Node* pencil = pencilButton.get();
  if (pencil == nullptr) return;
  isPencilClicked = true;
  beginTouchPosition = pointer;
  if (auto* push = pencil->getComponent<PushDown>()) push->doPush();
  if (ComplexColorbar* bar = links.colorbar.get()) bar->SelectNewColorFromHistory(pencil);
  startRoutine(holdTimer());
  if (ShowExtendBar* extend = links.extendBar.get()) extend->SetShown(false);
}

Routine RemovePencil::holdTimer() {
  co_await RealSeconds{binThresholdBeforeOpening};
  // During the wait the finger may have lifted, pulled the bin open or moved sideways; each of
  // these rules out opening it here.
  if (isPencilClicked && !isBinOpened && !hasFingerSwipedTooMuchOnXAxis) openBin();
}

void RemovePencil::update() {
  // Drag goes first so that the last movement still counts; the release may destroy the pencil and
  // this component with it.
  OnDrag();
  OnPointerUp();
}

void RemovePencil::OnDrag() {
  if (!isPencilClicked) return;
  const Vec3 pointer = world().input().mousePosition();
  if (!isBinOpened) {
    const auto w = static_cast<float>(world().screen().width);
    const auto h = static_cast<float>(world().screen().height);
    // The limit is 1.5% of the screen: on 1000 by 2000 pixels, more than 15 sideways or at least
    // 30 up or down. Sideways is tested first, so a diagonal move that passes both limits in one
    // frame counts as a swipe, and the flag holds until release.
    if (std::fabs(pointer.x - beginTouchPosition.x) > 0.015f * w)
      hasFingerSwipedTooMuchOnXAxis = true;
    if (std::fabs(pointer.y - beginTouchPosition.y) >= 0.015f * h && !hasFingerSwipedTooMuchOnXAxis)
      openBin();
    return;
  }
  if (Node* g = ghost()) g->setPosition(pointer + differenceBetweenMouseAndPencil);
}

void RemovePencil::openBin() {
  Node* pencil = pencilButton.get();
  if (pencil == nullptr || isBinOpened) return;
  const Vec3 pointer = world().input().mousePosition();
  // Keeps the grip point: with the pencil at (300, 100) and the pointer at (310, 130) the offset
  // is (-10, -30), so a pointer at (400, 300) puts the ghost at (390, 270).
  differenceBetweenMouseAndPencil = pencil->position() - pointer;
  if (Node* bin = pencilTrashBinRect.get()) {
    bin->setActive(true);
    tween::anchoredPosition(rectOf(*bin), {rectOf(*bin).anchoredPosition().x, 0}, binTweenDuration)
        .setRealTime();
  }
  isBinOpened = true;
  // Hidden through alpha alone; the pencil's node stays active while the ghost is dragged.
  setAlpha(pencilForeground, 0);
  setAlpha(pencilBackground, 0);
  setAlpha(placeholderPencilForeground, 1);
  setAlpha(placeholderPencilBackground, 1);
  if (Node* g = ghost()) {
    // The ghost leaves the pencil for a separate layer, so its size and position are set again
    // after the change of parent.
    if (Node* layer = toBeRemovedUsedColoringPencilsParent.get()) g->setParent(layer, true);
    rectOf(*g).setSizeWithCurrentAnchors(0, rectOf(*pencil).size().x);
    rectOf(*g).setSizeWithCurrentAnchors(1, 105);
    g->setPosition(pointer + differenceBetweenMouseAndPencil);
  }
  // Otherwise the strip could scroll under the same finger that drags the ghost.
  if (ScrollView* s = usedColoringPencilsScrollRect.get()) s->setEnabled(false);
}

void RemovePencil::OnPointerUp() {
  // The release is polled because handles() accepts just the Down event.
  if (!isPencilClicked || !world().input().mouseButtonUp()) return;
  const Vec2 pointer = world().input().mousePosition().xy();
  bool overBin = false;
  // Looks through every hit, not just the first, since the ghost or another element may lie over
  // the bin.
  for (const RaycastResult& hit : UICanvas::raycastAll(world(), pointer))
    overBin = overBin || hit.tag == kBinTag;
  ScrollView* scroll = usedColoringPencilsScrollRect.get();
  if (scroll != nullptr) scroll->setEnabled(true);
  closeBin();
  hasFingerSwipedTooMuchOnXAxis = false;
  isPencilClicked = false;
  if (overBin) {
    if (scroll != nullptr) scroll->setVelocity({100, 0});
    // In the drag layer the ghost is no longer below the pencil, so it has to be destroyed
    // separately.
    if (Node* g = ghost()) world().destroy(g);
    // Last: this component goes with its pencil.
    if (Node* pencil = pencilButton.get()) world().destroy(pencil);
    return;
  }
  // With a bin node, closeBin() leaves this flag set until its slide completes, so it can still be
  // read here.
  if (isBinOpened) {
    if (Node* g = ghost()) {
      if (Node* home = parentPencil.get()) g->setParent(home, false);
      g->setLocalPosition({0, 0, 0});
    }
    setAlpha(placeholderPencilForeground, 0);
    setAlpha(placeholderPencilBackground, 0);
    setAlpha(pencilForeground, 1);
    setAlpha(pencilBackground, 1);
  }
}

void RemovePencil::closeBin() {
  Node* bin = pencilTrashBinRect.get();
  if (bin == nullptr) {
    isBinOpened = false;
    return;
  }
  // The slide belongs to the bin, so it still ends when this pencil has gone.
  Ref<Node> binRef = bin->ref();
  // The pencil may be destroyed before the slide ends; the callback then finds null here and just
  // hides the bin.
  Ref<RemovePencil> self = ref<RemovePencil>();
  tween::anchoredPosition(rectOf(*bin), {rectOf(*bin).anchoredPosition().x, -200}, binTweenDuration)
      .setRealTime()
      .onComplete([binRef, self] {
        if (Node* b = binRef.get()) b->setActive(false);
        if (RemovePencil* r = self.get()) r->isBinOpened = false;
      });
}

}  // namespace cb
