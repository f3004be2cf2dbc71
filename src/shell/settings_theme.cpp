#include "shell/settings_theme.h"

#include <optional>

#include "platform/core/world.h"
#include "platform/text/translate.h"

namespace cb {

namespace {

// The app's name of this world, chosen once.
struct AppNameSlot {
  std::optional<std::string> name;
};

std::optional<std::string>& appNameSlot() {
  return World::currentState<AppNameSlot>().name;
}

}  // namespace

std::string SettingsTheme::appDetailsUrl(std::string_view package) {
  // The web form of the store page, so a desktop browser can open it too.
  return "https://play.google.com/store/apps/details?id=" + std::string(package);
}

const std::string& SettingsTheme::AppName() {
  std::optional<std::string>& name = appNameSlot();
  // The title in the user's language is the catalogue's.
  if (!name) name = std::string(tr("Coloring Book"));
  return *name;
}

void SettingsTheme::setAppName(std::string name) {
  appNameSlot() = std::move(name);
}

bool SettingsTheme::UseCategories() {
  const int height = World::exists() ? World::current().screen().height : 0;
  return UseCategories(height, useCategories);
}

}  // namespace cb
