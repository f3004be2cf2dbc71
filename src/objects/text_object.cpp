#include "objects/text_object.h"

#include <algorithm>
#include <cmath>

#include "drawing/drawer_main.h"
#include "objects/object_toolset.h"
#include "objects/stamp_manager.h"
#include "objects/stamp_object.h"
#include "objects/text_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/tween.h"

namespace cb {

namespace {

// The toolset's look: the colouring screen's ink and accent.
constexpr Color kFrame = toolset_look::kAccent;
constexpr Color kButton{1, 1, 1, 1};
constexpr Color kInk{0.24f, 0.25f, 0.36f, 1};
constexpr Color kDelete{0.93f, 0.33f, 0.36f, 1};
constexpr Color kDone{0.3f, 0.7f, 0.42f, 1};

void logAction(const CanvasObjectLinks& links, const char* action) {
  if (TextManager* m = links.texts.get()) m->LogUsage("TextAction", "Action", action);
}

Node* child(World& world, const char* name, Node* parent) {
  return world.createNode(name, parent);
}

// A round button with a Material icon.
Button* iconButton(World& world, const char* name, Node* parent, const char* icon, Color fill,
                   Color ink) {
  Node* n = child(world, name, parent);
  auto* bg = n->addComponent<Image>();
  bg->setRounded(1000);
  bg->setColor(fill);
  auto* button = n->addComponent<Button>();
  Node* glyph = child(world, "icon", n);
  rectOf(*glyph).stretch();
  makeIcon(*glyph, icon, 30, ink);
  return button;
}

// The text itself, in the default face until a font is chosen.
void buildTextField(World& world, Node* box, TextObject* text) {
  Node* field = child(world, "textField", box);
  rectOf(*field).stretch();
  auto* label = field->addComponent<Label>();
  label->setFont("Comic Neue");
  label->setRichText(false);
  label->setWordWrap(false);
  label->setAlignment(TextAnchor::MiddleCenter);
  label->setFontSize(60);
  label->setAutoSizeRange(8, 400);
  label->setText(TextObject::placeholder());
  text->textField = label->ref<Label>();
}

// The touch area follows the rendered text; it is what the text raycast looks for.
void buildTouchArea(World& world, Node* box, TextObject* text) {
  Node* catcher = child(world, "raycastCatcher", box);
  catcher->setLayer(render_layer::TextArea);
  auto* area = catcher->addComponent<Image>();
  area->setColor(Color::clear());
  text->raycastCatcher = catcher->ref();
  auto* trigger = catcher->addComponent<EventTrigger>();
  trigger->pointerDown.add([text](PointerEvent& e) {
    const int touches = text->world().input().touchCount();
    // The touch's drag target: a quick eraser tap hides the text.
    if (DrawerMain* dm = text->links.parts.drawer.get(); dm != nullptr && touches < 2)
      dm->SetDragTarget(&text->node());
    text->OnClickTextObject(text->world().screenToCanvas(Vec3{e.position.x, e.position.y, 0}),
                            touches);
    TextManager* m = text->links.texts.get();
    const bool typing = m != nullptr && m->TextInEditMode() == text && m->inputKeyboard &&
                        m->inputKeyboard->active();
    text->ActivateEditMode();
    if (typing) m->MoveCaretTo(e.position);
  });
  trigger->pointerUp.add([text](PointerEvent&) { text->OnReleaseTextObject(); });
}

// The frame around the box while it is edited, kept at its size on the screen; the outline
// and the handle look as a stamp's do.
Node* buildToolsetFrame(World& world, Node* box, TextObject* text) {
  Node* frame = child(world, "toolset", box);
  rectOf(*frame);  // before its children, which anchor to it
  frame->setActive(false);
  text->toolset = frame->ref();
  Node* outline = MakeToolsetFrame(world, frame, 0);
  outline->setActive(true);
  EventTrigger* grip =
      MakeToolsetHandle(world, frame, "TextRotateResizeHandle", {{1, 0}}, 60, "open_in_full",
                        {toolset_look::kAccent, toolset_look::kFace});
  Node* handleNode = &grip->node();
  grip->pointerDown.add(
      [text, handleNode](PointerEvent&) { text->OnClickTextRotateResizeHandle(*handleNode); });
  grip->pointerUp.add([text](PointerEvent&) { text->OnReleaseTextRotateResizeHandle(); });
  text->ToolsetHandles.push_back(handleNode->ref());
  return frame;
}

// The button bar: above the box, or below it when the top would leave the screen. Delete and
// done stand at its ends.
void buildButtonBar(World& world, Node* frame, TextObject* text) {
  Node* bar = child(world, "ButtonsParent", frame);
  rectOf(*bar).set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 40}, {300, 60});
  auto* rim = bar->addComponent<Image>();
  rim->setRounded(1000);
  rim->setColor({kFrame.r, kFrame.g, kFrame.b, 0.45f});
  text->ButtonsParent = bar->ref();
  Node* row = child(world, "buttons", bar);
  rectOf(*row).stretch(3, 3, 3, 3);
  auto* face = row->addComponent<Image>();
  face->setRounded(1000);
  face->setColor(kButton);
  face->setRaycastTarget(false);
  Button* remove = iconButton(world, "TextDelete", row, "delete", Color::clear(), kDelete);
  remove->onClick.add([text] { text->DeleteActiveText(); });
  const auto styleButton = [&](const char* name, const char* icon, const char* style) {
    Button* b = iconButton(world, name, row, icon, Color::clear(), kInk);
    b->onClick.add([text, s = std::string(style)] { text->SetFontStyleFromButton(s); });
    return b->node().getComponent<Image>()->ref<Image>();
  };
  text->boldButtonImage = styleButton("TextBold", "format_bold", "Bold");
  text->italicButtonImage = styleButton("TextItalic", "format_italic", "Italic");
  text->underlineButtonImage = styleButton("TextUnderline", "format_underlined", "Underline");
  Button* colour = iconButton(world, "TextColor", row, "palette", Color::clear(), kInk);
  colour->onClick.add([text] { text->OnClickColorButtonInButtonsBar(); });
  Button* font = iconButton(world, "TextFont", row, "text_fields", Color::clear(), kInk);
  font->onClick.add([text] { text->OnClickFontButtonInButtonsBar(); });
  Button* keys = iconButton(world, "TextKeyboard", row, "keyboard", Color::clear(), kInk);
  keys->onClick.add([text] { text->OpenKeyboard(); });
  Button* done = iconButton(world, "TextDone", row, "check", kDone, Color::white());
  done->onClick.add([text] { text->DeactivateEditMode(); });
}

}  // namespace

