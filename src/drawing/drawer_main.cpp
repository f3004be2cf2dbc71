#include "drawing/drawer_main.h"

#include "drawing/canvas_background.h"
#include "drawing/shell_hooks.h"
#include "drawing/zoom_container.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "platform/ui/event_system.h"

namespace cb {
namespace {
ShellHooks& hooks() {
  return ShellHooks::get();
}

bool hookAnswer(const std::function<bool()>& f) {
  return f && f();
}

struct ToolSlot {
  const char* objectName;
  IDrawer* DrawerMain::*field;
  const char* sortingLayer;
};
}  // namespace

float DrawerMain::clock() const {
  return static_cast<float>(world().time().realtimeSinceStartup);
}

float DrawerMain::panThreshold() const {
  return static_cast<float>(world().screen().height / 80);
}

void DrawerMain::start() {
  static const ToolSlot kTools[] = {
      {"lineDrawerObject", &DrawerMain::drawerSolidLine, "Background"},
      {"stampDrawerObject", &DrawerMain::drawerStampLine, "Stamps"},
      {"fillDrawerObject", &DrawerMain::drawerFloodfill, "Background"},
      {"eraserDrawerObject", &DrawerMain::drawerEraserLine, "Background"},
      {"textDrawerObject", &DrawerMain::drawerText, "Text"},
  };
  for (const ToolSlot& slot : kTools) {
    Node* n = world().find(slot.objectName, true);
    IDrawer* tool = n != nullptr ? n->getComponent<IDrawer>() : nullptr;
    this->*slot.field = tool;
    if (tool != nullptr) tool->SortingLayer(slot.sortingLayer);
  }
  activeDrawer = drawerSolidLine;
  activeDrawingMode = DrawingModes::line;
  for (IDrawer* t :
       {drawerFloodfill, drawerStampLine, drawerSolidLine, drawerEraserLine, drawerText})
    if (t != nullptr) t->AppStart();
}

// ---- per-frame arbitration ----

void DrawerMain::update() {
  const Input& in = world().input();
  const Vec3 finger = in.mousePosition();
  const float y = finger.y;
  const float minY = static_cast<float>(CanvasBackground::Instance()->canvasMinY);
  ZoomContainer* zoom = ZoomContainer::Instance();

  const bool watchPanEndOnly = y < minY && handlingSingleFingerDrag;
  if (!watchPanEndOnly) {
    if (!drawingEnabled) return;
    if (y < minY && !handlingSingleFingerDrawing && !handlingMultipleFingerInput) return;
    if (hookAnswer(hooks().stampUsingRotateResizeTool) ||
        hookAnswer(hooks().textUsingRotateResizeTool))
      return;

    const int touches = in.touchCount();
    auto touchAt = [&](int i) {
      const Vec2 p = in.touch(i).position;
      return Vec3{p.x, p.y, 0};
    };
    if (touches >= 2 && !handlingSingleFingerDrawing && !handlingSingleFingerDrag) {
      if (handlingMultipleFingerInput) {
        zoom->Zoom(touchAt(0), touchAt(1));
      } else {
        zoom->Zooming(true);
        zoom->SetStartMultitouchValues(touchAt(0), touchAt(1));
        leaveStampEditMode();
        leaveTextEditMode();
      }
      handlingMultipleFingerInput = true;
    } else if (touches > 1 && (handlingSingleFingerDrawing || handlingSingleFingerDrag) &&
               clock() - momentFirstTouch < tresholdMultiTouch) {
      zoom->Zooming(true);
      zoom->SetStartMultitouchValues(touchAt(0), touchAt(1));
      zoom->Zoom(touchAt(0), touchAt(1));
      leaveStampEditMode();
      leaveTextEditMode();
      if (handlingSingleFingerDrawing) {
        if (boolBeginDrawn) {
          cancelCurrentDrawingAction();
        } else if (boolDragging) {
          cancelCurrentDraggingAction();
        }
      }
      handlingSingleFingerDrawing = false;
      handlingMultipleFingerInput = true;
      handlingSingleFingerDrag = false;
    } else {
      const float threshold = panThreshold();
      const bool pan =
          (activeDrawingMode == DrawingModes::fill && (touches == 1 || in.mouseButton()) &&
           !handlingMultipleFingerInput && distance > threshold) ||
          (activeDrawingMode == DrawingModes::stamp && distance > threshold && !boolDragging &&
           !stampMotherTouched) ||
          (activeDrawingMode == DrawingModes::text && distance > threshold && !boolDragging &&
           !textMotherTouched);
      if (pan) {
        if (!handlingSingleFingerDrag) zoom->SetStartDragingPosition(finger);
        zoom->HandleSingleFingerDraging(finger);
        if (handlingSingleFingerDrawing) {
          if (boolBeginDrawn) {
            cancelCurrentDrawingAction();
          } else if (boolDragging) {
            cancelCurrentDraggingAction();
          }
        }
        handlingSingleFingerDrawing = false;
        handlingMultipleFingerInput = false;
        handlingSingleFingerDrag = true;
        momentFirstTouch = clock();
      } else if ((touches == 1 || in.mouseButton() || in.mouseButtonUp()) &&
                 !handlingMultipleFingerInput && !handlingSingleFingerDrag) {
        handleDrawingAction(finger, in.mouseButtonDown(), in.mouseButton(), in.mouseButtonUp());
        if (!handlingSingleFingerDrawing) momentFirstTouch = clock();
        handlingSingleFingerDrawing = true;
        handlingMultipleFingerInput = false;
      }
    }
    if (!handlingSingleFingerDrawing && !handlingMultipleFingerInput && !handlingSingleFingerDrag)
      return;
  }
  if (in.touchCount() == 0 && !in.mouseButton()) handleEndTouch();
}

void DrawerMain::beginWithNextOrder() {
  const std::string layer = activeDrawer->SortingLayer();
  const int o = sortingOrder[layer];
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

  if (mouseDown && touchPosition.y > static_cast<float>(CanvasBackground::Instance()->canvasMinY)) {
    timeStartTouch = clock();
    boolBeginFired = true;
    touchBeginPosition = touchPosition;
    boolBeginOverGui = RaycastGameUI();
    if (!boolBeginOverGui) {
      callHook(hooks().showColorPicker, false);
      callHook(hooks().showExtendBar, false);
    }
  }
  if (activeDrawer == nullptr) return;
  if (mouseMoved && boolDrawing) {
    if (!boolBeginDrawn) beginWithNextOrder();
    activeDrawer->DrawMove(touchPosition);
  }
  if (MouseUp) {
    if (boolBeginFired && !boolBeginOverGui) {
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
    if (!boolBeginOverGui) callHook(hooks().rebuildColorBar);
  }
}

void DrawerMain::handleStampAction(Vec3 touchPosition, bool mouseDown, bool mouseMoved,
                                   bool MouseUp) {
  if (mouseDown) {
    touchBeginPosition = touchPosition;
    callHook(hooks().stampDeactivateEditModeIfClickedOnNonUIObject);
  } else if (mouseMoved) {
    distance = Vec3::distance(touchBeginPosition, touchPosition);
    if (hookAnswer(hooks().isStampDragable)) {
      callHook(hooks().stampSetPosition, touchPosition);
      boolDragging = true;
    } else if (stampMotherTouched && !RaycastGameUI()) {
      if (drawerStampLine != nullptr) drawerStampLine->DrawBegin(touchPosition, 1);
      boolDrawing = true;
      boolCanvasClear = false;
      boolSaveNecessary = true;
    }
  } else if (MouseUp) {
    handleEndTouch();
  }
}

void DrawerMain::handleTextAction(Vec3 touchPosition, bool mouseDown, bool mouseMoved,
                                  bool MouseUp) {
  if (mouseDown) {
    touchBeginPosition = touchPosition;
    callHook(hooks().textDeactivateEditModeIfClickedOnNonUIObject);
    if (!boolBeginOverGui) callHook(hooks().showExtendBar, false);
  } else if (mouseMoved) {
    distance = Vec3::distance(touchBeginPosition, touchPosition);
    if (hookAnswer(hooks().isTextDragable)) {
      callHook(hooks().textSetPosition, touchPosition);
      boolDragging = true;
    } else if (textMotherTouched && !RaycastGameUI()) {
      if (drawerText != nullptr) drawerText->DrawBegin(touchPosition, 1);
      boolDrawing = true;
      boolCanvasClear = false;
      boolSaveNecessary = true;
    }
  } else if (MouseUp) {
    callHook(hooks().toggleTextDragable, false);
    handleEndTouch();
  }
}

void DrawerMain::handleEndTouch() {
  handlingSingleFingerDrawing = false;
  handlingMultipleFingerInput = false;
  handlingSingleFingerDrag = false;
  boolDrawing = false;
  boolDragging = false;
  boolBeginFired = false;
  distance = 0;
  timeStartTouch = 0;
  if (ZoomContainer* zoom = ZoomContainer::Instance()) zoom->Zooming(false);
  dragTarget.reset();
  stampMotherTouched = false;
  textMotherTouched = false;
}

void DrawerMain::cancelCurrentDrawingAction() {
  if (activeDrawer != nullptr) activeDrawer->CancelCurrentDrawingAction();
  dragTarget.reset();
  stampMotherTouched = false;
  boolDrawing = false;
  boolDragging = false;
  boolBeginFired = false;
  boolBeginDrawn = false;
}

void DrawerMain::cancelCurrentDraggingAction() {
  dragTarget.reset();
  boolDragging = false;
  boolBeginFired = false;
  stampMotherTouched = false;
}

bool DrawerMain::RaycastGameUI() const {
  EventSystem* events = EventSystem::current(world());
  if (events == nullptr) return false;
  const auto hits = events->raycastAll(world().input().mousePosition().xy());
  return !hits.empty() && hits.front().layer == render_layer::UI;
}

// ---- modes ----

void DrawerMain::leaveStampEditMode() {
  callHook(hooks().deactivateStampEditMode, false);
}
void DrawerMain::leaveTextEditMode() {
  callHook(hooks().deactivateTextEditMode, false);
}

void DrawerMain::activate(IDrawer* tool) {
  activeDrawer = tool;
  if (tool != nullptr) tool->ActivateDrawer();
}

void DrawerMain::ChangeDrawingModeToFill(bool on) {
  if (!on) return;
  leaveStampEditMode();
  leaveTextEditMode();
  activeDrawingMode = DrawingModes::fill;
  activate(drawerFloodfill);
  prevDrawer = drawerFloodfill;
  callHook(hooks().activateRainbowTool, false);
  callHook(hooks().showExtendBar, false);
  callHook(hooks().rebuildColorBar);
}

void DrawerMain::ChangeDrawingModeToStamp(bool on) {
  if (!on) return;
  leaveTextEditMode();
  activeDrawingMode = DrawingModes::stamp;
  activate(drawerStampLine);
  prevDrawer = drawerStampLine;
  callHook(hooks().showStampScrollExample);
  callHook(hooks().switchToolToggleOn, std::string("stamp"));
  callHook(hooks().showSelectBar, std::string("stampbar"));
  callHook(hooks().showExtendBar, false);
}

void DrawerMain::ChangeDrawingModeToText(bool on) {
  if (!on) return;
  leaveStampEditMode();
  activeDrawingMode = DrawingModes::text;
  activate(drawerText);
  prevDrawer = drawerText;
  callHook(hooks().showTextScrollExample);
  callHook(hooks().switchToolToggleOn, std::string("text"));
  callHook(hooks().showSelectBar, std::string("fontbar"));
  callHook(hooks().showExtendBar, false);
}

void DrawerMain::ChangeDrawingModeToLine(bool on) {
  if (!on) return;
  leaveTextEditMode();
  leaveStampEditMode();
  activeDrawingMode = DrawingModes::line;
  activate(drawerSolidLine);
  prevDrawer = drawerSolidLine;
  callHook(hooks().rebuildColorBar);
  callHook(hooks().activateRainbowTool, true);
}

void DrawerMain::ChangeDrawingModeToEraser(bool on) {
  if (!on) return;
  leaveTextEditMode();
  leaveStampEditMode();
  activeDrawingMode = DrawingModes::erase;
  activate(drawerEraserLine);
  callHook(hooks().showExtendBar, false);
}

void DrawerMain::ChangeDrawingModeToMandalaCreator(bool on) {
  if (!on) return;
  activeDrawingMode = DrawingModes::erase;
  activate(hooks().activeCreatorDrawingTool ? hooks().activeCreatorDrawingTool() : nullptr);
  callHook(hooks().showExtendBar, false);
}

void DrawerMain::BtnChangeDrawingModeToStamp(bool on) {
  ChangeDrawingModeToStamp(on);
  if (on) callHook(hooks().toolUsed, std::string("Stamp"));
}

void DrawerMain::BtnChangeDrawingModeToText(bool on) {
  log(std::string("On:") + (on ? "True" : "False"));
  ChangeDrawingModeToText(on);
  if (on) callHook(hooks().toolUsed, std::string("Text"));
}

void DrawerMain::BtnChangeDrawingModeToLine(bool on) {
  ChangeDrawingModeToLine(on);
  if (on) callHook(hooks().toolUsed, std::string("Line"));
}

void DrawerMain::SetFloodfillEnabled(bool status) {
  if (Node* b = floodfillButton.get()) b->setActive(status);
  if (!status && activeDrawer != nullptr && activeDrawer == drawerFloodfill)
    callHook(hooks().activateDrawingToolButton, std::string("Line"), false);
  callHook(hooks().showExtendBar, false);
}

// ---- colour ----

void DrawerMain::ChangeCurColor(Color newColor) {
  curColor = newColor;
  changeColorFollowUp();
}

void DrawerMain::ChangeCurColor(const Node* newColorObject) {
  if (newColorObject == nullptr || !hooks().imageColor) return;
  ChangeCurColor(hooks().imageColor(newColorObject));
}

void DrawerMain::changeColorFollowUp() {
  callHook(hooks().registerColorScrollPosition);
  if (activeDrawer != nullptr) activeDrawer->ChangeColor();
  for (const Ref<Node>& img : coloredImages)
    if (Node* n = img.get()) callHook(hooks().setImageColor, n, curColor);
  callHook(hooks().setButtonbackgroundsOnWhiteColor, curColor.grayscale() > 0.9f);
  if (activeDrawer != nullptr && activeDrawer == drawerEraserLine) {
    if (prevDrawer != nullptr && prevDrawer == drawerSolidLine)
      callHook(hooks().activateDrawingToolButton, std::string("Line"), false);
    else if (prevDrawer != nullptr && prevDrawer == drawerFloodfill)
      callHook(hooks().activateDrawingToolButton, std::string("Fill"), false);
  }
  callHook(hooks().rebuildColorBar);
}

void DrawerMain::ActivateRainbow() {
  if (activeDrawer != nullptr && activeDrawer == drawerEraserLine)
    callHook(hooks().activateDrawingToolButton, std::string("Line"), false);
}

// ---- clearing ----

void DrawerMain::ClearObjects() {
  for (IDrawer* t :
       {drawerFloodfill, drawerSolidLine, drawerStampLine, drawerEraserLine, drawerText})
    if (t != nullptr) t->ClearObjects();
  callHook(hooks().mandalaClearObjects);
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
  if (ZoomContainer* zoom = ZoomContainer::Instance()) zoom->ResetZoom();
}

void DrawerMain::askClear() {
  if (boolCanvasClear) return;
  leaveStampEditMode();
  leaveTextEditMode();
  callHook(hooks().showClearPopup, true);
}

// ---- undo ----

void DrawerMain::removeLastUndoStack() {
  if (!undoStack.empty()) undoStack.pop_back();
}

void DrawerMain::UndoLastDraw() {
  leaveStampEditMode();
  leaveTextEditMode();
  if (undoStack.empty()) {
    boolCanvasClear = true;
    boolSaveNecessary = false;
    log("UndoStack.Count == 0");
    return;
  }
  const UndoStackObject r = undoStack.back();
  undoStack.pop_back();
  if (undoStack.empty()) boolCanvasClear = true;

  Node* object = r.undoObject.get();
  switch (r.action) {
    case UndoAction::CreateObject:
      if (object != nullptr) world().destroy(object);
      break;
    case UndoAction::CreateFloodfillObject:
      if (object != nullptr) object->setActive(false);
      break;
    case UndoAction::ChangeColorOfObject:
      if (object != nullptr)
        if (auto* sr = object->getComponent<SpriteRenderer>()) sr->setColor(r.prevColor);
      break;
    case UndoAction::CreateStamp:
      leaveStampEditMode();
      if (object != nullptr) {
        if (hooks().undoCreateStamp) {
          hooks().undoCreateStamp(object);
        } else {
          world().destroy(object);
        }
      }
      break;
    case UndoAction::ChangeStamp:
      if (object != nullptr) callHook(hooks().undoChangeStamp, r);
      break;
    case UndoAction::RemoveStamp:
    case UndoAction::RemoveText:
      if (object != nullptr) object->setActive(true);
      break;
    case UndoAction::CreateText:
      leaveTextEditMode();
      if (object != nullptr) {
        if (hooks().undoCreateText) {
          hooks().undoCreateText(object);
        } else {
          world().destroy(object);
        }
      }
      break;
    case UndoAction::ChangeText:
      if (object != nullptr) callHook(hooks().undoChangeText, r);
      break;
    case UndoAction::RemoveSymmetryLines:
      for (int i = 0; i < r.numberOffLines; ++i)
        if (Node* line = world().find(r.firstPartOfLineName + std::to_string(i), true))
          line->setActive(false);
      if (r.isMirrorPencil) {
        UndoLastDraw();
      } else {
        callHook(hooks().undoLastLinePoints, r.mandalaPointsUndoCounter);
      }
      break;
    case UndoAction::MoveObject:
    default:
      break;
  }
  if (undoStack.empty()) {
    boolCanvasClear = true;
    boolSaveNecessary = false;
    callHook(hooks().setOkButtonStatus, false);
  }
}

}  // namespace cb
