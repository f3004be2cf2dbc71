#include "objects/text_manager.h"

#include <algorithm>
#include <cmath>

#include "objects/object_toolset.h"
#include "objects/text_selection_button.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render.h"
#include "platform/ui/image.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace cb {

namespace {

// The edited text's outline: the toolset's purple, light enough to keep dark letters readable.
constexpr Color kOutline{0.78f, 0.74f, 0.98f, 1};

bool isZero(Vec3 p) {
  return p.x == 0 && p.y == 0 && p.z == 0;
}

}  // namespace

void TextManager::awake() {
  InitializeFontStyleCache();
  // IsFontSelectionAllowed() passes over these characters, so a text made only of digits, spaces
  // and such signs doesn't stand in the way of choosing a font.
  specialCharacters = {0x0020, 0x0021, 0x00A1, 0x0022, 0x0023, 0x0024, 0x20AC, 0x0025,
                       0x0026, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E,
                       0x002F, 0x003A, 0x003B, 0x003C, 0x003D, 0x2260, 0x003E, 0x003F,
                       0x00BF, 0x0040, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x007B,
                       0x007C, 0x007D, 0x007E, 0x0060, 0x0027, 0x2014, 0x02C7, 0x00B4,
                       0x00B0, 0x00A8, 0x02DD, 0x00B8, 0x02D9, 0x02C9, 0x0030, 0x0031,
                       0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039};
  // Names set beforehand are kept. The font list must be filled before the look lists below, which
  // take their length from it, and before activeFont, which falls back to its first entry.
  if (latinFonts.empty()) latinFonts = {"Comic Neue", "Quicksand", "Lobster Two", "DejaVu Sans"};
  if (nonLatinFont.empty()) nonLatinFont = "WenQuanYi Zen Hei";
  const FontLookPreset plain{FontLook::Normal, Color::white(), 0};
  const FontLookPreset outlined{FontLook::Outline, kOutline, 3};
  latinDefaultMaterials.assign(latinFonts.size(), plain);
  latinOutlineMaterials.assign(latinFonts.size(), outlined);
  nonLatinDefaultMaterial = plain;
  nonLatinOutlineMaterial = outlined;
  if (activeFont.empty()) activeFont = latinFonts.front();
}

// ---- creating ----

