/*
 * Checks the text form of a colour history, eight hex digits of red, green, blue and alpha per
 * colour with commas between, by encoding, decoding and doing both in turn.
 */
#include "colour/color_history_notation.h"

#include <gtest/gtest.h>

namespace cb {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kTeal{0, 128 / 255.0f, 128 / 255.0f, 1};
const Color kHalfBlue{0, 0, 1, 128 / 255.0f};

// For 0.5 the product is 127.5, which rounds up to 128, written 80; 1.5 and -1 are clamped to FF
// and 00.
TEST(ColorHistoryNotation, WritesBytesAsUpperCaseHexNewestFirstWithoutTrailingComma) {
  EXPECT_EQ(ColorHistoryNotation::Encode(kRed), "FF0000FF");
  EXPECT_EQ(ColorHistoryNotation::Encode({kTeal, kRed, kHalfBlue}), "008080FF,FF0000FF,0000FF80");
  // Bytes: clamped to 0..1, times 255, rounded.
  EXPECT_EQ(ColorHistoryNotation::Encode(Color{1.5f, -1, 0.5f, 1}), "FF0080FF");
  EXPECT_EQ(ColorHistoryNotation::Key("heart126_12_24_10_00_00"),
            "heart126_12_24_10_00_00-colorhystory");
}

// A bad entry is dropped without spoiling its neighbours: in the last case one is too short, one
// starts with a blank, one has letters that are not hex and one is too long.
TEST(ColorHistoryNotation, ReadsStoredValuesSkippingEmptyAndBadEntries) {
  struct Case {
    const char* stored;
    std::vector<Color> colors;
  };
  const Case cases[] = {
      {"008080FF,FF0000FF", {kTeal, kRed}},
      {"008080FF,,FF0000FF", {kTeal, kRed}},  // doubled comma
      {"008080FF,FF0000FF,", {kTeal, kRed}},  // trailing comma
      {",008080FF", {kTeal}},
      {"008080ff", {kTeal}},  // lower case reads too
      {"", {}},
      {",,", {}},
      {"FF0000, 008080FF,GG0000FF,FF0000FF00,FF0000FF", {kRed}},  // bad ones skipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const std::vector<Color> got = ColorHistoryNotation::Decode(c.stored);
    ASSERT_EQ(got.size(), c.colors.size());
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_EQ(got[i], c.colors[i]);
  }
  // What is written reads back to the same bytes.
  const std::vector<Color> back = ColorHistoryNotation::Decode("0000FF80,12AB34CD");
  EXPECT_EQ(ColorHistoryNotation::Encode(back), "0000FF80,12AB34CD");
}

}  // namespace
}  // namespace cb