TextObject* TextObject::Create(World& world, Node* parent) {
  Node* box = child(world, "TextObject", parent);
  box->setTag("TextObject");
  rectOf(*box).setSizeDelta({0, 0});
  auto* text = box->addComponent<TextObject>();
  text->textContainer = box->ref();
  buildTextField(world, box, text);
  buildTouchArea(world, box, text);
  Node* frame = buildToolsetFrame(world, box, text);
  buildButtonBar(world, frame, text);
  return text;
}

Label* TextObject::TextField() const {
  return textField.get();
}

RectTransform* TextObject::ToolsetRect() const {
  Node* t = toolset.get();
  return t != nullptr ? &rectOf(*t) : nullptr;
}

float TextObject::screenW() const {
  return static_cast<float>(world().drawingScreen().width);
}

float TextObject::screenH() const {
  return static_cast<float>(world().drawingScreen().height);
}

Vec2 TextObject::BoxSize() const {
  return rect().sizeDelta();
}

Color TextObject::TextColor() const {
  const Label* l = textField.get();
  return l != nullptr ? l->color() : Color::black();
}

void TextObject::TextColor(Color c) {
  if (Label* l = textField.get()) l->setColor(c);
}

std::string TextObject::Font() const {
  const Label* l = textField.get();
  return l != nullptr ? l->fontName() : std::string();
}

int TextObject::FontStyleValue() const {
  const Label* l = textField.get();
  return l != nullptr ? l->fontStyle() : 0;
}

std::string TextObject::ParsedText() const {
  const Label* l = textField.get();
  return l != nullptr ? l->parsedText() : std::string();
}

std::string TextObject::Text() const {
  const Label* l = textField.get();
  return l != nullptr ? l->text() : std::string();
}

void TextObject::Text(const std::string& text) {
  if (Label* l = textField.get()) l->setText(text);
}

Vec2 TextObject::RenderedValues() const {
  const Label* l = textField.get();
  if (l == nullptr) return {};
  // The edit mode's outline reaches past the letters; the box fits the letters alone, so a
  // text keeps its size in and out of edit mode, and when it is saved and re-created.
  const Vec2 r = l->renderedSize();
  // An empty text has no outline to take off. Otherwise, with an outline width of 4, a rendered
  // 208 x 58 is reported as 200 x 50.
  if (l->look() != FontLook::Outline || r.x <= 0) return r;
  const float pad = 2 * l->outlineWidth();
  return {std::max(0.0f, r.x - pad), std::max(0.0f, r.y - pad)};
}

bool TextObject::autoSizeText() const {
  const Label* l = textField.get();
  return l != nullptr && l->autoSize();
}

void TextObject::autoSizeText(bool on) {
  Label* l = textField.get();
  // Leaving early when nothing changes keeps a repeated switch-off from writing the font size
  // again.
  if (l == nullptr || l->autoSize() == on) return;
  // Switching the fitting off keeps the size it found.
  if (!on) {
    // The fitted size has to be read while fitting is still on, then written as the fixed size, so
    // the letters do not jump.
    const int fitted = l->effectiveFontSize();
    l->setAutoSize(false);
    l->setFontSize(fitted);
  } else {
    l->setAutoSize(true);
  }
}