TextObject* TextManager::makeText() {
  TextObject* text = makeObject("TextManager: no object layer to place a text on");
  if (text == nullptr) return nullptr;
  // Handles and the button bar by the screen: larger on small screens, as on a phone.
  const Screen& screen = world().drawingScreen();
  const float h = static_cast<float>(screen.height);
  // The fraction follows the device's real size; the handles are sized on the drawing.
  const float f = ToolsetHandleFraction(world().screen());
  const float s = h > 900 ? 1.0f : std::clamp(h / 900, 0.5f, 1.0f);
  text->ToolsetScaleDownValue = s;
  const float unit = f * h / s;
  // Icons at half the size of what carries them.
  const auto iconSize = [](Node& n, float side) {
    if (Node* glyph = n.find("icon"))
      if (auto* l = glyph->getComponent<Label>()) l->setFontSize(static_cast<int>(side * 0.5f));
  };
  for (const Ref<Node>& handle : text->ToolsetHandles)
    if (Node* n = handle.get()) {
      rectOf(*n).setSizeDelta({unit, unit});
      iconSize(*n, unit);
    }
  if (Node* bar = text->ButtonsParent.get()) {
    Node* row = bar->children().empty() ? nullptr : bar->children().front();
    const size_t n = row != nullptr ? row->childCount() : 0;
    const float width = unit * static_cast<float>(n + 1) * 0.75f;
    RectTransform& r = rectOf(*bar);
    r.setSizeDelta({width, unit});
    r.setAnchoredPosition({0, unit * 0.66f});
    // A pill: ends as round as the bar is high.
    if (auto* rim = bar->getComponent<Image>()) rim->setRounded(unit / 2);
    if (row != nullptr)
      if (auto* face = row->getComponent<Image>()) face->setRounded(unit / 2 - 3);
    const float button = unit * 0.66f;
    for (size_t i = 0; row != nullptr && i < n; ++i) {
      const float x = (static_cast<float>(i) + 1) * width / static_cast<float>(n + 1);
      Node* b = row->children()[i];
      rectOf(*b).set({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {x, 0}, {button, button});
      iconSize(*b, button * 1.2f);
    }
  }
  return text;
}

Vec3 TextManager::FreeDefaultPlace(const TextObject& pNew) const {
  const Screen& screen = world().drawingScreen();
  const Vec3 place{static_cast<float>(screen.width / 2),
                   static_cast<float>(2 * (screen.height / 3)), 0};
  // Each text made by a tap would cover the one before: the next goes a line down and a little
  // to the right of any text there, and after a few steps the walk starts over, inside the page.
  const float line = 0.07f * static_cast<float>(screen.height);
  const Vec3 step{line / 2, -line, 0};
  constexpr int kSteps = 5;
  std::vector<Vec2> taken;
  if (Node* layer = textContainerParent.get())
    for (const TextObject* t : layer->getComponentsInChildren<TextObject>())
      if (t != &pNew) taken.push_back(t->node().position().xy());
  for (int k = 0; k < kSteps; ++k) {
    const Vec3 p = place + step * static_cast<float>(k);
    const bool free = std::none_of(taken.begin(), taken.end(), [&](Vec2 q) {
      return std::abs(q.x - p.x) < line / 4 && std::abs(q.y - p.y) < line / 2;
    });
    if (free) return p;
  }
  return place;
}

TextObject* TextManager::InstantiateText(Vec3 pPosition, Color pColor,
                                         Node* pFontMotherBackground) {
  TextObject* text = makeText();
  if (text == nullptr) return nullptr;
  // A text made under the finger follows it; one from a tap goes to the default place.
  const bool underFinger = !isZero(pPosition);
  if (!underFinger) pPosition = FreeDefaultPlace(*text);
  text->SetDefaultValues(pPosition, pColor, pFontMotherBackground);
  text->IsDragable(underFinger);
  canvas_objects::RecordUndoStep(links.parts,
                                 UndoStackObject(&text->node(), UndoAction::CreateText));
  ActivateTextEditMode(text, true);
  canOpenKeyboard = true;
  return text;
}

TextObject* TextManager::InstantiateText(const TextSaveObject& pText) {
  TextObject* text = makeText();
  if (text == nullptr) return nullptr;
  loadSaved(pText, "TextManager: the saved text \"" + pText.text + "\"",
            [text](const TextSaveObject& t) { text->SetLoadedValues(t); });
  return text;
}

// ---- edit mode ----

void TextManager::ActivateTextEditMode(TextObject* pText, bool pInstantiating) {
  if (!beginEditMode(pText)) return;
  PrepareFonts();
  textInEditMode = pText->ref<TextObject>();
  pText->SetMaterial(FontMaterial::Outline);
  pText->startRoutine(pText->CreateUndoStackObjectAndSetAsLastSibling(pInstantiating));
  pText->ToggleToolset(true);
  pText->ToggleFontButtonBackground(true);
  isTextInEditMode = true;
  ToggleFontPanelContent();
}

void TextManager::DeactivateTextEditMode(bool pTappedGreenButtonInToolset) {
  TextObject* text = textInEditMode.get();
  if (text == nullptr) {
    isTextInEditMode = false;
    return;
  }
  // The keyboard types into the text being edited only.
  if (inputKeyboard) {
    if (inputKeyboard->active()) inputKeyboard->finish();
    HandleKeyboardInput();
  }
  text->KeepUndoStackObject();
  text->SetMaterial(FontMaterial::Normal);
  text->DoDeselectAnimation();
  text->OnReleaseTextRotateResizeHandle();
  text->ToggleToolset(false);
  text->ToggleFontButtonBackground(false);
  lastTextFontMode = text->FontMode();
  if (!pTappedGreenButtonInToolset) LogUsage("TextAction", "Action", "DeactivatedEditMode");
  textInEditMode.reset();
  isTextInEditMode = false;
  ToggleFontPanelContent();
}

void TextManager::DeactivateEditModeIfClickedOnNonUIObject() {
  if (canvas_objects::PointerOverInterface(world())) return;
  DeactivateTextEditMode(false);
  ShowSelectBar("fontbar");
}

bool TextManager::IsTextDragable() const {
  const TextObject* text = textInEditMode.get();
  return isTextInEditMode && text != nullptr && text->IsDragable();
}

void TextManager::ToggleTextDragable(bool pBool) {
  if (TextObject* text = textInEditMode.get()) text->IsDragable(pBool);
}

bool TextManager::IsTextUnderRaycast() {
  std::optional<Ref<TextObject>> hit = objectUnderPointer(render_layer::TextArea);
  if (!hit) return false;
  textUnderRaycast = std::move(*hit);
  return true;
}

void TextManager::ShowSelectBar(const std::string& pBar) {
  if (IColorBars* bars = colorBars.get()) bars->ShowSelectBar(pBar);
}

void TextManager::ShowExtendBar(bool pBool) {
  if (IColorBars* bars = colorBars.get()) bars->SetExtendBarShown(pBool);
}

// ---- typing ----

void TextManager::OpenKeyBoard() {
  TextObject* text = textInEditMode.get();
  if (text == nullptr) return;
  // Already typing into it: the keyboard stays as it is.
  if (inputKeyboard && inputKeyboard->active()) return;
  // The placeholder is a hint, not something to type after.
  std::string start = text->ParsedText();
  if (start == TextObject::placeholder()) start.clear();
  inputKeyboard = OnScreenKeyboard::open(world(), start);
  // The text shows in its own box, where an input method's window then opens too.
  inputKeyboard->setShowsTextItself(true);
  inputKeyboard->setInputArea(rectOf(text->node()).screenBounds());
  keyboardSeen_ = start;
}

void TextManager::OpenKeyBoardAfterInstantiated() {
  if (!canOpenKeyboard) return;
  OpenKeyBoard();
  // Cleared whether or not a keyboard came up, so a later call can't open one for a text that was
  // not just made.
  canOpenKeyboard = false;
}

void TextManager::HandleKeyboardInput() {
  TextObject* text = textInEditMode.get();
  if (!inputKeyboard || text == nullptr) return;
  Label* field = text->TextField();
  if (inputKeyboard->active()) {
    // What is typed, with what an input method still composes at the caret.
    const std::string shown = inputKeyboard->shownText();
    if (shown != keyboardSeen_) {
      keyboardSeen_ = shown;
      text->Text(shown);
      text->startRoutine(text->OnTypeText());
    }
    inputKeyboard->setInputArea(rectOf(text->node()).screenBounds());
    if (field != nullptr) {
      // The placeholder shows until the first key, with the caret before it.
      const bool placeholder = text->ParsedText() == TextObject::placeholder() && shown.empty();
      field->setCaret(placeholder ? size_t{0} : inputKeyboard->shownCaret());
      if (inputKeyboard->composition().empty()) {
        field->setUnderlined(std::nullopt);
      } else {
        field->setUnderlined(inputKeyboard->compositionRange());
      }
    }
    return;
  }
  if (field != nullptr) {
    field->setCaret(std::nullopt);
    field->setUnderlined(std::nullopt);
  }
  if (inputKeyboard->done() && inputKeyboard->text() != text->ParsedText())
    text->Text(inputKeyboard->text());
  inputKeyboard.reset();
  if (ContainsOnlySpaceCharacter()) text->Text(TextObject::placeholder());
  text->startRoutine(text->OnTypeText());
}

void TextManager::MoveCaretTo(Vec2 screenPoint) {
  TextObject* text = textInEditMode.get();
  if (!inputKeyboard || !inputKeyboard->active() || text == nullptr) return;
  Label* field = text->TextField();
  // The caret stays put while an input method is composing, and also when nothing is typed, since
  // the field may then show the placeholder, whose positions don't exist in the keyboard's text.
  if (field == nullptr || !inputKeyboard->composition().empty() || keyboardSeen_.empty()) return;
  inputKeyboard->setCaret(field->caretIndexAt(rectOf(field->node()).screenToLocal(screenPoint)));
}

// True as well for an empty text and when no text is edited. Only the plain space counts: a line
// break or tab makes it false.
bool TextManager::ContainsOnlySpaceCharacter() const {
  const TextObject* text = textInEditMode.get();
  if (text == nullptr) return true;
  for (char c : text->ParsedText())
    if (c != ' ') return false;
  return true;
}

bool TextManager::IsSpecialCharacter(char32_t c) const {
  return std::find(specialCharacters.begin(), specialCharacters.end(), c) !=
         specialCharacters.end();
}

// One supported letter is enough. If the fonts hold "a" but not "日", then "日本 a" passes the first
// two letters as unsupported, skips the space and returns true at "a", while "日本" alone returns
// false.
bool TextManager::IsFontSelectionAllowed() const {
  const TextObject* text = textInEditMode.get();
  if (text == nullptr) return true;
  // A non-Latin text is asked about the Latin font it would return to: its own font holds
  // every script, so asking it would switch the text back to Latin at every key.
  const FontPtr current =
      Font::find(text->IsNonLatin() ? text->previousLatinFontName : text->Font());
  const FontPtr firstLatin = latinFonts.empty() ? nullptr : Font::find(latinFonts.front());
  bool unsupported = false;
  for (char32_t c : decodeUtf8(text->ParsedText())) {
    if (IsSpecialCharacter(c)) continue;
    if ((current && current->hasCharacter(c)) || (firstLatin && firstLatin->hasCharacter(c)))
      return true;
    unsupported = true;
  }
  return !unsupported;
}

// ---- fonts and styles ----

void TextManager::SetFont(const std::string& pFontAssetName) {
  if (TextObject* text = textInEditMode.get())
    text->startRoutine(text->OnFontChangeTextAdjustment(pFontAssetName));
}

// A style button's name leads through the cache from the current style to the next: "Italic" turns
// 1 into 3, and pressed again turns 3 back into 1. For a name not in the cache, pPrevFontStyle is
// applied, or the present style again if that is -1.
void TextManager::SetFontStyle(const std::string& pButtonName, TextObject* pTextObject,
                               int pPrevFontStyle) {
  if (pTextObject == nullptr) return;
  int style = pTextObject->FontStyleValue();
  const auto cached = fontStyleCache.find(pButtonName);
  if (cached != fontStyleCache.end()) {
    const auto next = cached->second.find(style);
    if (next != cached->second.end()) style = next->second;
  } else if (pPrevFontStyle != -1) {
    style = pPrevFontStyle;
  }
  pTextObject->ApplyFontStyle(style);
  LogUsage("TextFont", "FontChanged", pTextObject->Font());
}

// A name that isn't in the Latin list falls back to the first Latin font; the name itself comes
// back only when the list is empty.
std::string TextManager::GetFont(const std::string& pFontName, bool pNonLatin) const {
  if (pNonLatin) return nonLatinFont;
  for (const std::string& f : latinFonts)
    if (f == pFontName) return f;
  return latinFonts.empty() ? pFontName : latinFonts.front();
}

FontLookPreset TextManager::GetFontMaterial(const std::string& pFontAsset,
                                            FontMaterial pMaterial) const {
  const auto font = fontMaterials.find(pFontAsset);
  if (font != fontMaterials.end()) {
    const auto m = font->second.find(pMaterial);
    if (m != font->second.end()) return m->second;
  }
  // Before the presets are made, every font has the same two looks.
  return pMaterial == FontMaterial::Outline ? nonLatinOutlineMaterial : nonLatinDefaultMaterial;
}

// Without a button for the given font the first font button's background is returned. The result
// can be null, when there is no panel or no font button, or when the button has no background.
Node* TextManager::GetFontTemplateBackground(const std::string& pPreviousFontName) const {
  Node* content = fontPanelContentLatin.get();
  if (content == nullptr) return nullptr;
  Node* first = nullptr;
  for (Node* button : content->children()) {
    auto* select = button->getComponent<TextSelectionButton>();
    if (select == nullptr) continue;
    Node* bg = select->backgroundImage.get();
    if (first == nullptr) first = bg;
    if (select->FontName() == pPreviousFontName) return bg;
  }
  return first;
}

void TextManager::ToggleFontPanelContent() {
  const TextObject* text = textInEditMode.get();
  if (text != nullptr && !text->DoneInitializing()) return;
  // With no text chosen the bar offers the Latin faces a new text starts with.
  const bool nonLatin = text != nullptr && text->IsNonLatin();
  if (Node* n = fontPanelContentNonLatin.get()) n->setActive(nonLatin);
  if (Node* l = fontPanelContentLatin.get()) l->setActive(!nonLatin);
}

void TextManager::InitializeFontStyleCache() {
  fontStyleCache.clear();
  // Each button owns one bit of the style, and the exclusive or below flips just that bit. Style 5
  // is bold and underline: "Bold" leads from 5 to 4 and from 4 back to 5, with the underline kept.
  const std::pair<const char*, int> buttons[] = {{"Bold", 1}, {"Italic", 2}, {"Underline", 4}};
  for (const auto& [name, bit] : buttons)
    for (int v = 0; v < 8; ++v)
      fontStyleCache[name][v] = v ^ bit;
}

// The look lists are matched to the fonts by index. A font beyond the end of a list gets a
// standard look, so lists shorter than latinFonts do no harm here.
void TextManager::InitializeFontMaterialPresets() {
  for (size_t i = 0; i < latinFonts.size(); ++i) {
    const FontLookPreset plain =
        i < latinDefaultMaterials.size() ? latinDefaultMaterials[i] : FontLookPreset{};
    const FontLookPreset outlined =
        i < latinOutlineMaterials.size() ? latinOutlineMaterials[i] : nonLatinOutlineMaterial;
    fontMaterials[latinFonts[i]] = {{FontMaterial::Normal, plain},
                                    {FontMaterial::Outline, outlined}};
  }
  fontMaterials[nonLatinFont] = {{FontMaterial::Normal, nonLatinDefaultMaterial},
                                 {FontMaterial::Outline, nonLatinOutlineMaterial}};
}

void TextManager::InitializeFontMothers() {
  Node* content = fontPanelContentLatin.get();
  Node* tmpl = fontMotherTemplate.get();
  if (content == nullptr || tmpl == nullptr || latinFonts.empty()) return;
  const Vec2 size = rectOf(*tmpl).sizeDelta();
  const float n = static_cast<float>(latinFonts.size());
  constexpr float kSpacing = 8, kMargin = 12;
  // Four buttons of width 100 need 400, plus 2 * 12 for the margins and 3 * 8 for the gaps between
  // them: 448.
  rectOf(*content).setSizeDelta({size.x * n + 2 * kMargin + kSpacing * (n - 1), size.y});
  const auto dress = [&](Node* button, const std::string& font) {
    // The node takes the font's name, and the sample text shows that name in the font itself.
    button->setName(font);
    auto* select = button->getComponent<TextSelectionButton>();
    if (select == nullptr) return;
    if (Label* sample = select->textField.get()) {
      sample->setFont(font);
      sample->setText(font);
      const FontLookPreset look = GetFontMaterial(font, FontMaterial::Outline);
      sample->setLook(look.look);
      sample->setOutlineColor(look.outlineColor);
      sample->setOutlineWidth(look.outlineWidth);
    }
    if (Node* bg = select->backgroundImage.get()) bg->setActive(false);
  };
  // The content's first button takes the first font; copies of the template the others.
  Node* first = nullptr;
  for (Node* c : content->children())
    if (c->getComponent<TextSelectionButton>() != nullptr) {
      first = c;
      break;
    }
  if (first == nullptr) {
    first = world().instantiate(*tmpl, content);
    // Copies are switched on explicitly, so the template can stay hidden.
    first->setActive(true);
  }
  dress(first, latinFonts.front());
  for (size_t i = 1; i < latinFonts.size(); ++i) {
    Node* button = world().instantiate(*tmpl, content);
    button->setActive(true);
    dress(button, latinFonts[i]);
  }
}

void TextManager::PrepareFonts() {
  if (fontsPrepared_) return;
  // A second run would add the font buttons again, so the flag is raised before the work and stays
  // up even if the panel or template is missing. Fonts added to latinFonts later get no button or
  // preset.
  fontsPrepared_ = true;
  // Presets come first, because the button samples read their outline look through
  // GetFontMaterial().
  InitializeFontMaterialPresets();
  InitializeFontMothers();
}

}  // namespace cb
