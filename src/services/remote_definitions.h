// The tunable values that the remote-configuration service may replace. Field names are the
// remote keys, letter for letter; a field's type decides how its remote value is read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "services/companion_apps.h"

namespace cb {

struct RemoteDefinitions {
  int64_t start_delay = 2;
  int64_t start_freq = 2;
  int64_t min_seconds_before_first_promoscreen = 240;
  int64_t min_seconds_between_promoscreens = 180;
  int64_t min_memory_for_review = 1000;
  int64_t seconds_before_first_video_ad = 90;
  int64_t seconds_between_interstitials = 30;
  std::string interstitial_mode = "before";
  std::string analytics_services = "log,jsonl";
  std::string analytics_mode = "max";
  std::string popup_at_start = "none";
  std::string popup_at_back_to_index = "Review";
  std::string popup_at_app_close = "SpecificApp";
  std::string popup_at_interstitial_close = "OtherApps";
  std::string popup_at_back_from_opened_ad = "SpecificApp";
  std::string specific_app_packagename = std::string(kSpecificAppPackageName);
  std::string puzzle_package_name = std::string(kPuzzleAppPackageName);
  bool save_as_raw = true;
  bool use_categories = true;
  bool use_scheduled_release_of_pages = true;

  // The values a test build runs with, whatever the server sent.
  static RemoteDefinitions betaValues();
  // In a test build: logs "REMOTEDEF: SET BETA VALUES!" and lays the beta values over this.
  void SetBetaTestValues();

  bool operator==(const RemoteDefinitions&) const = default;

  // Every field by its remote key, in declaration order.
  using Member = std::variant<int64_t RemoteDefinitions::*, std::string RemoteDefinitions::*,
                              bool RemoteDefinitions::*, double RemoteDefinitions::*>;
  struct Field {
    std::string_view key;
    Member member;
  };
  static const std::array<Field, 20>& fields();
};

}  // namespace cb