// The counterpart of SetLoadedValues, which reads these values back except for the sorting order.
// The box size saved here becomes the box the letters are fitted into on loading.
TextSaveObject TextObject::ToSaveObject(int32_t sortingOrder) const {
  return {ContainerRectPositionX(),
          ContainerRectPositionY(),
          ContainerRectSizeDeltaX(),
          ContainerRectSizeDeltaY(),
          ContainerRectRotationZ(),
          TextColor(),
          Font(),
          FontStyle(),
          ParsedText(),
          IsNonLatin(),
          sortingOrder};
}

void TextObject::SetDefaultValues(Vec3 pPosition, Color pColor, Node* pFontMotherBackground) {
  TextColor(pColor);
  TextManager* m = links.texts.get();
  loadedFont = m != nullptr ? m->activeFont : std::string();
  loadedFromSave_ = false;
  if (pFontMotherBackground != nullptr) fontMotherBackgroundImage = pFontMotherBackground->ref();
  node().setLocalScale({1, 1, 1});
  node().setPosition(pPosition);
}

// Places the node at once but only stores size, colour, font, style and text, which
// InitializeTextObject applies. loadedFromSave_ is what makes that routine take the saved values
// instead of the defaults.
void TextObject::SetLoadedValues(const TextSaveObject& pText) {
  node().setLocalScale({1, 1, 1});
  node().setPosition({pText.posX, pText.posY, -2});
  node().setLocalRotation(pText.rotZ);
  loadedSizeDelta = {pText.width, pText.height};
  loadedColor = pText.color;
  loadedFont = pText.font;
  loadedFontStyle = pText.fontStyle;
  loadedText = pText.text;
  loadedFromSave_ = true;
  // Set directly and not through SetFontMode, so loading a text does not change the script that
  // the manager remembers for the next new one.
  fontMode = pText.isNonLatin ? FontSelectionMode::NonLatin : FontSelectionMode::Latin;
}

void TextObject::start() {
  startRoutine(InitializeTextObject());
}

// Turning and resizing come first, so the button bar is checked against the box as it stands in
// this frame.
void TextObject::update() {
  HandleRotatingAndResizing();
  ShouldButtonBarAnimationStart(kButtonBarFlipDuration);
}

Routine TextObject::InitializeTextObject() {
  if (alive_) co_return;
  alive_ = true;
  TextManager* m = links.texts.get();
  followZoom();
  // A new text is in the script of the faces the bar showed when it was made.
  if (!loadedFromSave_) {
    const Node* nonLatinFaces = m != nullptr ? m->FontPanelContentNonLatin() : nullptr;
    SetFontMode(nonLatinFaces == nullptr || !nonLatinFaces->activeSelf());
  }
  previousLatinFontName = m != nullptr && !m->latinFonts.empty() ? m->latinFonts.front() : "";
  const float w = screenW(), h = screenH();
  minSize = {minSize.x * w, minSize.y * h};
  maxSize = {maxSize.x * w, maxSize.y * h};
  originalMinSize = minSize;
  originalMaxSize = maxSize;
  initialSize = {0.4f * w, h};
  if (loadedFromSave_) {
    temporarySize = loadedSizeDelta;
  } else {
    const Vec2 first = initialSize / zoomScale();
    temporarySize = {std::clamp(first.x, minSize.x, maxSize.x),
                     std::clamp(first.y, minSize.y, maxSize.y)};
  }
  const std::string font = m != nullptr ? m->GetFont(loadedFont, IsNonLatin()) : loadedFont;
  if (loadedFromSave_) {
    if (m != nullptr)
      if (Node* bg = m->GetFontTemplateBackground(font)) fontMotherBackgroundImage = bg->ref();
    SetFontAsset(font, FontMaterial::Normal);
  } else {
    SetFontAsset(font, FontMaterial::Outline);
  }
  if (loadedFromSave_) {
    const auto color = ParseTextColor(loadedColor);
    if (!color)
      log("TextObject: the saved colour \"" + loadedColor + "\" is not four numbers; black");
    TextColor(color.value_or(Color::black()));
  } else if (DrawerMain* dm = links.parts.drawer.get()) {
    TextColor(dm->CurColor());
  }
  const int style = FontStyleFromString(loadedFontStyle);
  if (loadedFromSave_) {
    if (m != nullptr) m->SetFontStyle("None", this, style);
    Text(loadedText);
  }
  autoSizeText(true);
  SetBoxSize(temporarySize);
  co_await NextFrame();

  SetTextContainerRectSizeDeltaToRenderedValues();
  SetRaycastCatcherSizeDeltaToRenderedValues();
  temporarySize = BoxSize();
  OnZoomContainerChanged();
  co_await NextFrame();

  autoSizeText(false);
  doneInitializing = true;
  if (m != nullptr && m->TextInEditMode() == this) {
    ToggleToolset(true);
    ToggleFontButtonBackground(true);
    m->ToggleFontPanelContent();
  }
}

