// The one controller between the touch screen and the drawing tools: reads the pointer each
// frame, sorts the gesture into drawing, panning or pinching, and owns the drawing mode, the
// current colour, the per-layer stacking counters and the undo stack.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "drawing/i_canvas_object_manager.h"
#include "drawing/i_color_bars.h"
#include "drawing/i_creator_canvas.h"
#include "drawing/i_drawer.h"
#include "drawing/i_popups.h"
#include "drawing/i_screen_flow.h"
#include "drawing/redo_stack_object.h"
#include "drawing/undo_stack_object.h"
#include "platform/core/interface_ref.h"
#include "platform/core/signal.h"
#include "platform/core/singleton.h"

namespace cb {

class Toggle;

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
  // What undo reversed, newest last: one step per press. A new change empties it.
  std::vector<RedoStep> redoStack;
  float momentFirstTouch = 0;
  static constexpr float tresholdMultiTouch = 0.3f;
  Ref<Node> floodfillButton;
  Ref<Toggle> stampToolToggle, textToolToggle;
  DrawingModes activeDrawingMode = DrawingModes::line;

  // The parts above the drawing core that it calls; each answers neutrally while unset.
  InterfaceRef<ICanvasObjectManager> stampManager, textManager;
  InterfaceRef<IColorBars> colorBars;
  InterfaceRef<IScreenFlow> screens;
  InterfaceRef<IPopups> popups;
  InterfaceRef<ICreatorCanvas> mandalaCreator;

  // Raised after every mode change, with the new mode.
  Signal<DrawingModes> OnDrawingModeChanged;
  // Raised after a record of the undo stack was undone, with that record.
  Signal<const UndoStackObject&> OnUndo;
  // Raised after a record was redone (and pushed back onto the undo stack), with that record.
  Signal<const UndoStackObject&> OnRedo;
  // Raised when the redo stack changes, with whether anything can be redone now.
  Signal<bool> OnRedoAvailable;
  // Raised when a tool button switches its tool on: "Stamp", "Text" or "Line".
  Signal<const std::string&> OnToolUsed;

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

  // Undo history. A record pushed by a change empties the redo stack.
  void UndoLastDraw();
  void addToUndoStack(const UndoStackObject& action);
  void removeLastUndoStack();
  void clearUndoStack();

  // Redo: takes the newest step that undo reversed, makes its changes again and pushes its
  // records back onto the undo stack. Nothing when there is nothing to redo.
  void RedoLastDraw();
  bool CanRedo() const { return !redoStack.empty(); }
  void clearRedoStack();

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
  // Which edit modes a mode change ends, in this order.
  enum class Leave { None, Stamp, Text, StampThenText, TextThenStamp };
  struct ModeChange {
    Leave leave;
    DrawingModes mode;
    IDrawer* tool;
    bool becomesPrevDrawer;
  };
  void changeDrawingMode(const ModeChange& change);

  // The steps of one frame's arbitration.
  bool touchesBelongToCanvas(float y, float minY) const;
  bool objectHandleHeld() const;
  void arbitrate(Vec3 finger);
  void pinch(Vec3 finger0, Vec3 finger1);
  void pinchTakesOverOneFingerGesture(Vec3 finger0, Vec3 finger1);
  void cancelOneFingerGesture();
  bool panFits(int touches) const;
  void pan(Vec3 finger);
  void driveDrawing(Vec3 finger);

  // One per kind of undo record; each notes in `redo` what redoing it needs.
  void undoCreateObject(Node* object, RedoStackObject& redo);
  void undoCreateFloodfillObject(Node* object);
  void undoChangeColorOfObject(Node* object, const UndoStackObject& r, RedoStackObject& redo);
  void undoCreateCanvasObject(const InterfaceRef<ICanvasObjectManager>& manager, Node* object,
                              RedoStackObject& redo);
  void undoChangeCanvasObject(const InterfaceRef<ICanvasObjectManager>& manager, Node* object,
                              const UndoStackObject& r, RedoStackObject& redo);
  void undoRemoveCanvasObject(Node* object);
  void undoRemoveSymmetryLines(const UndoStackObject& r, RedoStackObject& redo);
  void markCanvasClearWhenUndoStackEmpty();
  void redoRecord(const RedoStackObject& redo);
  void redoSymmetryLines(const RedoStackObject& redo);
  // An undone creation's object leaves the canvas for a place of its own, inactive, until it
  // is redone or can no longer be.
  void keepAside(Node* object, RedoStackObject& redo);
  Node* keptAsidePlace();

  void handleStampAction(Vec3 touchPosition, bool mouseDown, bool mouseMoved, bool MouseUp);
  void handleTextAction(Vec3 touchPosition, bool mouseDown, bool mouseMoved, bool MouseUp);
  void moveCanvasObject(const InterfaceRef<ICanvasObjectManager>& manager, IDrawer* drawer,
                        bool motherTouched, Vec3 touchPosition);
  void setExtendBarShown(bool shown);
  void rebuildColorBar();
  void activateDrawingToolButton(const std::string& tool);
  void changeColorFollowUp();
  void beginWithNextOrder();
  void leaveStampEditMode();
  void leaveTextEditMode();
  void activate(IDrawer* tool);
  float clock() const;
  Routine releaseUnusedAssetsNextFrame();

  Ref<Node> keptAside_;
  // While one press of undo runs (a mirrored stroke undoes two records): its records so far.
  int undoDepth_ = 0;
  RedoStep undoneInThisPress_;
};

}  // namespace cb
