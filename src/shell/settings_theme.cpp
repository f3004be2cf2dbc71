/*
 * Supplies the app's title, store link and category switch. The title is picked by device language
 * on first request and then kept in the world's state, where setAppName can replace it.
 */
#include "shell/settings_theme.h"

#include <optional>

#include "platform/core/world.h"

namespace cb {

namespace {

// The app's name of this world, chosen once.
struct AppNameSlot {
  // Empty means not chosen yet, which differs from a title deliberately set to empty text.
  std::optional<std::string> name;
};

std::optional<std::string>& appNameSlot() {
  return World::currentState<AppNameSlot>().name;
}

SystemLanguage deviceLanguage() {
  return World::exists() ? World::current().device().language : SystemLanguage::English;
}

}  // namespace

std::string SettingsTheme::appDetailsUrl(std::string_view package) {
  // The web form of the store page, so a desktop browser can open it too.
  return "https://play.google.com/store/apps/details?id=" + std::string(package);
}

// The returned view refers to a literal, so it stays valid for the whole run.
std::string_view SettingsTheme::appTitleFor(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Chinese:
      return "涂色书";
    case SystemLanguage::Dutch:
      return "Kleurboek";
    case SystemLanguage::French:
      return "Livre de coloriage";
    case SystemLanguage::German:
      return "Malbuch";
    case SystemLanguage::Italian:
      return "Libro da colorare";
    case SystemLanguage::Portuguese:
      return "Livro de colorir";
    case SystemLanguage::Russian:
      return "Раскраска";
    case SystemLanguage::Spanish:
      return "Libro para colorear";
    default:
      return "Coloring Book";
  }
}

// The reference leads to the stored title, so a later setAppName changes what it shows.
const std::string& SettingsTheme::AppName() {
  std::optional<std::string>& name = appNameSlot();
  if (!name) name = std::string(appTitleFor(deviceLanguage()));
  return *name;
}

// Called before the first AppName, this prevents the choice by device language altogether.
void SettingsTheme::setAppName(std::string name) {
  appNameSlot() = std::move(name);
}

// Without a world the height counts as 0, which fails the size test. The comparison is strict: 900
// is still small, 901 is enough if the theme's switch is on.
bool SettingsTheme::UseCategories() {
  const int height = World::exists() ? World::current().screen().height : 0;
  return UseCategories(height, useCategories);
}

}  // namespace cb