// The font goes first, because SetMaterial looks up the preset by the label's current font name.
void TextObject::SetFontAsset(const std::string& fontName, FontMaterial material) {
  if (Label* l = textField.get()) l->setFont(fontName);
  SetMaterial(material);
}

void TextObject::SetMaterial(FontMaterial material) {
  Label* l = textField.get();
  TextManager* m = links.texts.get();
  if (l == nullptr || m == nullptr) return;
  const FontLookPreset p = m->GetFontMaterial(l->fontName(), material);
  l->setLook(p.look);
  l->setOutlineColor(p.outlineColor);
  if (p.look == FontLook::Outline) l->setOutlineWidth(p.outlineWidth);
  // The outline reaches past the box by its width, so the letters fit the box in both looks.
  const float reach = p.look == FontLook::Outline ? l->outlineWidth() : 0.0f;
  rectOf(l->node()).stretch(-reach, -reach, -reach, -reach);
}

void TextObject::SetBoxSize(Vec2 size) {
  rect().setSizeDelta(size);
}

void TextObject::SetTextContainerRectSizeDeltaToRenderedValues() {
  SetBoxSize(RenderedValues());
}

// The touch area is centred on the box but sized by the letters, so it can be narrower than a box
// held at its minimum width.
void TextObject::SetRaycastCatcherSizeDeltaToRenderedValues() {
  if (Node* c = raycastCatcher.get())
    rectOf(*c).set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, RenderedValues());
}

// OnZoomContainerChanged scales the toolset by s / z, and the size here carries the inverse z / s,
// so the two cancel out. In the box's units the frame covers the box plus a tenth of the screen: a
// box 200 wide on a screen 1000 wide gets a frame of 300 at any zoom.
void TextObject::SetToolsetSizeDeltaToTextContainerRectSizeDelta() {
  RectTransform* t = ToolsetRect();
  if (t == nullptr) return;
  const float z = zoomScale(), s = ToolsetScaleDownValue;
  const Vec2 box = BoxSize();
  t->set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
         {z * (box.x / s + 0.1f * screenW() / s), z * (box.y / s + 0.1f * screenH() / s)});
}

// Scaling the toolset against the zoom keeps its handles and buttons the same size on the screen.
// The box is reset to temporarySize, so code that resizes the box must also update temporarySize,
// or the next zoom brings the old size back.
void TextObject::OnZoomContainerChanged() {
  UpdateColoringPageBorder();
  SetBoxSize(temporarySize);
  const float z = zoomScale(), s = ToolsetScaleDownValue;
  if (Node* t = toolset.get()) t->setLocalScale({s / z, s / z, 1});
  SetToolsetSizeDeltaToTextContainerRectSizeDelta();
}

// ---- edit mode ----

void TextObject::OnClickTextObject(Vec3 fingerPosition, int touchCount) {
  if (touchCount < 2) {
    dragable_ = true;
    fingerAndContainerDifference = (node().position() - fingerPosition).xy();
  } else {
    fingerAndContainerDifference = {0, 0};
  }
}

void TextObject::ActivateEditMode() {
  if (!pressSelects(DrawingModes::text, DrawingModes::stamp)) return;
  if (TextManager* m = links.texts.get()) m->ActivateTextEditMode(this, false);
  OnDoubleClickHandleKeyboard();
}

bool TextObject::selectOtherKindUnderPointer() {
  StampManager* stamps = links.stamps.get();
  if (stamps == nullptr || !stamps->IsStampUnderRaycast()) return false;
  if (StampObject* stamp = stamps->StampUnderRaycast()) stamp->ActivateEditMode();
  return true;
}

// Hiding works at any time. Showing waits until the sizes are known, and InitializeTextObject asks
// again when it is done.
void TextObject::ToggleToolset(bool pBool) {
  if (Node* t = toolset.get()) t->setActive(pBool && doneInitializing);
}

void TextObject::DeleteActiveText() {
  TextManager* m = links.texts.get();
  if (m != nullptr) {
    m->DeactivateTextEditMode(false);
    m->ShowSelectBar("fontbar");
  }
  if (DrawerMain* dm = links.parts.drawer.get())
    dm->addToUndoStack(UndoStackObject(&node(), UndoAction::RemoveText));
  node().setActive(false);
  logAction(links, "TextDeleted");
}

void TextObject::DeactivateEditMode() {
  if (TextManager* m = links.texts.get()) {
    m->DeactivateTextEditMode(true);
    m->ShowSelectBar("fontbar");
  }
  logAction(links, "Deactivated");
}

