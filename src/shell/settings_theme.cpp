#include "shell/settings_theme.h"

#include <optional>

#include "platform/core/world.h"
#include "platform/text/translate.h"

namespace cb {

namespace {

constexpr std::string_view kIdField = "{id}";

// The app's name of this world, chosen once.
struct AppNameSlot {
  // Empty means not chosen yet, which differs from a title deliberately set to empty text.
  std::optional<std::string> name;
};

std::optional<std::string>& appNameSlot() {
  return World::currentState<AppNameSlot>().name;
}

struct CategoryTable {
  std::vector<std::pair<std::string, std::string>> pages;
};

}  // namespace

std::string SettingsTheme::storeUrl(std::string_view pattern, std::string_view package) {
  std::string url(pattern);
  if (const size_t at = url.find(kIdField); at != std::string::npos)
    url.replace(at, kIdField.size(), package);
  return url;
}

std::string SettingsTheme::OtherAppUrl(std::string_view package, std::string_view source) {
  std::string url = storeUrl(otherAppUrl, package);
  if (otherAppUrl.find(kIdField) != std::string_view::npos)
    url += "&referrer=utm_source%3D" + std::string(source) + "_" + PackageName();
  return url;
}

std::vector<std::pair<std::string, std::string>>& SettingsTheme::ColoringPagesInCategory() {
  return World::currentState<CategoryTable>().pages;
}

const std::string& SettingsTheme::AppName() {
  std::optional<std::string>& name = appNameSlot();
  // The title in the user's language is the catalogue's.
  if (!name) name = std::string(tr("Coloring Book"));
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
