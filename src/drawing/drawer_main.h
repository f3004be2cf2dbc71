// The one controller between the touch screen and the drawing tools: reads the pointer each
// frame, sorts the gesture into drawing, panning or pinching, and owns the drawing mode, the
// current colour, the per-layer stacking counters and the undo history.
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
#include "drawing/undo_history.h"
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

  Color curColor = Color::clear();
  Ref<Node> loadedDrawingObject;
  bool drawingEnabled = false;
  bool boolCanvasClear = true;
  bool boolSaveNecessary = false;
  std::map<std::string, int> sortingOrder;
  DrawingModes activeDrawingMode = DrawingModes::line;

  // The parts above the drawing core that it calls; each answers neutrally while unset.
  InterfaceRef<ICanvasObjectManager> stampManager, textManager;
  InterfaceRef<IColorBars> colorBars;
  InterfaceRef<IScreenFlow> screens;
  InterfaceRef<IPopups> popups;
  InterfaceRef<ICreatorCanvas> mandalaCreator;
  // The zoom frame that pinches and pans move, and the canvas layout that says where the
  // canvas begins.
  Ref<class ZoomContainer> zoomContainer;
  Ref<class CanvasBackground> canvasBackground;

  // Raised after every mode change, with the new mode.
  Signal<DrawingModes> OnDrawingModeChanged;
  // Raised when a tool button switches its tool on: "Stamp", "Text" or "Line".
  Signal<const std::string&> OnToolUsed;

  // Properties.
  Color CurColor() const { return curColor; }
  void DrawingEnabled(bool on) { drawingEnabled = on; }
  IDrawer* ActiveDrawer() const { return activeDrawer; }
  IDrawer* PrevDrawer() const { return prevDrawer; }
  DrawingModes ActiveDrawingMode() const { return activeDrawingMode; }
  Node* DragTarget() const { return dragTarget.get(); }
  void StampMotherTouched(bool on) { stampMotherTouched = on; }
  bool StampMotherTouched() const { return stampMotherTouched; }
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

  // The canvas screen's buttons it drives: the fill tool's, shown only where a page can be
  // filled, and the stamp and text toggles a mode change switches on.
  void BindToolButtons(Node* floodfill, Toggle* stamp, Toggle* text);
  Node* FloodfillButton() const { return floodfillButton.get(); }
  // An image that shows the current colour from now on (a tool's badge, the picker's swatch).
  void ShowCurColorOn(size_t slot, Node* image);

  // What the page loader tells of the canvas: a drawing just opened (not clear, nothing to
  // save), a page with nothing drawn on it, or a canvas that holds nothing unsaved.
  void markLoaded();
  void markClear();
  void markNothingToSave();
  // What the other parts tell of a change: something was put on the canvas (it is no longer
  // clear), or the drawing changed and must be saved.
  void markDrawnOn();
  void markSaveNecessary();

  // Clearing.
  void askClear();
  void ClearCanvas();
  void ClearObjects();

  void SetDragTarget(Node* target) { dragTarget = target != nullptr ? target->ref() : Ref<Node>(); }

  // Undo history. A record pushed by a change empties the redo stack.
  void UndoLastDraw() { history_.undo(undoScene()); }
  void addToUndoStack(const UndoStackObject& action) { history_.add(world(), action); }
  void removeLastUndoStack() { history_.removeLast(); }
  void clearUndoStack() { history_.clear(world()); }
  const std::vector<UndoStackObject>& undoStack() const { return history_.records(); }

  // Redo: takes the newest step that undo reversed, makes its changes again and pushes its
  // records back onto the undo stack. Nothing when there is nothing to redo.
  void RedoLastDraw() { history_.redo(undoScene()); }
  bool CanRedo() const { return history_.canRedo(); }
  // Its notifications: a record undone, a record redone, whether anything can be redone.
  UndoHistory& undoHistory() { return history_; }

  // Gestures. A touch on the canvas is one of these until it ends.
  enum class Gesture { Idle, Drawing, Pinching, Panning };
  Gesture CurrentGesture() const { return gesture_; }
  bool BeginOverGui() const { return boolBeginOverGui; }
  bool RaycastGameUI() const;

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

  // A touch moving further than this is a stroke or a pan: screen height / 80, integer
  // division.
  float panThreshold() const;
  // Where the canvas begins on the screen; 0 without a canvas layout.
  float canvasMinY() const;
  // One finger's touch through the active tool, its end, and what a pinch or a pan that takes
  // over a stroke or a drag undoes of it.
  void handleDrawingAction(Vec3 touchPosition, bool mouseDown, bool mouseMoved, bool MouseUp);
  void handleEndTouch();
  void cancelCurrentDrawingAction();
  void cancelCurrentDraggingAction();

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

  UndoScene undoScene();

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

  std::array<Ref<Node>, 12> coloredImages;
  Ref<Node> floodfillButton;
  Ref<Toggle> stampToolToggle, textToolToggle;

  IDrawer* activeDrawer = nullptr;
  IDrawer* prevDrawer = nullptr;
  IDrawer* drawerSolidLine = nullptr;
  IDrawer* drawerStampLine = nullptr;
  IDrawer* drawerFloodfill = nullptr;
  IDrawer* drawerEraserLine = nullptr;
  IDrawer* drawerText = nullptr;

  Gesture gesture_ = Gesture::Idle;
  // How far the one-finger stroke got: pressed on the canvas, moved past the pan threshold,
  // begun in the tool (which stays open until the stroke ends or is cancelled), dragging an
  // object. They are independent: an object dragged and then drawn, a tool stroke that
  // outlives a touch lifted while drawing was off.
  bool boolBeginFired = false;
  bool boolDrawing = false;
  bool boolBeginDrawn = false;
  bool boolDragging = false;
  // Where the touch began: over the user interface, on the stamp's or the text's button.
  bool boolBeginOverGui = false;
  bool stampMotherTouched = false;
  bool textMotherTouched = false;
  Ref<Node> dragTarget;
  Vec3 touchBeginPosition;
  float timeStartTouch = 0;
  float distance = 0;
  float momentFirstTouch = 0;
  static constexpr float tresholdMultiTouch = 0.3f;

  UndoHistory history_;
};

}  // namespace cb