void TextObject::OnClickColorButtonInButtonsBar() {
  TextManager* m = links.texts.get();
  if (m == nullptr) return;
  m->ShowSelectBar("colorbar");
  if (IColorBars* bars = m->colorBars.get()) {
    bars->ActivateRainbowTool(false);
    bars->RebuildColorBar();
  }
}

void TextObject::OnClickFontButtonInButtonsBar() {
  ShowSelectBar("fontbar");
  ShowExtendBar(false);
}

void TextObject::ShowSelectBar(const std::string& pBar) {
  if (TextManager* m = links.texts.get()) m->ShowSelectBar(pBar);
}

void TextObject::ShowExtendBar(bool pBool) {
  if (TextManager* m = links.texts.get()) m->ShowExtendBar(pBool);
}

void TextObject::OpenKeyboard() {
  if (TextManager* m = links.texts.get()) m->OpenKeyBoard();
}

Node* TextObject::wobbleNode() const {
  Label* l = textField.get();
  return l != nullptr ? &l->node() : nullptr;
}

// ---- snapshots and undo ----

TextUndoStackObject TextObject::snapshotWith(Vec3 noted) {
  // The position comes from the caller, which noted it before waiting. Everything else is read
  // now.
  TextUndoStackObject s;
  s.prevPosition = noted;
  const RectTransform* t = ToolsetRect();
  // Without a toolset the scale counts as 1. KeepUndoStackObject uses the same fallback, so the
  // two compare as equal.
  s.containerScale = t != nullptr ? t->node().localScale() : Vec3{1, 1, 1};
  s.containerSize = BoxSize();
  s.prevRotationZ = node().localRotation();
  s.prevColor = TextColor();
  s.font = Font();
  s.fontStyle = FontStyleValue();
  s.text = ParsedText();
  s.isNonLatin = IsNonLatin() ? 1 : 0;
  s.chosenFontMotherBackgroundImage = fontMotherBackgroundImage;
  s.sortingOrder = SortingOrder();
  return s;
}

bool TextObject::ownPartsUnchanged(const UndoStackObject& s) const {
  return s.prevColor == TextColor() && s.font == Font() && s.fontStyle == FontStyleValue() &&
         s.text == ParsedText() && (s.isNonLatin == 1) == IsNonLatin();
}

void TextObject::SetTextContainerLocalPositionOnUndo(Vec3 pPreviousPosition) {
  node().setLocalPosition(pPreviousPosition);
}

void TextObject::applyOwnUndoChange(const UndoStackObject& r) {
  SetFontMode(r.isNonLatin != 1);
  UndoFontMotherBackground(r.chosenFontMotherBackgroundImage.get());
  TextColor(r.prevColor);
  TextManager* m = links.texts.get();
  SetFontAsset(m != nullptr ? m->GetFont(r.font, IsNonLatin()) : r.font, FontMaterial::Normal);
  UndoFontStyle("Previous", r.fontStyle);
  Text(r.text);
  startRoutine(OnUndoTextAdjustment());
}

// ---- moving ----

// ---- turning and resizing ----

void TextObject::OnClickTextRotateResizeHandle(Node& pFrame) {
  usingRotateResizeTool = true;
  autoSizeText(true);
  // The handle's place around the box, in the box's own frame.
  const auto corners = rectOf(pFrame).worldCorners();
  const Vec2 at = (corners[0] + corners[2]) * 0.5f;
  const Vec2 local = at - node().position().xy();
  const float turn = -node().localRotation() / RadiansToDegrees;
  const Vec2 unturned{local.x * std::cos(turn) - local.y * std::sin(turn),
                      local.x * std::sin(turn) + local.y * std::cos(turn)};
  rotateResizeToolAngle = std::atan2(unturned.y, unturned.x) * RadiansToDegrees;
  clickDifference = vectorToPointer();
  ShowExtendBar(false);
  logAction(links, "RotatedResized");
}

void TextObject::OnReleaseTextRotateResizeHandle() {
  usingRotateResizeTool = false;
  autoSizeText(false);
}

// The handle sits at a corner, so its distance from the centre is compared with half diagonals. At
// zoom 1 and a minimum of 60 x 80, whose diagonal is 100, a pointer nearer than 50 does not
// resize. The upper bound also allows for the frame's margin around the box.
bool TextObject::IsMouseWithinResizeBoundaries() const {
  const float z = zoomScale(), s = ToolsetScaleDownValue;
  const float r = resizeDifference.length();
  const float margin = Vec2{0.1f * screenW(), 0.1f * screenH()}.length();
  return r >= 0.5f * z * minSize.length() && r <= 0.5f * z * (maxSize.length() + 2 * s * margin);
}

