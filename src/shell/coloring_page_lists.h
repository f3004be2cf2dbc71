// The shipped colouring pages by name. The theme settings read the two lists; the resource
// generator draws exactly kAllColoringPages, so the names cannot drift apart.
#pragma once

#include <array>
#include <string_view>

namespace cb {

// Featured order of the catalogue.
inline constexpr std::array<std::string_view, 39> kSortedColoringPages = {
    "heart1",   "heart2",   "heart3",   "butterfly", "mandala1", "fish",     "flower1", "owl",
    "house",    "mandala2", "car",      "rocket",    "flower2",  "pattern1", "cat",     "turtle",
    "mandala3", "heart4",   "snail",    "tree",      "flower3",  "mandala4", "sun",     "boat",
    "pattern2", "balloon",  "icecream", "mandala5",  "flower4",  "cupcake",  "snowman", "pattern3",
    "mandala6", "heart5",   "flower5",  "mandala7",  "pattern4", "flower6",  "mandala8"};

// The most detailed pages, left out on small screens.
inline constexpr std::array<std::string_view, 19> kNotSuitedForSmallScreensColoringPages = {
    "mandala1", "mandala2", "mandala3",  "mandala4",  "mandala5",  "mandala6", "mandala7",
    "mandala8", "mandala9", "mandala10", "mandala11", "mandala12", "pattern1", "pattern2",
    "pattern3", "pattern4", "pattern5",  "pattern6",  "flower2"};

// Every page under "ColoringPages/": the featured ones, then the rest in index order.
inline constexpr std::array<std::string_view, 46> kAllColoringPages = {
    "heart1",    "heart2",   "heart3",   "butterfly", "mandala1", "fish",      "flower1",
    "owl",       "house",    "mandala2", "car",       "rocket",   "flower2",   "pattern1",
    "cat",       "turtle",   "mandala3", "heart4",    "snail",    "tree",      "flower3",
    "mandala4",  "sun",      "boat",     "pattern2",  "balloon",  "icecream",  "mandala5",
    "flower4",   "cupcake",  "snowman",  "pattern3",  "mandala6", "heart5",    "flower5",
    "mandala7",  "pattern4", "flower6",  "mandala8",  "mandala9", "mandala10", "mandala11",
    "mandala12", "pattern5", "pattern6", "castle"};

// Retired pages, still found under "DeprecatedColoringPages/" for old saved drawings.
inline constexpr std::array<std::string_view, 2> kDeprecatedColoringPages = {"star_old",
                                                                             "flower_old"};

}  // namespace cb
