#include "objects/stamp_object.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "drawing/drawer_main.h"
#include "objects/stamp_manager.h"
#include "objects/text_manager.h"
#include "objects/text_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace cb {

namespace {

void logAction(const CanvasObjectLinks& links, const char* action) {
  if (StampManager* manager = links.stamps.get()) manager->LogUsage("StampAction", action);
}

}  // namespace

StampObject* StampObject::Create(World& world, Node* parent) {
  Node* container = world.createNode("StampObject", parent);
  container->setTag("StampObject");
  RectTransform& containerRect = rectOf(*container);
  containerRect.setSizeDelta({0, 0});
  auto* stamp = container->addComponent<StampObject>();

  Node* picture = world.createNode("stampImage", container);
  picture->setLayer(render_layer::Stamp);
  rectOf(*picture).stretch();
  auto* image = picture->addComponent<Image>();
  image->setPreserveAspect(true);
  stamp->stampImage = image->ref<Image>();
  // The trigger lives on a child of the stamp, so the stamp outlives every call.
  auto* trigger = picture->addComponent<EventTrigger>();
  trigger->pointerDown.add([stamp](PointerEvent& e) {
    const int touches = stamp->world().input().touchCount();
    // The touch's drag target: a quick eraser tap hides the stamp.
    if (DrawerMain* dm = stamp->links.parts.drawer.get(); dm != nullptr && touches < 2)
      dm->SetDragTarget(&stamp->node());
    stamp->OnClickStampObject(stamp->world().screenToCanvas(Vec3{e.position.x, e.position.y, 0}),
                              touches);
    stamp->ActivateEditMode();
  });
  stamp->buildToolset(world);
  return stamp;
}

void StampObject::buildToolset(World& world) {
  using namespace toolset_look;
  const Screen& screen = world.drawingScreen();
  const float h = static_cast<float>(screen.height);
  // Small screens shrink the toolset; its anchors reach out so it still surrounds the stamp.
  const float s = h <= 800 ? std::clamp(h / 800, 0.5f, 1.0f) : 1.0f;
  // The fraction follows the device's real size; the handles are sized on the drawing.
  const float size = ToolsetHandleFraction(world.screen()) * h / s;
  Node* frame = MakeToolsetFrame(world, &node(), kToolsetMargin);
  frame->setLocalScale({s, s, s});
  RectTransform& frameRect = rectOf(*frame);
  frameRect.setAnchors({s - 1, s - 1}, {2 - s, 2 - s});
  frameRect.setOffsetMin({-kToolsetMargin, -kToolsetMargin});
  frameRect.setOffsetMax({kToolsetMargin, kToolsetMargin});
  toolset = frame->ref();

  StampObject* self = this;
  // `follows`: the icon turns with the stamp by that much more (a flip shows the stamp's own
  // axis, the handle's arrows point from its centre); otherwise it stays upright.
  const auto button = [&](const char* name, Vec2 at, const char* icon, ToolsetControlLook look,
                          std::optional<float> follows, std::function<void()> onClick) {
    Button* b = MakeToolsetButton(world, frame, name, {at}, size, icon, look);
    b->onClick.add(std::move(onClick));
    toolsetButtons_.push_back(b->ref<Button>());
    toolsetControls_.push_back({b->node().ref(), {at}, follows});
  };
  button("StampDelete", {0, 1}, "delete", {kFace, kDanger}, std::nullopt,
         [self] { self->DeleteActiveStamp(); });
  button("StampDone", {1, 1}, "check", {kConfirm, kFace}, std::nullopt,
         [self] { self->DeactivateEditMode(); });
  button("StampFlipX", {0, 0}, "flip", {}, 0.0f, [self] { self->FlipOnXAxis(false); });
  button("StampFlipY", {0.5f, 0}, "flip", {}, 90.0f, [self] { self->FlipOnYAxis(); });

  EventTrigger* handle = MakeToolsetHandle(world, frame, "StampRotateResizeHandle", {{1, 0}}, size,
                                           "open_in_full", {kAccent, kFace});
  Node* grip = &handle->node();
  handle->pointerDown.add(
      [self, grip](PointerEvent&) { self->OnClickStampRotateResizeHandle(*grip); });
  handle->pointerUp.add([self](PointerEvent&) { self->OnReleaseStampRotateResizeHandle(); });
  ToolsetHandles.push_back(grip->ref());
  toolsetControls_.push_back({grip->ref(), {{1, 0}}, 90.0f});
  keepControlsUpright();
}

void StampObject::layoutToolset() {
  for (const ToolsetControl& c : toolsetControls_)
    if (Node* n = c.node.get()) PlaceToolsetControl(*n, c.place, kToolsetMargin);
}