void TextObject::HandleRotatingAndResizing() {
  if (!turnWithHandle(rotateResizeToolAngle)) return;
  startRoutine(OnResize());
  clickDifference = resizeDifference;
}

Routine TextObject::OnResize() {
  const float before = clickDifference.length();
  // A pointer exactly on the centre gives no length to divide by.
  if (before <= 0) co_return;
  // Both sides grow by the same ratio: a pointer going from 100 to 110 away gives 1.1, and a 200 x
  // 50 box becomes 220 x 55.
  const float k = resizeDifference.length() / before;
  const Vec2 box = BoxSize();
  temporarySize = {std::clamp(box.x * k, minSize.x, maxSize.x),
                   std::clamp(box.y * k, minSize.y, maxSize.y)};
  CheckAndSetResizeBoundaries();
  SetBoxSize(temporarySize);
  SetToolsetSizeDeltaToTextContainerRectSizeDelta();
  // The label needs a frame to refit its letters before the touch area can be measured from them.
  co_await NextFrame();
  SetRaycastCatcherSizeDeltaToRenderedValues();
}

// Keeps the box's proportions at the limits. When one side reaches its limit, the other side's
// limit becomes its present length: with a maximum of 900 x 600, a box of 900 x 225 sets the
// maximum height to 225. Once the side moves off the limit, the original value returns. Exact
// comparison works because clamp returns the limit itself, and the order matters because later
// lines read limits that earlier ones changed.
void TextObject::CheckAndSetResizeBoundaries() {
  const Vec2 t = temporarySize;
  if (t.x == maxSize.x) maxSize.y = t.y;
  if (t.x < maxSize.x) maxSize.y = originalMaxSize.y;
  if (t.y == maxSize.y) maxSize.x = t.x;
  if (t.y < maxSize.y) maxSize.x = originalMaxSize.x;
  if (t.x == minSize.x) minSize.y = t.y;
  if (t.x > minSize.x) minSize.y = originalMinSize.y;
  if (t.y == minSize.y) minSize.x = t.x;
  if (t.y > minSize.y) minSize.x = originalMinSize.x;
}

// ---- the button bar ----

std::array<Vec2, 4> TextObject::buttonBarBorderDetectors() const {
  Node* bar = ButtonsParent.get();
  if (bar == nullptr) return {};
  const auto c = rectOf(*bar).worldCorners();  // bottom-left, bottom-right, top-right, top-left
  // Reordered to top-left, top-right, bottom-right, bottom-left: the first two are the top edge
  // and the last two the bottom edge.
  return {c[3], c[2], c[1], c[0]};
}

std::array<bool, 2> TextObject::CheckIfButtonBarIsOverBorder() const {
  const float w = screenW(), h = screenH();
  const auto d = buttonBarBorderDetectors();
  // The lowest 30 percent of the screen counts as outside too. An edge is over the border only if
  // both its corners are: on a screen 1000 high, a bar within the width and reaching from 260 to
  // 320 has its bottom edge over and its top edge not.
  const auto out = [&](Vec2 p) { return p.y < 0.3f * h || p.y > h || p.x < 0 || p.x > w; };
  const bool top = out(d[0]) && out(d[1]);
  const int bottomOut = (out(d[2]) ? 1 : 0) + (out(d[3]) ? 1 : 0);
  return {top, bottomOut == 2};
}

namespace {

// The bar on the other side of the box: its offset mirrored and its anchors following.
void flipBar(RectTransform& bar) {
  const Vec2 p = bar.anchoredPosition();
  const Vec2 flipped{-p.x, -p.y};
  // An offset of 40 at the top becomes -40 at the bottom, and a second flip brings it back.
  const float y = flipped.y < 0 ? 0.0f : 1.0f;
  bar.setAnchors({0.5f, y}, {0.5f, y});
  bar.setAnchoredPosition(flipped);
}

}  // namespace

bool TextObject::IsOppositeButtonBarPositionInView() {
  Node* bar = ButtonsParent.get();
  if (bar == nullptr) return false;
  RectTransform& r = rectOf(*bar);
  const Vec2 aMin = r.anchorMin(), aMax = r.anchorMax(), p = r.anchoredPosition();
  // The real bar is flipped, measured and put back within the call, so nothing of the trial
  // remains. A bar with just one edge over the border still counts as in view.
  flipBar(r);
  const auto crossed = CheckIfButtonBarIsOverBorder();
  r.setAnchors(aMin, aMax);
  r.setAnchoredPosition(p);
  return !(crossed[0] && crossed[1]);
}

