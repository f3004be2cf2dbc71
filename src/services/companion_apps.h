// Store identifiers of the companion apps that the remote-setting defaults name. Each has an
// icon of the same name in the picture sheet "OtherAppIcons/iconsheet".
#pragma once

#include <array>
#include <string_view>

namespace cb {

// Default of `specific_app_packagename`: the app the companion-app popup offers.
inline constexpr std::string_view kSpecificAppPackageName = "com.kleurboek.mandalas";
// Default of `puzzle_package_name`.
inline constexpr std::string_view kPuzzleAppPackageName = "com.kleurboek.jigsawpuzzle";
// The word that marks a store identifier as the puzzle app's.
inline constexpr std::string_view kPuzzleAppIdentifyingWord = "puzzle";

inline constexpr std::array<std::string_view, 2> kCompanionAppPackageNames = {
    kSpecificAppPackageName, kPuzzleAppPackageName};

}  // namespace cb
