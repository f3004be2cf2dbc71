// Stamp names that lead the stamp bar, in order. The resource generator draws each of them.
#pragma once

#include <array>
#include <string_view>

namespace cb {

inline constexpr std::array<std::string_view, 19> kSortedStamps = {
    "General stamps_hearts_1",   "General stamps_hearts_2",  "General stamps_hearts_4",
    "General stamps_flowers_1",  "General stamps_flowers_2", "General stamps_flowers_4",
    "General stamps_flowers_5",  "General stamps_flowers_6", "General stamps_flowers_7",
    "General stamps_flowers_8",  "General stamps_flowers_9", "General stamps_flowers_10",
    "General stamps_flowers_12", "General stamps_smileys_1", "General stamps_smileys_2",
    "General stamps_smileys_3",  "General stamps_smileys_5", "General stamps_smileys_8",
    "General stamps_smileys_10"};

}  // namespace cb