// Moves the bar to the other side of the box when it leaves the view. This happens only while the
// text is being dragged or resized and has moved, after the previous flip has had its time, and if
// the other side has room.
void TextObject::ShouldButtonBarAnimationStart(float duration) {
  if (!usingRotateResizeTool && !dragable_) return;
  if (node().position() == previousContainerPosition) return;
  if (world().time().realtimeSinceStartup < timeWhenButtonBarAnimationBecomesExecutable) return;
  const auto crossed = CheckIfButtonBarIsOverBorder();
  if (!crossed[0] && !crossed[1]) return;
  if (!IsOppositeButtonBarPositionInView()) return;
  ButtonBarAnimationStarted(duration, crossed[0], crossed[1]);
}

void TextObject::ButtonBarAnimationStarted(float duration, bool pTopCrossedBorder,
                                           bool pBottomCrossedBorder) {
  Node* bar = ButtonsParent.get();
  if (bar == nullptr) return;
  RectTransform& r = rectOf(*bar);
  // One border crossed says where the bar goes (0: the top); otherwise it goes to where its
  // anchors already hold it.
  const bool atTop = r.anchorMin().y == 1 && r.anchorMax().y == 1;
  const bool atBottom = r.anchorMin().y == 0 && r.anchorMax().y == 0;
  float target = 0;
  if (pTopCrossedBorder != pBottomCrossedBorder)
    target = pTopCrossedBorder ? 0.0f : 1.0f;
  else if (atTop || atBottom)
    target = atTop ? 0.0f : 1.0f;
  else
    return;
  const Vec2 p = r.anchoredPosition();
  r.setAnchoredPosition({-p.x, -p.y});
  tween::anchors(r, {0.5f, target}, {0.5f, target}, duration);
  timeWhenButtonBarAnimationBecomesExecutable = world().time().realtimeSinceStartup + duration;
}

// ---- typing, fonts and styles ----

void TextObject::OnDoubleClickHandleKeyboard() {
  const double now = world().time().realtimeSinceStartup;
  if (clickedOnceToOpenKeyboard && now - firstClickTimeToOpenKeyboard <=
                                       static_cast<double>(doubleClickLimitToOpenKeyboard) + 1e-9) {
    clickedOnceToOpenKeyboard = false;
    if (TextManager* m = links.texts.get()) m->OpenKeyBoard();
    return;
  }
  clickedOnceToOpenKeyboard = true;
  firstClickTimeToOpenKeyboard = now;
}

void TextObject::SetFontMode(bool pLatin) {
  fontMode = pLatin ? FontSelectionMode::Latin : FontSelectionMode::NonLatin;
  if (TextManager* m = links.texts.get()) m->lastTextFontMode = fontMode;
}

void TextObject::SetFontStyleFromButton(const std::string& pButtonName) {
  // A button press has no earlier style to restore and passes -1 in its place.
  startRoutine(SetFontStyleRoutine(pButtonName, -1));
}

void TextObject::UndoFontStyle(const std::string& pButtonName, int pPrevFontStyle) {
  startRoutine(SetFontStyleRoutine(pButtonName, pPrevFontStyle));
}

void TextObject::ApplyFontStyle(int style) {
  if (Label* l = textField.get()) l->setFontStyle(style);
  TextManager* m = links.texts.get();
  const Color off = m != nullptr ? m->styleButtonInactiveColor : Color::clear();
  const Color on = m != nullptr ? m->styleButtonActiveColor : Color::white();
  const auto show = [&](const Ref<Image>& button, bool active) {
    if (Image* i = button.get()) i->setColor(active ? on : off);
  };
  show(boldButtonImage, (style & 1) != 0);
  show(italicButtonImage, (style & 2) != 0);
  show(underlineButtonImage, (style & 4) != 0);
}

void TextObject::ToggleFontButtonBackground(bool pBool) {
  if (Node* bg = fontMotherBackgroundImage.get()) bg->setActive(pBool);
}

// The old highlight goes off before the new one comes on. With no new one, the old stays
// remembered but hidden.
void TextObject::SetNewFontButtonBackground(Node* image) {
  ToggleFontButtonBackground(false);
  if (image == nullptr) return;
  fontMotherBackgroundImage = image->ref();
  image->setActive(true);
}

void TextObject::UndoFontMotherBackground(Node* image) {
  ToggleFontButtonBackground(false);
  // Unlike SetNewFontButtonBackground, this forgets the old highlight when given none, and leaves
  // the restored one unlit until ToggleFontButtonBackground shows it.
  fontMotherBackgroundImage = image != nullptr ? image->ref() : Ref<Node>();
  if (image != nullptr) image->setActive(false);
}

void TextObject::SetFontOutlineWidth(float pWidth) {
  if (Label* l = textField.get()) l->setOutlineWidth(pWidth);
}

