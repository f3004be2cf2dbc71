// Pointer events for the user interface.
//
// Each frame the EventSystem reads the touches (or, without touches, the mouse), hit-tests
// the user-interface trees and delivers down, up, click, begin drag, drag and end drag to
// the topmost element that takes them: the first component, from the hit node upwards, that
// handles that kind of event. A press becomes a drag once the pointer has moved the drag
// threshold away; a drag taken by another element (a scroll view) cancels the click.
#pragma once

#include <vector>

#include "platform/core/signal.h"
#include "platform/ui/ui_canvas.h"

namespace cb {

enum class PointerEventKind {
  Down,
  Up,
  Click,
  InitializePotentialDrag,
  BeginDrag,
  Drag,
  EndDrag,
  Scroll
};

struct PointerEvent {
  int pointerId = -1;  // the finger, -1 for the mouse
  Vec2 position;       // screen pixels
  Vec2 delta;          // since the last event of this pointer
  Vec2 pressPosition;
  float scrollDelta = 0;
  bool dragging = false;
  Node* pressed = nullptr;  // the node that took the press
  Node* hit = nullptr;      // the topmost node under the pointer
};

// Implemented by components that take pointer events.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool handles(PointerEventKind kind) const = 0;
  virtual void onPointerDown(PointerEvent&) {}
  virtual void onPointerUp(PointerEvent&) {}
  virtual void onPointerClick(PointerEvent&) {}
  virtual void onInitializePotentialDrag(PointerEvent&) {}
  virtual void onBeginDrag(PointerEvent&) {}
  virtual void onDrag(PointerEvent&) {}
  virtual void onEndDrag(PointerEvent&) {}
  virtual void onScroll(PointerEvent&) {}
};

// Binds pointer events of its node to notifications (the layout binds controls to them).
class EventTrigger : public Component, public PointerHandler {
 public:
  EventTrigger() = default;
  EventTrigger(const EventTrigger&) = default;
  Signal<PointerEvent&> pointerDown, pointerUp, click, beginDrag, drag, endDrag;

  // Kinds without listeners pass to the elements below (a scroll view keeps its drags).
  bool handles(PointerEventKind kind) const override;
  void onPointerDown(PointerEvent& e) override { pointerDown(e); }
  void onPointerUp(PointerEvent& e) override { pointerUp(e); }
  void onPointerClick(PointerEvent& e) override { click(e); }
  void onBeginDrag(PointerEvent& e) override { beginDrag(e); }
  void onDrag(PointerEvent& e) override { drag(e); }
  void onEndDrag(PointerEvent& e) override { endDrag(e); }
};

class EventSystem : public Component {
 public:
  EventSystem() = default;
  EventSystem(const EventSystem&) = delete;

  // The live event system of the world, nothing when there is none.
  static EventSystem* current(World& world);

  int dragThreshold() const { return dragThreshold_; }
  void setDragThreshold(int pixels) { dragThreshold_ = std::max(0, pixels); }
  // About 0.85 mm: dpi / 30 to the nearest whole pixel; the default when the density is
  // unknown (0 or less).
  static int dragThresholdForDpi(float dpi) { return dpi > 0 ? roundToInt(dpi / 30.0) : 10; }

  // Every user-interface element under the screen point, topmost first.
  std::vector<RaycastResult> raycastAll(Vec2 screen) const;
  // Whether a user-interface element lies under the pointer.
  bool isPointerOverUI() const;
  // Whether some pointer is pressed or dragging on an element.
  bool anyPointerActive() const;

  void update() override;
  // Runs one round of event delivery from the World's input now.
  void process();

 private:
  struct Pointer {
    int id = -1;
    bool down = false;
    bool dragging = false;
    bool eligibleForClick = false;
    Vec2 pressPosition, lastPosition;
    Ref<Node> pressNode;
    Ref<Component> press, click, drag;
  };
  Pointer* pointer(int id);
  void pressed(Pointer& p, Vec2 pos);
  void moved(Pointer& p, Vec2 pos);
  void released(Pointer& p, Vec2 pos);
  void scrolled(Vec2 pos, float delta);

  std::vector<Pointer> pointers_;
  int dragThreshold_ = 10;
  int64_t processedFrame_ = -1;
};

// The component from `node` upwards that handles the kind, with its handler.
Component* findHandler(Node* node, PointerEventKind kind);
// Sends one event to a handler component (nothing when it is gone or does not handle it).
void sendPointerEvent(Component* target, PointerEventKind kind, PointerEvent& e);

}  // namespace cb