// The discs and their shadows stay upright however the stamp is turned.
void StampObject::keepControlsUpright() {
  // With the stamp turned by 30, a control gets -30 and ends upright; an icon that follows by 90
  // gets 120.
  const float turn = node().localRotation();
  for (const ToolsetControl& c : toolsetControls_) {
    Node* n = c.node.get();
    if (n == nullptr) continue;
    n->setLocalRotation(-turn);
    if (Node* icon = ToolsetControlIcon(*n))
      icon->setLocalRotation(c.follows ? turn + *c.follows : 0);
  }
}

// The rotate and resize handle is not among these buttons; usingRotateResizeTool tells whether it
// is held.
bool StampObject::ToolsetButtonHeld() const {
  for (const Ref<Button>& b : toolsetButtons_)
    if (const Button* button = b.get(); button != nullptr && button->isPressed()) return true;
  return false;
}

std::string StampObject::SpriteName() const {
  const Image* image = stampImage.get();
  return image != nullptr && image->sprite() ? image->sprite()->name : std::string();
}

// Only the sign: the deselect wobble may be swinging the scale just now.
float StampObject::FlipX() const {
  const Image* image = stampImage.get();
  return image != nullptr && image->node().localScale().x < 0 ? -1.0f : 1.0f;
}

float StampObject::FlipY() const {
  const Image* image = stampImage.get();
  return image != nullptr && image->node().localScale().y < 0 ? -1.0f : 1.0f;
}

StampSaveObject StampObject::ToSaveObject(int32_t sortingOrder) const {
  return {ContainerRectPositionX(),
          ContainerRectPositionY(),
          ContainerRectSizeDeltaX(),
          ContainerRectSizeDeltaY(),
          ContainerRectRotationZ(),
          FlipX(),
          FlipY(),
          SpriteName(),
          sortingOrder};
}

void StampObject::SetDefaultValues(Vec3 pPosition, SpritePtr pSourceSprite) {
  if (Image* image = stampImage.get()) image->setSprite(std::move(pSourceSprite));
  // The size is not set here: with this false, InitializeStampObject starts from a tenth of the
  // screen height.
  loadedFromSave_ = false;
  node().setLocalScale({1, 1, 1});
  node().setPosition(pPosition);
}

void StampObject::SetLoadedValues(const StampSaveObject& pStamp, SpritePtr pSprite) {
  loadedFromSave_ = true;
  if (Image* image = stampImage.get()) image->setSprite(std::move(pSprite));
  node().setLocalRotation(pStamp.LoadedRotationZ());
  node().setLocalScale({1, 1, 1});
  flipXOnLoad = pStamp.FlipXOnLoad();
  flipYOnLoad = pStamp.FlipYOnLoad();
  node().setPosition(pStamp.LoadedPosition());
  loadedSizeDelta = pStamp.LoadedSizeDelta(static_cast<float>(world().drawingScreen().height));
}

void StampObject::InitializeStampObject() {
  if (alive_) return;
  alive_ = true;
  followZoom();
  if (Image* image = stampImage.get()) image->setAlphaHitTestMinimumThreshold(0.5f);
  const float h = static_cast<float>(world().drawingScreen().height);
  maxHeight *= h;
  minHeight *= h;
  if (flipXOnLoad) FlipOnXAxis(true);
  if (flipYOnLoad) FlipOnYAxis();
  temporarySizeDelta = LoadedFromSave() ? loadedSizeDelta : Vec2{0.1f * h, 0.1f * h} / zoomScale();
  OnZoomContainerChanged();
  if (toolsetWanted_) ToggleToolset(true);
}

void StampObject::OnZoomContainerChanged() {
  UpdateColoringPageBorder();
  const float z = zoomScale();
  // The rectangle grows with the zoom while the scale shrinks by it: a stored 100 at zoom 2 gives
  // 200 at scale 0.5, still 100 units of the layer. The limits grow alike, so they hold for the
  // size without zoom, and each side is clamped by itself.
  node().setLocalScale({1 / z, 1 / z, 1});
  rect().setSizeDelta({std::clamp(temporarySizeDelta.x * z, minHeight * z, maxHeight * z),
                       std::clamp(temporarySizeDelta.y * z, minHeight * z, maxHeight * z)});
  layoutToolset();
}

void StampObject::FlipOnXAxis(bool pCalledOnLoad) {
  StopDeselectAnimation();
  if (!pCalledOnLoad) logAction(links, "FlippedX");
  if (Image* image = stampImage.get()) {
    Vec3 s = image->node().localScale();
    s.x = -s.x;
    image->node().setLocalScale(s);
  }
}

