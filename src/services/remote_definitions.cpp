/*
 * Supplies the beta preset and the table that links each remote key to the struct member it fills.
 * RemoteSettings walks the table to copy the service's values by key, and lays the preset over its
 * live record at the end of each fetch.
 */
#include "services/remote_definitions.h"

#include "platform/core/log.h"
#include "storage/app_settings.h"

namespace cb {

RemoteDefinitions RemoteDefinitions::betaValues() {
  // Starts from the built-in defaults, and SetBetaTestValues assigns the whole record. A field not
  // set here therefore returns to its default in a beta build: a fetched
  // seconds_between_interstitials of 45 becomes 30 again.
  RemoteDefinitions beta;
  beta.start_delay = 1;
  beta.start_freq = 1;
  beta.min_seconds_before_first_promoscreen = 10;
  beta.min_seconds_between_promoscreens = 30;
  beta.seconds_before_first_video_ad = 10;
  beta.interstitial_mode = "both";
  beta.popup_at_back_to_index = "Review,SpecificApp";
  return beta;
}

void RemoteDefinitions::SetBetaTestValues() {
  if (!AppSettings::IsRunningAsBeta()) return;
  logWarning("REMOTEDEF: SET BETA VALUES!");
  *this = betaValues();
}

const std::array<RemoteDefinitions::Field, 20>& RemoteDefinitions::fields() {
  using R = RemoteDefinitions;
  // The size is fixed here and in the header, so a new field needs its entry and both numbers
  // raised. Too few entries still compile and leave an empty key with a null member pointer.
  static const std::array<Field, 20> all = {{
      {"start_delay", &R::start_delay},
      {"start_freq", &R::start_freq},
      {"min_seconds_before_first_promoscreen", &R::min_seconds_before_first_promoscreen},
      {"min_seconds_between_promoscreens", &R::min_seconds_between_promoscreens},
      {"min_memory_for_review", &R::min_memory_for_review},
      {"seconds_before_first_video_ad", &R::seconds_before_first_video_ad},
      {"seconds_between_interstitials", &R::seconds_between_interstitials},
      {"interstitial_mode", &R::interstitial_mode},
      {"analytics_services", &R::analytics_services},
      {"analytics_mode", &R::analytics_mode},
      {"popup_at_start", &R::popup_at_start},
      {"popup_at_back_to_index", &R::popup_at_back_to_index},
      {"popup_at_app_close", &R::popup_at_app_close},
      {"popup_at_interstitial_close", &R::popup_at_interstitial_close},
      {"popup_at_back_from_opened_ad", &R::popup_at_back_from_opened_ad},
      {"specific_app_packagename", &R::specific_app_packagename},
      {"puzzle_package_name", &R::puzzle_package_name},
      {"save_as_raw", &R::save_as_raw},
      {"use_categories", &R::use_categories},
      {"use_scheduled_release_of_pages", &R::use_scheduled_release_of_pages},
  }};
  return all;
}

}  // namespace cb
