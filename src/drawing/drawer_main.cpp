#include "drawing/drawer_main.h"

#include <algorithm>

#include "drawing/canvas_background.h"
#include "drawing/zoom_container.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"

namespace cb {
namespace {
// The pointer to member lets one loop in start() fill all the tool fields and name each tool's
// sorting layer.
struct ToolSlot {
  const char* objectName;
  IDrawer* DrawerMain::*field;
  const char* sortingLayer;
};

// Touches arrive in screen pixels; the tools work on the drawing.
Vec3 touchAt(const World& world, const Input& in, int i) {
  const Vec2 p = world.screenToCanvas(in.touch(i).position);
  return Vec3{p.x, p.y, 0};
}

void switchOn(const Ref<Toggle>& toggle) {
  if (Toggle* t = toggle.get()) t->setIsOn(true);
}
}  // namespace

// Gesture timing compares two readings of this clock, as in the test against tresholdMultiTouch.
float DrawerMain::clock() const {
  return static_cast<float>(world().time().realtimeSinceStartup);
}

float DrawerMain::panThreshold() const {
  return static_cast<float>(world().drawingScreen().height / 80);
}

void DrawerMain::start() {
  static const ToolSlot kTools[] = {
      {"lineDrawerObject", &DrawerMain::drawerSolidLine, "Background"},
      {"stampDrawerObject", &DrawerMain::drawerStampLine, "Stamps"},
      {"fillDrawerObject", &DrawerMain::drawerFloodfill, "Background"},
      {"eraserDrawerObject", &DrawerMain::drawerEraserLine, "Background"},
      {"textDrawerObject", &DrawerMain::drawerText, "Text"},
  };
  // A node that is missing, or has no drawer component, leaves its field null. That is why later
  // comparisons with these fields test activeDrawer for null first.
  for (const ToolSlot& slot : kTools) {
    Node* n = world().find(slot.objectName, true);
    IDrawer* tool = n != nullptr ? n->getComponent<IDrawer>() : nullptr;
    this->*slot.field = tool;
    if (tool != nullptr) tool->SortingLayer(slot.sortingLayer);
  }
  // Set directly rather than through activate() and changeDrawingMode(), so ActivateDrawer() is
  // not called, no mode signal is raised and prevDrawer stays null until the first mode change.
  activeDrawer = drawerSolidLine;
  activeDrawingMode = DrawingModes::line;
  // Runs after the whole table is filled, so the fields for all the tools are already set when the
  // first AppStart() is called.
  for (IDrawer* t :
       {drawerFloodfill, drawerStampLine, drawerSolidLine, drawerEraserLine, drawerText})
    if (t != nullptr) t->AppStart();
}

// ---- per-frame arbitration ----

void DrawerMain::update() {
  // Pointer handlers run first, so a touch's drag target is known before a tool reads it.
  if (EventSystem* events = EventSystem::current(world())) events->process();
  const Input& in = world().input();
  const Vec3 finger = world().screenToCanvas(in.mousePosition());
  const float minY = canvasMinY();
  // A pan that wanders over the bars below the canvas is only watched for its end.
  const bool watchPanEndOnly = finger.y < minY && gesture_ == Gesture::Panning;
  if (!watchPanEndOnly) {
    if (!touchesBelongToCanvas(finger.y, minY) || objectHandleHeld()) return;
    arbitrate(finger);
    if (gesture_ == Gesture::Idle) return;
  }
  // A touch in its last frame ends the gesture now, so a touch that begins in the next frame
  // starts a new one rather than moving on from where this one was lifted.
  const bool fingersLifted =
      std::all_of(in.touches().begin(), in.touches().end(), [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      });
  if (fingersLifted && !in.mouseButton()) handleEndTouch();
}

bool DrawerMain::touchesBelongToCanvas(float y, float minY) const {
  if (!drawingEnabled) return false;
  // Touches that begin on the bars below the canvas are not canvas gestures.
  return y >= minY || gesture_ == Gesture::Drawing || gesture_ == Gesture::Pinching;
}

// While a rotate or resize handle is in use, update() stops early, so turning a stamp neither
// draws nor pans.
bool DrawerMain::objectHandleHeld() const {
  const ICanvasObjectManager* stamps = stampManager.get();
  const ICanvasObjectManager* texts = textManager.get();
  return (stamps != nullptr && stamps->UsingRotateResizeTool()) ||
         (texts != nullptr && texts->UsingRotateResizeTool());
}

void DrawerMain::arbitrate(Vec3 finger) {
  const Input& in = world().input();
  const int touches = in.touchCount();
  const bool oneFinger = gesture_ == Gesture::Drawing || gesture_ == Gesture::Panning;
  if (touches >= 2 && !oneFinger) {
    pinch(touchAt(world(), in, 0), touchAt(world(), in, 1));
  } else if (touches > 1 && oneFinger && clock() - momentFirstTouch < tresholdMultiTouch) {
    pinchTakesOverOneFingerGesture(touchAt(world(), in, 0), touchAt(world(), in, 1));
  } else if (panFits(touches)) {
    pan(finger);
  } else if ((touches == 1 || in.mouseButton() || in.mouseButtonUp()) &&
             (gesture_ == Gesture::Idle || gesture_ == Gesture::Drawing)) {
    driveDrawing(finger);
  }
}

float DrawerMain::canvasMinY() const {
  const CanvasBackground* bg = canvasBackground.get();
  return bg != nullptr ? static_cast<float>(bg->canvasMinY) : 0.0f;
}

void DrawerMain::pinch(Vec3 finger0, Vec3 finger1) {
  ZoomContainer* zoom = zoomContainer.get();
  if (zoom == nullptr) return;
  if (gesture_ == Gesture::Pinching) {
    zoom->Zoom(finger0, finger1);
  } else {
    zoom->Zooming(true);
    zoom->SetStartMultitouchValues(finger0, finger1);
    leaveStampEditMode();
    leaveTextEditMode();
  }
  gesture_ = Gesture::Pinching;
}

// A second finger soon after the first turns the gesture into a pinch.
void DrawerMain::pinchTakesOverOneFingerGesture(Vec3 finger0, Vec3 finger1) {
  ZoomContainer* zoom = zoomContainer.get();
  if (zoom == nullptr) return;
  zoom->Zooming(true);
  zoom->SetStartMultitouchValues(finger0, finger1);
  zoom->Zoom(finger0, finger1);
  leaveStampEditMode();
  leaveTextEditMode();
  cancelOneFingerGesture();
  gesture_ = Gesture::Pinching;
}

void DrawerMain::cancelOneFingerGesture() {
  if (gesture_ != Gesture::Drawing) return;
  if (boolBeginDrawn) {
    cancelCurrentDrawingAction();
  } else if (boolDragging) {
    cancelCurrentDraggingAction();
  }
}

bool DrawerMain::panFits(int touches) const {
  const Input& in = world().input();
  const float threshold = panThreshold();
  switch (activeDrawingMode) {
    case DrawingModes::fill:
      return (touches == 1 || in.mouseButton()) && gesture_ != Gesture::Pinching &&
             distance > threshold;
    case DrawingModes::stamp:
      return distance > threshold && !boolDragging && !stampMotherTouched;
    case DrawingModes::text:
      return distance > threshold && !boolDragging && !textMotherTouched;
    default:
      return false;
  }
}

void DrawerMain::pan(Vec3 finger) {
  ZoomContainer* zoom = zoomContainer.get();
  if (zoom == nullptr) return;
  if (gesture_ != Gesture::Panning) zoom->SetStartDragingPosition(finger);
  zoom->HandleSingleFingerDraging(finger);
  cancelOneFingerGesture();
  gesture_ = Gesture::Panning;
  momentFirstTouch = clock();
}

void DrawerMain::driveDrawing(Vec3 finger) {
  const Input& in = world().input();
  handleDrawingAction(finger, in.mouseButtonDown(), in.mouseButton(), in.mouseButtonUp());
  if (gesture_ != Gesture::Drawing) momentFirstTouch = clock();
  gesture_ = Gesture::Drawing;
}

// Needs a non-null activeDrawer. A layer seen for the first time starts at 0, so two strokes on
// one layer get 0 and then 1. Tools that report the same layer share the counter, and a cancelled
// stroke leaves its number unused.
void DrawerMain::beginWithNextOrder() {
  const std::string layer = activeDrawer->SortingLayer();
  const int o = sortingOrder[layer];
  // Begins where the finger went down, not where it is now, so the stretch covered before the
  // threshold was passed is not lost.
  activeDrawer->DrawBegin(touchBeginPosition, o);
  sortingOrder[layer] = o + 1;
  boolBeginDrawn = true;
}

void DrawerMain::handleDrawingAction(Vec3 touchPosition, bool mouseDown, bool mouseMoved,
                                     bool MouseUp) {
  if (!mouseDown && !mouseMoved && !MouseUp) return;
  if (activeDrawer != nullptr && activeDrawer == drawerStampLine) {
    handleStampAction(touchPosition, mouseDown, mouseMoved, MouseUp);
    return;
  }
  if (activeDrawer != nullptr && activeDrawer == drawerText) {
    handleTextAction(touchPosition, mouseDown, mouseMoved, MouseUp);
    return;
  }
  if (boolBeginFired && !boolDrawing && !boolDragging)
    distance = Vec3::distance(touchBeginPosition, touchPosition);
  if (distance > panThreshold() && !boolBeginOverGui) boolDrawing = true;

  if (mouseDown && touchPosition.y > canvasMinY()) {
    timeStartTouch = clock();
    boolBeginFired = true;
    touchBeginPosition = touchPosition;
    boolBeginOverGui = RaycastGameUI();
    if (!boolBeginOverGui) {
      if (IPopups* p = popups.get()) p->ShowColorPicker(false);
      // A touch beside the raised extend bar only lowers it: taken as one on the interface,
      // it paints nothing.
      if (IColorBars* c = colorBars.get(); c != nullptr && c->IsExtendBarShown())
        boolBeginOverGui = true;
      setExtendBarShown(false);
    }
  }
  if (activeDrawer == nullptr) return;
  if (mouseMoved && boolDrawing) {
    if (!boolBeginDrawn) beginWithNextOrder();
    activeDrawer->DrawMove(touchPosition);
  }
  if (MouseUp) {
    // A touch cut off by the window (a resize, the focus lost) is no tap: a stroke under way
    // ends where it was, a tap that had not moved does nothing.
    const bool cutOff = world().input().gestureCanceled() && !boolBeginDrawn;
    if (boolBeginFired && !boolBeginOverGui && !cutOff) {
      if (!boolBeginDrawn) beginWithNextOrder();
      activeDrawer->DrawEnd();
      boolCanvasClear = false;
      boolSaveNecessary = true;
    }
    dragTarget.reset();
    stampMotherTouched = false;
    boolDrawing = false;
    boolDragging = false;
    boolBeginFired = false;
    boolBeginDrawn = false;
    if (!boolBeginOverGui) rebuildColorBar();
  }
}

// A finger moving in stamp or text mode drags the object in edit mode, or draws a new one
// when the touch began on its button and is not over the user interface.
void DrawerMain::moveCanvasObject(const InterfaceRef<ICanvasObjectManager>& manager,
                                  IDrawer* drawer, bool motherTouched, Vec3 touchPosition) {
  // Measured on each move, because panFits() reads it to tell a pan from a touch that stays in
  // place.
  distance = Vec3::distance(touchBeginPosition, touchPosition);
  ICanvasObjectManager* m = manager.get();
  // An object that can already be dragged comes first, so a touch does not create another one
  // while it is moving the present one.
  if (m != nullptr && m->IsDragable()) {
    m->SetPosition(touchPosition);
    boolDragging = true;
  } else if (motherTouched && !RaycastGameUI()) {
    // The order is a fixed 1; the layer counters in sortingOrder are used only by
    // beginWithNextOrder().
    if (drawer != nullptr) drawer->DrawBegin(touchPosition, 1);
    boolDrawing = true;
    boolCanvasClear = false;
    boolSaveNecessary = true;
  }
}

// One phase is handled per call, with the press first. A frame that reports both pressed and held
// only stores the start position and moves nothing yet.
void DrawerMain::handleStampAction(Vec3 touchPosition, bool mouseDown, bool mouseMoved,
                                   bool MouseUp) {
  if (mouseDown) {
    touchBeginPosition = touchPosition;
    if (ICanvasObjectManager* m = stampManager.get()) m->DeactivateEditModeIfClickedOnNonUIObject();
  } else if (mouseMoved) {
    moveCanvasObject(stampManager, drawerStampLine, stampMotherTouched, touchPosition);
  } else if (MouseUp) {
    handleEndTouch();
  }
}

void DrawerMain::handleTextAction(Vec3 touchPosition, bool mouseDown, bool mouseMoved,
                                  bool MouseUp) {
  if (mouseDown) {
    touchBeginPosition = touchPosition;
    if (ICanvasObjectManager* m = textManager.get()) m->DeactivateEditModeIfClickedOnNonUIObject();
    if (!boolBeginOverGui) setExtendBarShown(false);
  } else if (mouseMoved) {
    moveCanvasObject(textManager, drawerText, textMotherTouched, touchPosition);
  } else if (MouseUp) {
    // Dragging is switched off before the shared cleanup, so the next touch does not find this
    // text still draggable.
    if (ICanvasObjectManager* m = textManager.get()) m->ToggleDragable(false);
    handleEndTouch();
  }
}

void DrawerMain::handleEndTouch() {
  gesture_ = Gesture::Idle;
  boolDrawing = false;
  boolDragging = false;
  boolBeginFired = false;
  distance = 0;
  timeStartTouch = 0;
  if (ZoomContainer* zoom = zoomContainer.get()) zoom->Zooming(false);
  dragTarget.reset();
  stampMotherTouched = false;
  textMotherTouched = false;
}

// Leaves the distance and the handling flags alone: pan() calls this on its way, sets the flags
// itself and needs the distance above the threshold in the next frame.
void DrawerMain::cancelCurrentDrawingAction() {
  if (activeDrawer != nullptr) activeDrawer->CancelCurrentDrawingAction();
  dragTarget.reset();
  stampMotherTouched = false;
  boolDrawing = false;
  boolDragging = false;
  boolBeginFired = false;
  boolBeginDrawn = false;
}

// Makes no call to a tool or manager, so the object stays where the drag last put it.
void DrawerMain::cancelCurrentDraggingAction() {
  dragTarget.reset();
  boolDragging = false;
  boolBeginFired = false;
  stampMotherTouched = false;
}

// Only the first hit counts, so an interface element behind something on another layer does not
// block the touch. Without an event system nothing does.
bool DrawerMain::RaycastGameUI() const {
  EventSystem* events = EventSystem::current(world());
  if (events == nullptr) return false;
  const auto hits = events->raycastAll(world().input().mousePosition().xy());
  return !hits.empty() && hits.front().layer == render_layer::UI;
}

// ---- the parts above ----

void DrawerMain::leaveStampEditMode() {
  if (ICanvasObjectManager* m = stampManager.get()) m->DeactivateEditMode(false);
}

void DrawerMain::leaveTextEditMode() {
  if (ICanvasObjectManager* m = textManager.get()) m->DeactivateEditMode(false);
}

void DrawerMain::setExtendBarShown(bool shown) {
  if (IColorBars* c = colorBars.get()) c->SetExtendBarShown(shown);
}

void DrawerMain::rebuildColorBar() {
  if (IColorBars* c = colorBars.get()) c->RebuildColorBar();
}

void DrawerMain::activateDrawingToolButton(const std::string& tool) {
  if (IScreenFlow* s = screens.get()) s->ActivateDrawingToolButton(tool, false);
}

// ---- modes ----

void DrawerMain::activate(IDrawer* tool) {
  // A null tool is allowed, as when no creator is set; handleDrawingAction() then tracks the touch
  // but draws nothing.
  activeDrawer = tool;
  if (tool != nullptr) tool->ActivateDrawer();
}

// Edit modes end while the old tool is still active, and the signal comes last, so listeners find
// the new mode and tool already in place.
void DrawerMain::changeDrawingMode(const ModeChange& change) {
  switch (change.leave) {
    case Leave::None:
      break;
    case Leave::Stamp:
      leaveStampEditMode();
      break;
    case Leave::Text:
      leaveTextEditMode();
      break;
    case Leave::StampThenText:
      leaveStampEditMode();
      leaveTextEditMode();
      break;
    case Leave::TextThenStamp:
      leaveTextEditMode();
      leaveStampEditMode();
      break;
  }
  activeDrawingMode = change.mode;
  activate(change.tool);
  if (change.becomesPrevDrawer) prevDrawer = change.tool;
  OnDrawingModeChanged(change.mode);
}

// Like the other mode switches, it ignores false: a mode ends only when another one is switched
// on.
void DrawerMain::ChangeDrawingModeToFill(bool on) {
  if (!on) return;
  changeDrawingMode({Leave::StampThenText, DrawingModes::fill, drawerFloodfill, true});
  if (IColorBars* c = colorBars.get()) c->ActivateRainbowTool(false);
  setExtendBarShown(false);
  rebuildColorBar();
}

void DrawerMain::ChangeDrawingModeToStamp(bool on) {
  if (!on) return;
  changeDrawingMode({Leave::Text, DrawingModes::stamp, drawerStampLine, true});
  if (IScreenFlow* s = screens.get()) s->ShowStampScrollExample();
  switchOn(stampToolToggle);
  if (IColorBars* c = colorBars.get()) c->ShowSelectBar("stampbar");
  setExtendBarShown(false);
}

void DrawerMain::ChangeDrawingModeToText(bool on) {
  if (!on) return;
  changeDrawingMode({Leave::Stamp, DrawingModes::text, drawerText, true});
  if (IScreenFlow* s = screens.get()) s->ShowTextScrollExample();
  switchOn(textToolToggle);
  if (IColorBars* c = colorBars.get()) c->ShowSelectBar("fontbar");
  setExtendBarShown(false);
}

void DrawerMain::ChangeDrawingModeToLine(bool on) {
  if (!on) return;
  changeDrawingMode({Leave::TextThenStamp, DrawingModes::line, drawerSolidLine, true});
  rebuildColorBar();
  if (IColorBars* c = colorBars.get()) c->ActivateRainbowTool(true);
}

void DrawerMain::ChangeDrawingModeToEraser(bool on) {
  if (!on) return;
  // The false keeps prevDrawer at the tool used before. Going from line to eraser and then picking
  // a colour thus finds the line tool in changeColorFollowUp().
  changeDrawingMode({Leave::TextThenStamp, DrawingModes::erase, drawerEraserLine, false});
  setExtendBarShown(false);
}

void DrawerMain::ChangeDrawingModeToMandalaCreator(bool on) {
  if (!on) return;
  ICreatorCanvas* creator = mandalaCreator.get();
  // The creator's mode reports `erase`, so the colour bars treat it like the eraser.
  changeDrawingMode({Leave::None, DrawingModes::erase,
                     creator != nullptr ? creator->ActiveCreatorDrawingTool() : nullptr, false});
  setExtendBarShown(false);
}

// The signal is raised only by the button variants, so code that calls ChangeDrawingModeToStamp()
// directly changes the mode without reporting a tool as used.
void DrawerMain::BtnChangeDrawingModeToStamp(bool on) {
  ChangeDrawingModeToStamp(on);
  if (on) OnToolUsed("Stamp");
}

void DrawerMain::BtnChangeDrawingModeToText(bool on) {
  log(std::string("On:") + (on ? "True" : "False"));
  ChangeDrawingModeToText(on);
  if (on) OnToolUsed("Text");
}

void DrawerMain::BtnChangeDrawingModeToLine(bool on) {
  ChangeDrawingModeToLine(on);
  if (on) OnToolUsed("Line");
}

void DrawerMain::BindToolButtons(Node* floodfill, Toggle* stamp, Toggle* text) {
  floodfillButton = floodfill != nullptr ? floodfill->ref() : Ref<Node>();
  stampToolToggle = stamp != nullptr ? stamp->ref<Toggle>() : Ref<Toggle>();
  textToolToggle = text != nullptr ? text->ref<Toggle>() : Ref<Toggle>();
}

void DrawerMain::SetFloodfillEnabled(bool status) {
  if (Node* b = floodfillButton.get()) b->setActive(status);
  // Taking away the fill button while filling would leave a tool with no button, so the line tool
  // is asked for instead.
  if (!status && activeDrawer != nullptr && activeDrawer == drawerFloodfill)
    activateDrawingToolButton("Line");
  setExtendBarShown(false);
}

// ---- colour ----

void DrawerMain::ChangeCurColor(Color newColor) {
  curColor = newColor;
  changeColorFollowUp();
}

void DrawerMain::ShowCurColorOn(size_t slot, Node* image) {
  if (slot < coloredImages.size())
    coloredImages[slot] = image != nullptr ? image->ref() : Ref<Node>();
}

void DrawerMain::ChangeCurColor(const Node* newColorObject) {
  const Image* image = newColorObject != nullptr ? newColorObject->getComponent<Image>() : nullptr;
  // A widget without an image keeps the present colour, and none of the follow-up work runs.
  if (image == nullptr) return;
  ChangeCurColor(image->color());
}

void DrawerMain::changeColorFollowUp() {
  if (IColorBars* c = colorBars.get()) c->RegisterColorScrollPosition();
  // ChangeColor() takes no argument, so curColor has to be set before this point.
  if (activeDrawer != nullptr) activeDrawer->ChangeColor();
  for (const Ref<Node>& img : coloredImages)
    if (Node* n = img.get())
      if (auto* image = n->getComponent<Image>()) image->setColor(curColor);
  // White has a grayscale of 1 and passes; a middle grey of 0.5 does not.
  if (IScreenFlow* s = screens.get())
    s->SetButtonbackgroundsOnWhiteColor(curColor.grayscale() > 0.9f);
  // Picking a colour leaves the eraser for the tool used before it.
  if (activeDrawer != nullptr && activeDrawer == drawerEraserLine) {
    // Only line and fill are returned to. With stamp, text or nothing as the previous tool, the
    // eraser stays active.
    if (prevDrawer != nullptr && prevDrawer == drawerSolidLine)
      activateDrawingToolButton("Line");
    else if (prevDrawer != nullptr && prevDrawer == drawerFloodfill)
      activateDrawingToolButton("Fill");
  }
  rebuildColorBar();
}

void DrawerMain::ActivateRainbow() {
  // The rainbow leads from the eraser to the line tool whatever prevDrawer holds.
  if (activeDrawer != nullptr && activeDrawer == drawerEraserLine)
    activateDrawingToolButton("Line");
}

// ---- clearing ----

void DrawerMain::ClearObjects() {
  for (IDrawer* t :
       {drawerFloodfill, drawerSolidLine, drawerStampLine, drawerEraserLine, drawerText})
    if (t != nullptr) t->ClearObjects();
  if (ICreatorCanvas* creator = mandalaCreator.get()) creator->ClearObjects();
  // Also empties the redo stack, which destroys the objects kept aside for it; they are no longer
  // on the canvas.
  clearUndoStack();
  sortingOrder["Background"] = 0;
  sortingOrder["Stamps"] = 0;
  boolCanvasClear = true;
  boolSaveNecessary = false;
  startRoutine(releaseUnusedAssetsNextFrame());
}

Routine DrawerMain::releaseUnusedAssetsNextFrame() {
  co_await NextFrame();
  // Textures are reference counted: whatever nothing refers to is already gone.
}

void DrawerMain::ClearCanvas() {
  ClearObjects();
  if (Node* loaded = loadedDrawingObject.get()) loaded->setActive(false);
  if (ZoomContainer* zoom = zoomContainer.get()) zoom->ResetZoom();
}

void DrawerMain::markLoaded() {
  boolCanvasClear = false;
  boolSaveNecessary = false;
}

void DrawerMain::markClear() {
  boolCanvasClear = true;
  boolSaveNecessary = false;
}

void DrawerMain::markNothingToSave() {
  boolSaveNecessary = false;
}

void DrawerMain::markDrawnOn() {
  boolCanvasClear = false;
  boolSaveNecessary = true;
}

void DrawerMain::markSaveNecessary() {
  boolSaveNecessary = true;
}

// Only opens the question; nothing is cleared here. An already empty canvas does not ask.
void DrawerMain::askClear() {
  if (boolCanvasClear) return;
  leaveStampEditMode();
  leaveTextEditMode();
  if (IPopups* p = popups.get()) p->ShowClearPopup(true);
}

// ---- undo ----

UndoScene DrawerMain::undoScene() {
  return {world(), stampManager, textManager, mandalaCreator, boolCanvasClear, boolSaveNecessary};
}

}  // namespace cb
