/*
 * Turns touches or the mouse into press, move and release steps, with one Pointer record for each
 * finger and one for the mouse. pressed looks up the components for press, click and drag once;
 * moved and released reuse them, so a drag stays with its component after the pointer has left it.
 * The records hold Refs because a handler may destroy a target between frames. released empties
 * the record for the next press. Scrolling keeps no record and is looked up afresh each time.
 */
#include "platform/ui/event_system.h"

#include "platform/core/world.h"

namespace cb {

bool EventTrigger::handles(PointerEventKind kind) const {
  switch (kind) {
    case PointerEventKind::Down:
      return !pointerDown.empty();
    case PointerEventKind::Up:
      return !pointerUp.empty();
    case PointerEventKind::Click:
      return !click.empty();
    case PointerEventKind::BeginDrag:
      return !beginDrag.empty();
    case PointerEventKind::Drag:
      // pressed searches for a Drag handler only and sends it the begin and end as well, so a
      // trigger listening to just one of those must still claim Drag to be found.
      return !drag.empty() || !beginDrag.empty() || !endDrag.empty();
    case PointerEventKind::EndDrag:
      return !endDrag.empty();
    default:
      return false;
  }
}

namespace {

// A single enabled CanvasGroup that is not interactable, on the node or on any ancestor, blocks
// it.
bool interactable(const Node& n) {
  for (const Node* p = &n; p != nullptr; p = p->parent())
    if (auto* g = p->getComponent<CanvasGroup>(); g != nullptr && g->enabled() && !g->interactable)
      return false;
  return true;
}

}  // namespace

Component* findHandler(Node* node, PointerEventKind kind) {
  // Checking the start node is enough, since the nodes walked below are its own ancestors. A
  // blocked node ends the search instead of passing the event to its parent.
  if (node == nullptr || !interactable(*node)) return nullptr;
  for (Node* n = node; n != nullptr; n = n->parent())
    for (const auto& c : n->components()) {
      if (c->destroyed() || !c->enabled()) continue;
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h != nullptr && h->handles(kind))
        return c.get();
    }
  return nullptr;
}

void sendPointerEvent(Component* target, PointerEventKind kind, PointerEvent& e) {
  // The target was chosen at the press and may have been destroyed or switched off since; it then
  // gets no further events, not even Up. handles is not asked here, so a kind the component did
  // not claim runs its handler, which does nothing unless overridden.
  if (target == nullptr || target->destroyed() || !target->isActiveAndEnabled()) return;
  auto* h = dynamic_cast<PointerHandler*>(target);
  if (h == nullptr) return;
  switch (kind) {
    case PointerEventKind::Down:
      h->onPointerDown(e);
      break;
    case PointerEventKind::Up:
      h->onPointerUp(e);
      break;
    case PointerEventKind::Click:
      h->onPointerClick(e);
      break;
    case PointerEventKind::InitializePotentialDrag:
      h->onInitializePotentialDrag(e);
      break;
    case PointerEventKind::BeginDrag:
      h->onBeginDrag(e);
      break;
    case PointerEventKind::Drag:
      h->onDrag(e);
      break;
    case PointerEventKind::EndDrag:
      h->onEndDrag(e);
      break;
    case PointerEventKind::Scroll:
      h->onScroll(e);
      break;
  }
}

EventSystem* EventSystem::current(World& world) {
  return world.findObjectOfType<EventSystem>();
}

std::vector<RaycastResult> EventSystem::raycastAll(Vec2 screen) const {
  return UICanvas::raycastAll(world(), screen);
}

bool EventSystem::isPointerOverUI() const {
  return !raycastAll(world().input().mousePosition().xy()).empty();
}

bool EventSystem::anyPointerActive() const {
  for (const auto& p : pointers_)
    if (p.down) return true;
  return false;
}

EventSystem::Pointer* EventSystem::pointer(int id) {
  for (auto& p : pointers_)
    if (p.id == id) return &p;
  // Growing the vector can move the records, so a Pointer obtained earlier must not be used after
  // asking for a new id.
  pointers_.push_back({});
  pointers_.back().id = id;
  return &pointers_.back();
}

void EventSystem::update() {
  process();
}

void EventSystem::process() {
  // Once per frame, whoever asks first.
  if (processedFrame_ == world().time().frameCount) return;
  // Set before anything is delivered, so a handler that calls process again in this frame gets no
  // second round.
  processedFrame_ = world().time().frameCount;
  const Input& in = world().input();
  if (in.touchCount() > 0) {
    for (const Touch& t : in.touches()) {
      Pointer& p = *pointer(t.fingerId);
      switch (t.phase) {
        case TouchPhase::Began:
          pressed(p, t.position);
          break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
          // A finger can turn up here without its Began having been handled; it is pressed first
          // so that the move has targets.
          if (!p.down) pressed(p, t.position);
          moved(p, t.position);
          break;
        case TouchPhase::Ended:
          if (!p.down) pressed(p, t.position);  // down and up within one frame: a tap
          moved(p, t.position);
          released(p, t.position);
          break;
        case TouchPhase::Canceled:
          // A cancelled touch still delivers Up, and EndDrag if it was dragging, so that handlers
          // can let go; only the click is withheld.
          if (p.down) {
            p.eligibleForClick = false;
            released(p, t.position);
          }
          break;
      }
    }
  } else {
    Pointer& p = *pointer(-1);
    const Vec2 pos = in.mousePosition().xy();
    // The three steps run in this order so that a button pressed and let go within one frame gives
    // a full click. The test for a button no longer held catches a release whose own frame was
    // missed.
    if (in.mouseButtonDown() && !p.down) pressed(p, pos);
    if (p.down) moved(p, pos);
    if (p.down && (in.mouseButtonUp() || !in.mouseButton())) released(p, pos);
    if (in.wheelDelta() != 0) scrolled(pos, in.wheelDelta());
  }
  // Fingers that vanished without an end are released where they were.
  for (auto& p : pointers_) {
    // The mouse has id -1 and no finger to look for.
    if (!p.down || p.id < 0) continue;
    if (!world().input().hasFinger(p.id)) released(p, p.lastPosition);
  }
}

