// One text placed on the canvas: its box (position, rotation, size), the text field drawn in
// it, the touch area, and the toolset with its handle and button bar shown while it is edited.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "objects/canvas_object.h"
#include "objects/text_save_object.h"
#include "platform/core/node.h"
#include "platform/core/routine.h"
#include "platform/text/translate.h"

namespace cb {

class Image;
class Label;
class RectTransform;

enum class FontSelectionMode { Latin = 0, NonLatin = 1 };
enum class FontMaterial { Normal = 0, Outline = 1 };

class TextObject : public CanvasObject {
 public:
  // Its size follows the letters a frame after a change, so a snapshot waits two frames.
  TextObject() : CanvasObject(2, 0.3f) {}
  TextObject(const TextObject&) = default;

  static constexpr float doubleClickLimitToOpenKeyboard = 0.3f;  // seconds of real time
  static constexpr float kButtonBarFlipDuration = 0.25f;
  // What an empty text shows once the keyboard has closed.
  static constexpr const char* kPlaceholder = N_("..start typing..");
  // The placeholder as shown, in the user's language.
  static std::string placeholder() { return tr(kPlaceholder); }

  float ToolsetScaleDownValue = 1;
  Ref<Node> fontMotherBackgroundImage;
  Ref<Node> ButtonsParent;
  FontSelectionMode fontMode = FontSelectionMode::Latin;
  std::string previousLatinFontName;
  Ref<Image> boldButtonImage, italicButtonImage, underlineButtonImage;
  Ref<Node> textContainer;  // the box: this object's own node
  Ref<Label> textField;
  Ref<Node> raycastCatcher;
  std::string loadedColor, loadedFont, loadedFontStyle, loadedText;
  float rotateResizeToolAngle = 0;
  Vec2 temporarySize;
  // Fractions of the screen width and height until the text comes alive, then pixels.
  Vec2 minSize{0.12f, 0.04f}, maxSize{0.9f, 0.3f};
  Vec2 originalMinSize, originalMaxSize;
  bool clickedOnceToOpenKeyboard = false;
  double firstClickTimeToOpenKeyboard = 0;
  bool doneInitializing = false;
  Vec2 initialSize;
  double timeWhenButtonBarAnimationBecomesExecutable = 0;

  // Builds a text object under `parent`, as its last child: box, text field, touch area,
  // toolset with its handle, delete and done buttons and the button bar.
  static TextObject* Create(World& world, Node* parent);

  bool IsDragable() const { return dragable_; }
  void IsDragable(bool on) { dragable_ = on; }
  bool UsingRotateResizeTool() const { return usingRotateResizeTool; }
  bool DoneInitializing() const { return doneInitializing; }
  FontSelectionMode FontMode() const { return fontMode; }
  bool IsNonLatin() const { return fontMode == FontSelectionMode::NonLatin; }
  Node* FontMotherBackgroundImage() const { return fontMotherBackgroundImage.get(); }
  Label* TextField() const;
  RectTransform* ToolsetRect() const;

  Vec2 BoxSize() const;
  Color TextColor() const;
  void TextColor(Color c);
  std::string Font() const;
  int FontStyleValue() const;
  std::string FontStyle() const { return FontStyleToString(FontStyleValue()); }
  std::string ParsedText() const;
  std::string Text() const;
  void Text(const std::string& text);
  Vec2 RenderedValues() const;
  bool autoSizeText() const;
  void autoSizeText(bool on);
  // The record saving writes for this text (at zoom 1).
  TextSaveObject ToSaveObject(int32_t sortingOrder) const;

  void SetDefaultValues(Vec3 pPosition, Color pColor, Node* pFontMotherBackground);
  void SetLoadedValues(const TextSaveObject& pText);

  // The text's own controls.
  void OnClickTextObject(Vec3 fingerPosition, int touchCount);
  void OnReleaseTextObject() { dragable_ = false; }
  void ActivateEditMode();
  void OnClickTextRotateResizeHandle(Node& pFrame);
  void OnReleaseTextRotateResizeHandle();
  void DeleteActiveText();
  void DeactivateEditMode();
  void OnClickColorButtonInButtonsBar();
  void OnClickFontButtonInButtonsBar();
  void ShowSelectBar(const std::string& pBar);
  void ShowExtendBar(bool pBool);
  void ToggleToolset(bool pBool);
  void OpenKeyboard();

  // Typing, fonts and styles.
  void OnDoubleClickHandleKeyboard();
  void SetFontMode(bool pLatin);
  void SetFontStyleFromButton(const std::string& pButtonName);
  void UndoFontStyle(const std::string& pButtonName, int pPrevFontStyle);
  void ToggleFontButtonBackground(bool pBool);
  void SetNewFontButtonBackground(Node* image);
  void UndoFontMotherBackground(Node* image);
  void SetFontOutlineWidth(float pWidth);
  // Sets the style bits and shows them on the style buttons.
  void ApplyFontStyle(int style);
  // The font of this name (in this text's mode) with the look of that material.
  void SetFontAsset(const std::string& fontName, FontMaterial material);
  void SetMaterial(FontMaterial material);
  Routine OnTypeText();
  Routine OnFontChangeTextAdjustment(std::string pFontAssetName);
  Routine SetFontStyleRoutine(std::string pButtonName, int pPrevFontStyle);
  Routine OnUndoTextAdjustment();

  // Per frame, and what they do.
  void HandleRotatingAndResizing();
  bool IsMouseWithinResizeBoundaries() const override;
  Routine OnResize();
  void CheckAndSetResizeBoundaries();
  void ShouldButtonBarAnimationStart(float duration);
  bool IsOppositeButtonBarPositionInView();
  // Which edges of the screen the bar's detectors cross: {top, bottom}.
  std::array<bool, 2> CheckIfButtonBarIsOverBorder() const;
  void ButtonBarAnimationStarted(float duration, bool pTopCrossedBorder, bool pBottomCrossedBorder);

  void SetTextContainerPosition(Vec3 pPosition, bool pUsingFinger) {
    SetContainerPosition(pPosition, pUsingFinger);
  }
  void OnZoomContainerChanged() override;
  void SetToolsetSizeDeltaToTextContainerRectSizeDelta();
  void SetTextContainerRectSizeDeltaToRenderedValues();
  void SetRaycastCatcherSizeDeltaToRenderedValues();
  void SetBoxSize(Vec2 size);

  // The text as it stands now, as a snapshot holds it.
  TextUndoStackObject Snapshot() { return snapshotWith(node().localPosition()); }
  void SetTextContainerLocalPositionOnUndo(Vec3 pPreviousPosition);

  void start() override;
  void update() override;

 protected:
  bool selectOtherKindUnderPointer() override;
  UndoStackObject snapshotStep(Vec3 notedLocalPosition) override {
    return UndoStackObject(&node(), UndoAction::ChangeText, snapshotWith(notedLocalPosition));
  }
  Node* recordedScaleNode() const override { return toolset.get(); }
  bool ownPartsUnchanged(const UndoStackObject& snapshot) const override;
  void applyOwnUndoChange(const UndoStackObject& record) override;
  Node* wobbleNode() const override;
  const Node& wobbleReference() const override { return *wobbleNode(); }

 private:
  Routine InitializeTextObject();
  TextUndoStackObject snapshotWith(Vec3 notedLocalPosition);
  std::array<Vec2, 4> buttonBarBorderDetectors() const;
  float screenW() const;
  float screenH() const;

  bool dragable_ = false;
};

}  // namespace cb
