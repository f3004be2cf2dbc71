#include "platform/text/bidi.h"

#include <gtest/gtest.h>

#include <ostream>

namespace cb {

// Shown in a failure as text, direction and script.
void PrintTo(const VisualRun& r, std::ostream* os) {
  *os << '"' << r.text << "\" " << (r.rtl ? "rtl " : "ltr ") << (r.script ? r.script : "-");
}

namespace test {
namespace {

TEST(Bidi, RunsOfALineComeInVisualOrder) {
  constexpr const char* He = "Hebr";
  constexpr const char* Ar = "Arab";
  struct Case {
    const char* line;
    std::vector<VisualRun> runs;  // left to right on screen
  };
  const Case cases[] = {
      {"", {}},
      {"Hello, world 42!", {{"Hello, world 42!", false, nullptr}}},
      // A Hebrew paragraph: the Latin word stands at its left, the space keeps to the Hebrew.
      {"שלום world", {{"world", false, nullptr}, {"שלום ", true, He}}},
      // A Latin paragraph keeps its order around a Hebrew stretch; the "!" after it is the
      // paragraph's.
      {"Hello שלום עולם!",
       {{"Hello ", false, nullptr}, {"שלום עולם", true, He}, {"!", false, nullptr}}},
      // Numbers inside right-to-left text read left to right, separators and signs with them.
      {"שלום 123 עולם", {{" עולם", true, He}, {"123", false, nullptr}, {"שלום ", true, He}}},
      {"מחיר 12.50% היום", {{" היום", true, He}, {"12.50%", false, nullptr}, {"מחיר ", true, He}}},
      {"123 שלום", {{" שלום", true, He}, {"123", false, nullptr}}},
      {"abc שלום 42", {{"abc ", false, nullptr}, {"42", false, nullptr}, {"שלום ", true, He}}},
      // A number after Latin text in a Latin paragraph is just part of it.
      {"123 abc", {{"123 abc", false, nullptr}}},
      {"مرحبا بالعالم", {{"مرحبا بالعالم", true, Ar}}},
      // Two right-to-left scripts: two runs, each shaped in its own script.
      {"שלום مرحبا", {{"مرحبا", true, Ar}, {"שלום ", true, He}}},
      // Points and marks stay with their letters.
      {"שָׁלוֹם", {{"שָׁלוֹם", true, He}}},
      // Chinese and Cyrillic are left to right.
      {"中文 Русский", {{"中文 Русский", false, nullptr}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(visualRuns(c.line), c.runs) << c.line;
}

TEST(Bidi, ParagraphDirectionAndLevels) {
  // The first strong character decides; digits and punctuation are not strong.
  const BidiParagraph he = resolveBidi({U'1', U' ', U'ש', U'a'});
  EXPECT_TRUE(he.rtl);
  EXPECT_EQ(he.levels, (std::vector<uint8_t>{2, 1, 1, 2}));
  const BidiParagraph none = resolveBidi({U'1', U'?'});
  EXPECT_FALSE(none.rtl);
  EXPECT_EQ(none.levels, (std::vector<uint8_t>{0, 0}));
  EXPECT_STREQ(rtlScript(U'ش'), "Arab");
  EXPECT_STREQ(rtlScript(0xFEFB), "Arab");  // a presentation form
  EXPECT_STREQ(rtlScript(U'ܐ'), "Syrc");
  EXPECT_STREQ(rtlScript(U'ހ'), "Thaa");
  EXPECT_EQ(rtlScript(U'a'), nullptr);
  // Levels 0 1 2 1 0 show as 0, then the middle turned round with the 2 kept in place.
  EXPECT_EQ(visualOrder({0, 1, 2, 1, 0}), (std::vector<size_t>{0, 3, 2, 1, 4}));
  EXPECT_EQ(visualOrder({1, 1, 2, 2, 1}), (std::vector<size_t>{4, 2, 3, 1, 0}));
}

}  // namespace
}  // namespace test
}  // namespace cb