Routine TextObject::OnTypeText() {
  TextManager* m = links.texts.get();
  if (!ParsedText().empty() && m != nullptr) {
    const bool wasNonLatin = IsNonLatin();
    SetFontMode(m->IsFontSelectionAllowed());
    if (wasNonLatin && !IsNonLatin()) {
      co_await OnFontChangeTextAdjustment(previousLatinFontName);
      m->ToggleFontPanelContent();
      SetNewFontButtonBackground(m->GetFontTemplateBackground(previousLatinFontName));
    } else if (!wasNonLatin && IsNonLatin()) {
      previousLatinFontName = Font();
      ToggleFontButtonBackground(false);
      co_await OnFontChangeTextAdjustment(m->NonLatinFont());
      m->ToggleFontPanelContent();
    }
  }
  co_await NextFrame();
  const Vec2 r = RenderedValues();
  if (r.x > maxSize.x) {
    SetBoxSize({maxSize.x, BoxSize().y});
    autoSizeText(true);
    co_await NextFrame();
    SetTextContainerRectSizeDeltaToRenderedValues();
  } else if (r.x > minSize.x && r.x < maxSize.x) {
    autoSizeText(false);
    SetTextContainerRectSizeDeltaToRenderedValues();
  } else if (r.x < minSize.x) {
    autoSizeText(false);
    SetBoxSize({minSize.x, r.y > 0 ? r.y : minSize.y});
  }
  SetRaycastCatcherSizeDeltaToRenderedValues();
  SetToolsetSizeDeltaToTextContainerRectSizeDelta();
  temporarySize = BoxSize();
  CheckAndSetResizeBoundaries();
}

Routine TextObject::OnFontChangeTextAdjustment(std::string pFontAssetName) {
  autoSizeText(false);
  TextManager* m = links.texts.get();
  SetFontAsset(m != nullptr ? m->GetFont(pFontAssetName, IsNonLatin()) : pFontAssetName,
               FontMaterial::Outline);
  co_await NextFrame();
  SetTextContainerRectSizeDeltaToRenderedValues();
  SetRaycastCatcherSizeDeltaToRenderedValues();
  if (RenderedValues().x > maxSize.x) {
    autoSizeText(true);
    SetBoxSize({maxSize.x, BoxSize().y});
    co_await NextFrame();
    SetTextContainerRectSizeDeltaToRenderedValues();
    SetRaycastCatcherSizeDeltaToRenderedValues();
  } else if (RenderedValues().x < minSize.x) {
    SetBoxSize({minSize.x, BoxSize().y});
  }
  const float rh = RenderedValues().y;
  if (rh > maxSize.y || rh < minSize.y) {
    autoSizeText(true);
    SetBoxSize({BoxSize().x, rh > maxSize.y ? maxSize.y : minSize.y});
    co_await NextFrame();
    SetTextContainerRectSizeDeltaToRenderedValues();
    SetRaycastCatcherSizeDeltaToRenderedValues();
  }
  const Vec2 box = BoxSize();
  SetBoxSize({std::max(box.x, minSize.x), std::max(box.y, minSize.y)});
  SetToolsetSizeDeltaToTextContainerRectSizeDelta();
  temporarySize = BoxSize();
  CheckAndSetResizeBoundaries();
  autoSizeText(false);
}

Routine TextObject::SetFontStyleRoutine(std::string pButtonName, int pPrevFontStyle) {
  autoSizeText(false);
  if (TextManager* m = links.texts.get()) m->SetFontStyle(pButtonName, this, pPrevFontStyle);
  co_await NextFrame();
  const Vec2 r = RenderedValues();
  if (r.x > maxSize.x) {
    SetBoxSize(maxSize);
    autoSizeText(true);
    co_await NextFrame();
    SetTextContainerRectSizeDeltaToRenderedValues();
  } else if (r.x < minSize.x) {
    SetBoxSize({minSize.x, BoxSize().y});
    autoSizeText(true);
    co_await NextFrame();
    SetBoxSize({minSize.x, RenderedValues().y});
  } else if (r.x > minSize.x && r.x < maxSize.x) {
    autoSizeText(false);
    co_await NextFrame();
    SetBoxSize({RenderedValues().x, BoxSize().y});
  }
  SetRaycastCatcherSizeDeltaToRenderedValues();
  SetToolsetSizeDeltaToTextContainerRectSizeDelta();
  temporarySize = BoxSize();
  CheckAndSetResizeBoundaries();
}

Routine TextObject::OnUndoTextAdjustment() {
  // Noted on entry because the style routine started by the same undo may resize the box in the
  // meantime. The restored size is put back after the wait.
  const Vec2 noted = BoxSize();
  co_await NextFrame();
  // Auto sizing is borrowed to fit the letters to the restored box. If it was off before,
  // switching it off again keeps the size it found.
  const bool wasAuto = autoSizeText();
  autoSizeText(true);
  SetBoxSize(noted);
  co_await NextFrame();
  SetRaycastCatcherSizeDeltaToRenderedValues();
  SetToolsetSizeDeltaToTextContainerRectSizeDelta();
  temporarySize = BoxSize();
  autoSizeText(wasAuto);
}

}  // namespace cb
