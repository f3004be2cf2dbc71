// The catalogue switches (categories, scheduled release of pages), decided once per install and
// then kept, and two switches fixed on.
//
// The inputs come from layers above storage (theme, screen, remote settings) through sources
// they install; until then the theme's shipped values, the live screen and the remote
// settings' defaults are used.
#pragma once

#include <cstddef>
#include <functional>

namespace cb {

struct CatalogueSwitchInputs {
  int screenHeight = 0;
  int smallScreenHeight = 900;
  bool themeUseCategories = false;  // the theme's own category switch
  // Installs whose first-start day is at most this use the built-in switches.
  int useCategoriesSteeredByRemoteSettingsAfterDay = 885;
  size_t pagesInCategories = 0;  // entries of the page -> category table
  size_t pagesInBatches = 0;     // entries of the page -> release batch table
};

struct RemoteCatalogueSwitches {
  bool useCategories = true;
  bool useScheduledRelease = true;
};

class PersistiveSettings {
 public:
  static bool UseCategories();
  static bool UseScheduledRelease();
  static bool UseDesignButtonOnIndex() { return true; }
  static bool UseComplexColorBar() { return true; }

  // The same decisions with the inputs given (the first-start day is read from DayTool).
  static bool UseCategories(const CatalogueSwitchInputs& in, const RemoteCatalogueSwitches& remote);
  static bool UseScheduledRelease(const CatalogueSwitchInputs& in,
                                  const RemoteCatalogueSwitches& remote);

  // An empty function goes back to the built-in inputs.
  static void setInputsSource(std::function<CatalogueSwitchInputs()> source);
  static void setRemoteSource(std::function<RemoteCatalogueSwitches()> source);
  static CatalogueSwitchInputs inputs();
  static RemoteCatalogueSwitches remote();
};

}  // namespace cb
