// The app's own configuration: store identifier, title and the catalogue's tuning. The values
// are fixed when the class is first used; only the title may be replaced afterwards.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/input.h"
#include "shell/coloring_page_lists.h"

namespace cb {

// A build for a phone, where the promotions open the phone store.
#ifdef __ANDROID__
inline constexpr bool kPhoneBuild = true;
#else
inline constexpr bool kPhoneBuild = false;
#endif

class SettingsTheme {
 public:
  static constexpr std::string_view packageName = "com.kleurboek.coloringbook";
  static constexpr bool useComplexColorbar = true;
  static constexpr bool doShowZoomExplain = true;
  static constexpr bool doCollectAnalytics = true;
  // Below this screen height pages come from the 480 set and the catalogue is cut down.
  static constexpr int smallScreenHeight = 900;
  static constexpr int maxColoringPagesOnSmallScreenHeight = 59;
  static constexpr const auto& sortedColoringPages = kSortedColoringPages;
  static constexpr const auto& notSuitedForSmallScreensColoringPages =
      kNotSuitedForSmallScreensColoringPages;
  static constexpr bool useCategories = false;
  static constexpr int useCategoriesSteeredByRemoteSettingsAfterDay = 885;
  static constexpr int DaysNewNotifierVisible = 20;
  // Page -> category, in the order the categories appear. Empty in the shipped theme; a theme
  // (or a test) that fills the world's list before the screens are built gets the category
  // overview.
  static std::vector<std::pair<std::string, std::string>>& ColoringPagesInCategory();
  // Release batch -> days after the first start.
  static inline const std::map<int, int> DaysBeforeReleaseBatchOffColoringPages{};
  // Page -> release batch.
  static inline const std::map<std::string, int> ColoringPagesInBatch{};

  // Where the promotions send the user; "{id}" stands for an app's store identifier. A phone
  // opens the phone store's pages. The desktop rates and updates the app in the software
  // centre (its AppStream page) and shows the other apps on the project's homepage; a build
  // that names no homepage keeps the store's pages for them.
  static constexpr std::string_view kStoreDetailsUrl =
      "https://play.google.com/store/apps/details?id={id}";
  static constexpr std::string_view homepageUrl = CB_HOMEPAGE_URL;
  static constexpr std::string_view kSoftwareCentreUrl = "appstream://{id}";
  // "Rate us" and the update notice, the rating request, "More apps" and the companion-app
  // offer, and the puzzle app.
  static constexpr std::string_view appMarketUrl =
      kPhoneBuild ? kStoreDetailsUrl : kSoftwareCentreUrl;
  static constexpr std::string_view reviewUrl = appMarketUrl;
  static constexpr std::string_view otherAppUrl =
      kPhoneBuild || homepageUrl.empty() ? kStoreDetailsUrl : homepageUrl;
  static constexpr std::string_view puzzleAppUrl = otherAppUrl;

  // `pattern` for the app `package`.
  static std::string storeUrl(std::string_view pattern, std::string_view package);
  // The page of another app that a promotion shows; a link that names the app carries where
  // the user came from ("SpecificAppPopup", "OtherAppsPopup") and this app's identifier.
  static std::string OtherAppUrl(std::string_view package, std::string_view source);
  static std::string PuzzleAppUrl(std::string_view package) {
    return storeUrl(puzzleAppUrl, package);
  }

  static std::string PackageName() { return std::string(packageName); }
  static std::string AppMarketUrl() { return storeUrl(appMarketUrl, packageName); }
  static std::string ReviewUrl() { return storeUrl(reviewUrl, packageName); }
  // Share texts end with the store identifier.
  static std::string AppHttpUrl() { return std::string(packageName); }
  // The title in the device language, chosen on first use.
  static const std::string& AppName();
  static void setAppName(std::string name);
  static bool UseComplexColorbar() { return useComplexColorbar; }
  static bool DoShowZoomExplain() { return doShowZoomExplain; }
  static bool DoCollectAnalytics() { return doCollectAnalytics; }
  // Categories need a screen taller than a small one.
  static bool UseCategories();
  static bool UseCategories(int screenHeight, bool themeSwitch) {
    return screenHeight > smallScreenHeight && themeSwitch;
  }
};

}  // namespace cb