void EventSystem::pressed(Pointer& p, Vec2 pos) {
  const auto hits = raycastAll(pos);
  Node* hit = hits.empty() ? nullptr : hits.front().node;
  p.down = true;
  p.dragging = false;
  p.eligibleForClick = true;
  p.pressPosition = p.lastPosition = pos;
  p.pressNode = hit != nullptr ? hit->ref() : Ref<Node>();
  PointerEvent e;
  e.pointerId = p.id;
  e.position = e.pressPosition = pos;
  e.hit = hit;
  Component* down = findHandler(hit, PointerEventKind::Down);
  Component* click = findHandler(hit, PointerEventKind::Click);
  Component* drag = findHandler(hit, PointerEventKind::Drag);
  // Without a Down handler the click handler counts as the pressed component: it is named in the
  // event and later gets the Up, though no Down is sent to it.
  Component* press = down != nullptr ? down : click;
  p.press = press != nullptr ? press->ref<Component>() : Ref<Component>();
  p.click = click != nullptr ? click->ref<Component>() : Ref<Component>();
  p.drag = drag != nullptr ? drag->ref<Component>() : Ref<Component>();
  e.pressed = press != nullptr ? &press->node() : hit;
  if (down != nullptr) sendPointerEvent(down, PointerEventKind::Down, e);
  if (Component* d = p.drag.get())
    sendPointerEvent(d, PointerEventKind::InitializePotentialDrag, e);
}

void EventSystem::moved(Pointer& p, Vec2 pos) {
  PointerEvent e;
  e.pointerId = p.id;
  e.position = pos;
  e.delta = pos - p.lastPosition;
  e.pressPosition = p.pressPosition;
  e.pressed = p.pressNode.get();
  Component* drag = p.drag.get();
  // With a threshold of 10, a press at (100, 100) becomes a drag at (106, 108), exactly 10 away.
  // The last test matters for a threshold of 0, where a pointer at rest would otherwise start
  // dragging.
  if (drag != nullptr && !p.dragging &&
      Vec2::distance(pos, p.pressPosition) >= static_cast<float>(dragThreshold_) &&
      Vec2::distance(pos, p.pressPosition) > 0) {
    e.dragging = true;
    // The drag starts where the press was, so nothing of the movement is lost.
    e.position = p.pressPosition;
    sendPointerEvent(drag, PointerEventKind::BeginDrag, e);
    e.position = pos;
    p.dragging = true;
    p.eligibleForClick = false;  // a drag is never a click
    // Someone else's drag ends the press: no click.
    if (Component* press = p.press.get(); press != nullptr && press != drag) {
      sendPointerEvent(press, PointerEventKind::Up, e);
      // Dropped so that released does not send a second Up. When one component takes both press
      // and drag, it keeps the press and gets its Up at the release.
      p.press.reset();
      p.eligibleForClick = false;
    }
  }
  // The move that starts a drag falls through to here and sends its first Drag in the same call. A
  // pointer at rest sends none.
  if (p.dragging && drag != nullptr && !(e.delta == Vec2{})) {
    e.dragging = true;
    sendPointerEvent(drag, PointerEventKind::Drag, e);
  }
  p.lastPosition = pos;
}

void EventSystem::released(Pointer& p, Vec2 pos) {
  PointerEvent e;
  e.pointerId = p.id;
  e.position = pos;
  e.pressPosition = p.pressPosition;
  e.dragging = p.dragging;
  e.pressed = p.pressNode.get();
  // Hit-tested again because a click needs the same click handler under the release point as under
  // the press; sliding off a button before letting go gives none.
  const auto hits = raycastAll(pos);
  e.hit = hits.empty() ? nullptr : hits.front().node;
  // Handlers can rely on the order Up, then Click, then EndDrag.
  if (Component* press = p.press.get()) sendPointerEvent(press, PointerEventKind::Up, e);
  if (Component* click = p.click.get(); click != nullptr && p.eligibleForClick &&
                                        findHandler(e.hit, PointerEventKind::Click) == click)
    sendPointerEvent(click, PointerEventKind::Click, e);
  if (Component* drag = p.drag.get(); drag != nullptr && p.dragging)
    sendPointerEvent(drag, PointerEventKind::EndDrag, e);
  const int id = p.id;
  // Clears the flags and drops the Refs. The id is put back because a default record would carry
  // the mouse's -1.
  p = Pointer{};
  p.id = id;
}

void EventSystem::scrolled(Vec2 pos, float delta) {
  const auto hits = raycastAll(pos);
  PointerEvent e;
  e.position = pos;
  e.scrollDelta = delta;
  e.hit = hits.empty() ? nullptr : hits.front().node;
  // Over empty space the handler is null, which sendPointerEvent ignores.
  sendPointerEvent(findHandler(e.hit, PointerEventKind::Scroll), PointerEventKind::Scroll, e);
}

}  // namespace cb