void StampObject::FlipOnYAxis() {
  StopDeselectAnimation();
  if (Image* image = stampImage.get()) {
    Vec3 s = image->node().localScale();
    s.y = -s.y;
    image->node().setLocalScale(s);
  }
}

Node* StampObject::wobbleNode() const {
  Image* image = stampImage.get();
  return image != nullptr ? &image->node() : nullptr;
}

void StampObject::ToggleToolset(bool pBool) {
  // Noted before the early return, since InitializeStampObject reads it to show the toolset later.
  toolsetWanted_ = pBool;
  // A stamp that has not come alive has no size yet: its toolset waits for it.
  if (pBool && !alive_) return;
  // The stamp may have been turned without its controls, as SetLoadedValues does.
  if (pBool) keepControlsUpright();
  if (Node* frame = toolset.get()) frame->setActive(pBool);
}

void StampObject::OnClickStampObject(Vec3 fingerPosition, int touchCount) {
  fingerAndContainerDifference =
      touchCount < 2 ? (node().position() - fingerPosition).xy() : Vec2{0, 0};
}

void StampObject::ActivateEditMode() {
  if (!pressSelects(DrawingModes::stamp, DrawingModes::text)) return;
  if (StampManager* manager = links.stamps.get()) manager->ActivateStampEditMode(this, false);
}

bool StampObject::selectOtherKindUnderPointer() {
  TextManager* texts = links.texts.get();
  if (texts == nullptr || !texts->IsTextUnderRaycast()) return false;
  if (TextObject* text = texts->TextUnderRaycast()) text->ActivateEditMode();
  return true;
}

void StampObject::OnClickStampRotateResizeHandle(const Node& pFrame) {
  const Vec3 at = pFrame.localPosition();
  toolAngle = std::atan2(at.y, at.x) * RadiansToDegrees;
  clickDifference = vectorToPointer();
  usingRotateResizeTool = true;
  logAction(links, "RotatedResized");
}

bool StampObject::IsMouseWithinResizeBoundaries() const {
  const float z = zoomScale();
  const float r = resizeDifference.length();
  // Half the diagonal of a square whose side is the limit: a lower limit of 40 at zoom 1 gives
  // about 28.3.
  const float rMin = std::sqrt(2.0f) * 0.5f * minHeight * z;
  const float rMax = std::sqrt(2.0f) * 0.5f * maxHeight * z;
  Node* frame = toolset.get();
  const float o = frame != nullptr ? rectOf(*frame).offsetMax().length() : 0.0f;
  if (r < rMin) return false;
  if (rMax >= r - o) return true;
  // With the pointer farther out, resizing goes on while the stamp's own half diagonal is within
  // the limit, so a fast pull can still reach full size; the clamp in OnZoomContainerChanged caps
  // it.
  return rMax >= rect().sizeDelta().length() / 2;
}

void StampObject::HandleRotatingAndResizing() {
  if (!turnWithHandle(toolAngle)) return;
  const Vec2 v = resizeDifference;
  const float before = clickDifference.length();
  if (before <= 0) return;
  temporarySizeDelta = rect().sizeDelta() * (v.length() / before) / zoomScale();
  clickDifference = v;
  OnZoomContainerChanged();
}

StampUndoStackObject StampObject::snapshotWith(Vec3 noted) {
  StopDeselectAnimation();
  const Image* image = stampImage.get();
  return {noted,
          node().localScale(),
          rect().sizeDelta(),
          image != nullptr ? image->node().localScale() : Vec3{1, 1, 1},
          node().localRotation(),
          SortingOrder()};
}

bool StampObject::ownPartsUnchanged(const UndoStackObject& s) const {
  const Image* image = stampImage.get();
  const Vec3 flips = image != nullptr ? image->node().localScale() : Vec3{1, 1, 1};
  return nearlyEqual(s.flipXY, flips);
}

void StampObject::applyOwnUndoChange(const UndoStackObject& r) {
  if (Image* image = stampImage.get()) image->node().setLocalScale(r.flipXY);
  // The next zoom change starts from the restored size.
  temporarySizeDelta = r.containerSize / zoomScale();
  layoutToolset();
  keepControlsUpright();
}

void StampObject::DeleteActiveStamp() {
  if (StampManager* manager = links.stamps.get()) manager->DeactivateStampEditMode(false);
  if (DrawerMain* dm = links.parts.drawer.get())
    dm->addToUndoStack(UndoStackObject(&node(), UndoAction::RemoveStamp));
  node().setActive(false);
  logAction(links, "Deleted");
}

void StampObject::DeactivateEditMode() {
  if (StampManager* manager = links.stamps.get()) manager->DeactivateStampEditMode(false);
  logAction(links, "DeactivatedByUser");
}

}  // namespace cb
