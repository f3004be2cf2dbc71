// The one controller between the touch screen and the drawing tools: reads the pointer each
// frame, sorts the gesture into drawing, panning or pinching, and owns the drawing mode, the
// current colour, the per-layer stacking counters and the undo stack.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "drawing/i_drawer.h"
#include "drawing/undo_stack_object.h"
#include "platform/core/singleton.h"

namespace cb {

class DrawerMain : public Singleton<DrawerMain> {
 public:
  DrawerMain() = default;
  DrawerMain(const DrawerMain&) = default;

  IDrawer* activeDrawer = nullptr;
  IDrawer* prevDrawer = nullptr;
  IDrawer* drawerSolidLine = nullptr;
  IDrawer* drawerStampLine = nullptr;
  IDrawer* drawerFloodfill = nullptr;
  IDrawer* drawerEraserLine = nullptr;
  IDrawer* drawerText = nullptr;
  Color curColor = Color::clear();
  Ref<Node> loadedDrawingObject;
  bool drawingEnabled = false;
  bool boolCanvasClear = true;
  bool boolSaveNecessary = false;
  std::map<std::string, int> sortingOrder;
  std::array<Ref<Node>, 12> coloredImages;
  bool boolDrawing = false;
  bool boolDragging = false;
  bool boolBeginFired = false;
  bool boolBeginDrawn = false;
  bool boolBeginOverGui = false;
  bool handlingSingleFingerDrawing = false;
  bool handlingMultipleFingerInput = false;
  bool handlingSingleFingerDrag = false;
  Ref<Node> dragTarget;
  bool stampMotherTouched = false;
  bool textMotherTouched = false;
  Vec3 touchBeginPosition;
  float timeStartTouch = 0;
  float distance = 0;
  std::vector<UndoStackObject> undoStack;  // back() is the newest record
  float momentFirstTouch = 0;
  static constexpr float tresholdMultiTouch = 0.3f;
  Ref<Node> floodfillButton;
  DrawingModes activeDrawingMode = DrawingModes::line;

  // Properties.
  Color CurColor() const { return curColor; }
  void DrawingEnabled(bool on) { drawingEnabled = on; }
  DrawingModes ActiveDrawingMode() const { return activeDrawingMode; }
  Node* DragTarget() const { return dragTarget.get(); }
  void StampMotherTouched(bool on) { stampMotherTouched = on; }
  void TextMotherTouched(bool on) { textMotherTouched = on; }

  // Colour.
  void ChangeCurColor(Color newColor);
  void ChangeCurColor(const Node* newColorObject);  // the colour of the widget's image
  void ActivateRainbow();

  // Modes.
  void ChangeDrawingModeToFill(bool on);
  void ChangeDrawingModeToStamp(bool on);
  void ChangeDrawingModeToText(bool on);
  void ChangeDrawingModeToLine(bool on);
  void ChangeDrawingModeToEraser(bool on);
  void ChangeDrawingModeToMandalaCreator(bool on);
  void BtnChangeDrawingModeToStamp(bool on);
  void BtnChangeDrawingModeToText(bool on);
  void BtnChangeDrawingModeToLine(bool on);
  void SetFloodfillEnabled(bool status);

  // Clearing.
  void askClear();
  void ClearCanvas();
  void ClearObjects();

  void SetDragTarget(Node* target) { dragTarget = target != nullptr ? target->ref() : Ref<Node>(); }

  // Undo history.
  void UndoLastDraw();
  void addToUndoStack(const UndoStackObject& action) { undoStack.push_back(action); }
  void removeLastUndoStack();
  void clearUndoStack() { undoStack.clear(); }

  // Gestures.
  void handleDrawingAction(Vec3 touchPosition, bool mouseDown, bool mouseMoved, bool MouseUp);
  void handleEndTouch();
  void cancelCurrentDrawingAction();
  void cancelCurrentDraggingAction();
  bool RaycastGameUI() const;

  // The pan threshold: screen height / 80, integer division.
  float panThreshold() const;

  void start() override;
  void update() override;

 private:
  void handleStampAction(Vec3 touchPosition, bool mouseDown, bool mouseMoved, bool MouseUp);
  void handleTextAction(Vec3 touchPosition, bool mouseDown, bool mouseMoved, bool MouseUp);
  void changeColorFollowUp();
  void beginWithNextOrder();
  void leaveStampEditMode();
  void leaveTextEditMode();
  void activate(IDrawer* tool);
  float clock() const;
  Routine releaseUnusedAssetsNextFrame();
};

}  // namespace cb
