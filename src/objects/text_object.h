// One text placed on the canvas: its box (position, rotation, size), the text field drawn in
// it, the touch area, and the toolset with its handle and button bar shown while it is edited.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "drawing/undo_stack_object.h"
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

class TextObject : public Component {
 public:
  TextObject() = default;
  TextObject(const TextObject&) = default;

  static constexpr float RadiansToDegrees = 57.295776f;
  static constexpr float doubleClickLimitToOpenKeyboard = 0.3f;  // seconds of real time
  static constexpr float kButtonBarFlipDuration = 0.25f;
  // What an empty text shows once the keyboard has closed.
  static constexpr const char* kPlaceholder = N_("..start typing..");
  // The placeholder as shown, in the user's language.
  static std::string placeholder() { return tr(kPlaceholder); }

  float ToolsetScaleDownValue = 1;
  Ref<Node> fontMotherBackgroundImage;
  TextUndoStackObject temporaryUndoStackObject;
  std::vector<Ref<Node>> ToolsetHandles;
  Ref<Node> ButtonsParent;
  FontSelectionMode fontMode = FontSelectionMode::Latin;
  std::string previousLatinFontName;
  Ref<Image> boldButtonImage, italicButtonImage, underlineButtonImage;
  Ref<Node> toolset;
  Ref<Node> textContainer;  // the box: this object's own node
  Ref<Label> textField;
  Ref<Node> raycastCatcher;
  Vec2 loadedSizeDelta;
  std::string loadedColor, loadedFont, loadedFontStyle, loadedText;
  std::array<float, 4> coloringPageBorder{};  // left, bottom, right, top
  float rotateResizeToolAngle = 0;
  bool usingRotateResizeTool = false;
  Vec2 clickDifference, resizeDifference;
  Vec2 temporarySize;
  // Fractions of the screen width and height until the text comes alive, then pixels.
  Vec2 minSize{0.12f, 0.04f}, maxSize{0.9f, 0.3f};
  Vec2 originalMinSize, originalMaxSize;
  Vec2 punchAmount{0.1f, 0.1f};
  float punchDuration = 0.5f;
  int punchVibrato = 8;
  float punchElasticity = 0.5f;
  bool clickedOnceToOpenKeyboard = false;
  double firstClickTimeToOpenKeyboard = 0;
  bool doneInitializing = false;
  Vec2 initialSize;
  Vec2 fingerAndTextContainerDifference;
  Vec3 previousContainerPosition;
  double timeWhenButtonBarAnimationBecomesExecutable = 0;

  // Builds a text object under `parent`, as its last child: box, text field, touch area,
  // toolset with its handle, delete and done buttons and the button bar.
  static TextObject* Create(World& world, Node* parent);

  bool IsDragable() const { return dragable_; }
  void IsDragable(bool on) { dragable_ = on; }
  bool UsingRotateResizeTool() const { return usingRotateResizeTool; }
  bool DoneInitializing() const { return doneInitializing; }
  bool LoadedFromSave() const { return loadedFromSave_; }
  FontSelectionMode FontMode() const { return fontMode; }
  bool IsNonLatin() const { return fontMode == FontSelectionMode::NonLatin; }
  Node* FontMotherBackgroundImage() const { return fontMotherBackgroundImage.get(); }
  Label* TextField() const;
  RectTransform* ToolsetRect() const;

  float ContainerRectPositionX() const { return node().position().x; }
  float ContainerRectPositionY() const { return node().position().y; }
  float ContainerRectRotationZ() const;  // 0 to 360
  float ContainerRectSizeDeltaX() const;
  float ContainerRectSizeDeltaY() const;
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
  float zoomScale() const;
  Vec3 zoomPosition() const;
  int SortingOrder() const { return node().siblingIndex(); }
  void SortingOrder(int index) { node().setSiblingIndex(index); }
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
  bool IsMouseWithinResizeBoundaries() const;
  Routine OnResize();
  void CheckAndSetResizeBoundaries();
  void ShouldButtonBarAnimationStart(float duration);
  bool IsOppositeButtonBarPositionInView();
  // Which edges of the screen the bar's detectors cross: {top, bottom}.
  std::array<bool, 2> CheckIfButtonBarIsOverBorder() const;
  void ButtonBarAnimationStarted(float duration, bool pTopCrossedBorder, bool pBottomCrossedBorder);

  void SetTextContainerPosition(Vec3 pPosition, bool pUsingFinger);
  void OnZoomContainerChanged();
  void UpdateColoringPageBorder();
  void SetToolsetSizeDeltaToTextContainerRectSizeDelta();
  void SetTextContainerRectSizeDeltaToRenderedValues();
  void SetRaycastCatcherSizeDeltaToRenderedValues();
  void SetBoxSize(Vec2 size);

  Routine CreateUndoStackObject();
  Routine CreateUndoStackObjectAndSetAsLastSibling(bool pInstantiating);
  bool KeepUndoStackObject();
  void ApplyUndoChange(const UndoStackObject& record);
  // The text as it stands now, as a snapshot holds it.
  TextUndoStackObject Snapshot() { return snapshotWith(node().localPosition()); }
  void DoDeselectAnimation();
  void StopDeselectAnimation();
  void SetTextContainerLocalPositionOnUndo(Vec3 pPreviousPosition);

  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  Routine InitializeTextObject();
  RectTransform& rect() const;
  TextUndoStackObject snapshotWith(Vec3 notedLocalPosition);
  std::array<Vec2, 4> borderDetectors() const;
  std::array<Vec2, 4> buttonBarBorderDetectors() const;
  Vec2 GetVectorFromTextToMouse() const;
  float screenW() const;
  float screenH() const;
  void stopZoomNotifications();

  bool dragable_ = false;
  bool loadedFromSave_ = false;
  bool snapshotTaken_ = false;
  bool alive_ = false;
  uint64_t zoomListener_ = 0;
};

}  // namespace cb
