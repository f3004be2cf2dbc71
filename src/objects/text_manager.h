// The texts on the canvas: creates them, owns the edit mode (at most one text), the fonts with
// their two looks, the style rules and the keyboard that types into the text being edited.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/i_color_bars.h"
#include "objects/canvas_object_manager.h"
#include "objects/text_object.h"
#include "objects/text_save_object.h"
#include "platform/core/interface_ref.h"
#include "platform/core/signal.h"
#include "platform/text/fonts.h"

namespace cb {

class OnScreenKeyboard;

// How a font looks in one material: plain, or outlined to mark the text being edited.
struct FontLookPreset {
  FontLook look = FontLook::Normal;
  Color outlineColor = Color::white();
  float outlineWidth = 0;
};

class TextManager : public CanvasObjectManager<TextManager, TextObject> {
 public:
  TextManager() = default;
  TextManager(const TextManager&) = default;

  FontSelectionMode lastTextFontMode = FontSelectionMode::Latin;
  std::shared_ptr<OnScreenKeyboard> inputKeyboard;
  // The layer that stamps and texts share.
  Ref<Node> textContainerParent;
  std::string activeFont;
  Ref<TextObject> textInEditMode;
  bool isTextInEditMode = false;
  Ref<TextObject> textUnderRaycast;
  bool canOpenKeyboard = false;
  // The colour bar, the stamp and font bars, and the extend bar.
  InterfaceRef<IColorBars> colorBars;

  std::map<std::string, std::map<int, int>> fontStyleCache;
  // Characters that do not decide whether a text is Latin.
  std::vector<char32_t> specialCharacters;
  // The font bar: the template of a button (first child its highlight, second its sample
  // text), the panel and its two contents.
  Ref<Node> fontMotherTemplate;
  Ref<Node> fontPanel;
  Ref<Node> fontPanelContentLatin, fontPanelContentNonLatin;
  std::vector<std::string> latinFonts;
  std::vector<FontLookPreset> latinDefaultMaterials, latinOutlineMaterials;
  std::map<std::string, std::map<FontMaterial, FontLookPreset>> fontMaterials;
  std::string nonLatinFont;
  FontLookPreset nonLatinDefaultMaterial, nonLatinOutlineMaterial;
  // The style buttons' two colours (inactive, active).
  Color styleButtonInactiveColor = Color::white(), styleButtonActiveColor = Color::white();
  // Usage events: kind, key and value ("TextAction", "Action", "Deactivated").
  Signal<const std::string&, const std::string&, const std::string&> OnUsageEvent;
  void LogUsage(const std::string& kind, const std::string& key, const std::string& value) {
    OnUsageEvent(kind, key, value);
  }

  FontSelectionMode LastTextFontMode() const { return lastTextFontMode; }
  bool IsLastTextNonLatin() const { return lastTextFontMode == FontSelectionMode::NonLatin; }
  Node* TextContainerParent() const { return textContainerParent.get(); }
  TextObject* TextInEditMode() const { return textInEditMode.get(); }
  bool IsTextInEditMode() const { return isTextInEditMode && textInEditMode.get() != nullptr; }
  TextObject* TextUnderRaycast() const { return textUnderRaycast.get(); }
  bool IsTextDragable() const;
  const std::vector<std::string>& LatinFonts() const { return latinFonts; }
  const std::string& NonLatinFont() const { return nonLatinFont; }
  Node* FontPanelContentLatin() const { return fontPanelContentLatin.get(); }
  Node* FontPanelContentNonLatin() const { return fontPanelContentNonLatin.get(); }

  // A new text at the position or, at (0, 0, 0), at the default place; recorded for undo,
  // in edit mode, and the keyboard may open for it once.
  TextObject* InstantiateText(Vec3 pPosition, Color pColor, Node* pFontMotherBackground);
  // A saved text, without undo step or edit mode.
  TextObject* InstantiateText(const TextSaveObject& pText);
  // The default place, or the first step from it that no text other than pNew covers.
  Vec3 FreeDefaultPlace(const TextObject& pNew) const;
  void ActivateTextEditMode(TextObject* pText, bool pInstantiating);
  void DeactivateTextEditMode(bool pTappedGreenButtonInToolset);
  void ToggleTextDragable(bool pBool);
  // Whether a text's touch area lies under the pointer; that text becomes textUnderRaycast.
  bool IsTextUnderRaycast();
  void ShowSelectBar(const std::string& pBar);
  void ShowExtendBar(bool pBool);

  // Typing.
  void OpenKeyBoard();
  void OpenKeyBoardAfterInstantiated();
  void HandleKeyboardInput();
  // A tap on the text being typed puts the caret there.
  void MoveCaretTo(Vec2 screenPoint);
  bool ContainsOnlySpaceCharacter() const;
  bool IsFontSelectionAllowed() const;
  bool IsSpecialCharacter(char32_t c) const;

  // Fonts and styles.
  void SetFont(const std::string& pFontAssetName);
  void SetFontStyle(const std::string& pButtonName, TextObject* pTextObject, int pPrevFontStyle);
  // The non-Latin font when pNonLatin, else the Latin font of that name, else the first one.
  std::string GetFont(const std::string& pFontName, bool pNonLatin) const;
  FontLookPreset GetFontMaterial(const std::string& pFontAsset, FontMaterial pMaterial) const;
  // The highlight of the Latin font button showing that font; the first button's otherwise.
  Node* GetFontTemplateBackground(const std::string& pPreviousFontName) const;
  void ToggleFontPanelContent();
  void InitializeFontStyleCache();
  void InitializeFontMaterialPresets();
  void InitializeFontMothers();
  // The material presets and the font buttons, once, before the first text is edited.
  void PrepareFonts();

  void DeactivateEditMode(bool tappedGreenButton) override {
    DeactivateTextEditMode(tappedGreenButton);
  }
  // Leaving edit mode by a tap beside the text also brings the font bar back.
  void DeactivateEditModeIfClickedOnNonUIObject() override;
  bool IsDragable() const override { return IsTextDragable(); }
  void ToggleDragable(bool on) override { ToggleTextDragable(on); }

  void awake() override;
  void update() override { HandleKeyboardInput(); }

 protected:
  Node* objectLayer() const override { return textContainerParent.get(); }
  TextObject* objectInEditMode() const override { return textInEditMode.get(); }

 private:
  TextObject* makeText();
  bool fontsPrepared_ = false;
  // The keyboard's text when it opened, or as last copied into the text.
  std::string keyboardSeen_;
};

}  // namespace cb
