// The user's language: one of nine, chosen from the device language when the object is
// created. It writes the texts that the code itself shows, puts the language's button
// pictures into the layout and supplies the promotion texts of the companion apps.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/node.h"
#include "platform/render/render.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace cb {

class SettingsLocale : public Component {
 public:
  static constexpr size_t kButtonSlots = 29;
  // The font the rating question switches to where the layout's face lacks the letters.
  static constexpr std::string_view kBuiltInFont = "Arial.ttf";

  SettingsLocale() : buttons(kButtonSlots) {}
  SettingsLocale(const SettingsLocale&) = default;

  // The live one, found on first use and kept.
  static SettingsLocale* instance();

  // The pictures of the language's sheet.
  std::vector<SpritePtr> localizedSprites;
  // Layout images whose picture is replaced by the sheet's picture of the same name; empty
  // slots are skipped.
  std::vector<Ref<Image>> buttons;
  Ref<Label> AskRateText;
  Ref<Label> AskRateTextIndex;
  Ref<Label> LoadingText;
  Ref<Label> LoadingTextBackground;
  Ref<Label> SavingText;
  Ref<Label> UpdateText;
  Ref<Label> AskFacebookText;
  Ref<Label> PuzzleTitleText;
  Ref<Label> PuzzleQuestionText;

  const std::vector<SpritePtr>& LocalizedSprites() const { return localizedSprites; }

  // Process-wide; read before any object exists, they follow the device language.
  static const std::string& PathToLocaleFile();
  static const std::string& LanguageCode();  // "en", "cn", "nl", "fr", "de", "it", "pt", "ru", "es"
  static const std::string& PushText1();
  static const std::string& PushTextNew();
  static const std::string& ShareMessage();
  static std::map<std::string, std::string>& OtherAppTitles();
  static std::string& firstPartOffPromoText();
  static std::string& lastPartOffPromoText();
  // The chosen language: one of the nine, English for every other one.
  static SystemLanguage language();

  // "  " means: keep the popup's own text.
  static std::string GetOtherAppPromoText(std::string_view packageName);

  // Writes the texts and the sheet's pictures into the elements that are wired now; the
  // layout calls it again when it wires them after creation.
  void fillElements();

  void awake() override;
  void start() override;
  void onCloned(const CloneMap& map) override;
};

}  // namespace cb
