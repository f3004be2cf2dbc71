// The app's five screens and their names. It sits this low so that every layer that hears of a
// screen change (storage saving on leaving the canvas, the screen flow itself) shares one list.
#pragma once

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>

namespace cb {

// The names are parsed from the buttons' strings, and the numbers are what the screen flow
// announces: both are part of the interface.
enum class ScreenType : int32_t {
  index = 0,
  canvas = 1,
  selectcoloringpage = 2,
  selectsaveddrawingpage = 3,
  MandalCreator = 4,
};

inline constexpr std::array<ScreenType, 5> kScreenTypes = {
    ScreenType::index, ScreenType::canvas, ScreenType::selectcoloringpage,
    ScreenType::selectsaveddrawingpage, ScreenType::MandalCreator};

constexpr std::string_view screenTypeName(ScreenType s) {
  switch (s) {
    case ScreenType::index:
      return "index";
    case ScreenType::canvas:
      return "canvas";
    case ScreenType::selectcoloringpage:
      return "selectcoloringpage";
    case ScreenType::selectsaveddrawingpage:
      return "selectsaveddrawingpage";
    case ScreenType::MandalCreator:
      return "MandalCreator";
  }
  return "index";
}

// A screen by its name, ignoring case; nothing for any other text.
inline std::optional<ScreenType> parseScreenType(std::string_view name) {
  for (const ScreenType s : kScreenTypes) {
    const std::string_view n = screenTypeName(s);
    if (n.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < n.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(n[i])) ==
             std::tolower(static_cast<unsigned char>(name[i]));
    if (same) return s;
  }
  return std::nullopt;
}

}  // namespace cb
