/*
 * Checks the saved form of a text object: its colour and font style as strings, then whole records
 * written to XML and read back. The string helpers are tested alone first, since the records store
 * colour and style in that form.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "objects/text_save_object.h"
#include "platform/formats/xml_records.h"

namespace cb {
namespace {

TEST(TextSaveObject, TheColourReadsInBothNumberFormsAndIsWrittenWithAPoint) {
  struct Case {
    const char* text;
    std::optional<Color> color;
  };
  const Case cases[] = {
      {"1/0/0/1", Color{1, 0, 0, 1}},
      {"0.5/0.25/0/1", Color{0.5f, 0.25f, 0, 1}},
      {"0,5/0,25/0/1", Color{0.5f, 0.25f, 0, 1}},  // written under a decimal comma
      {"1E-05/0/0/1", Color{1e-5f, 0, 0, 1}},
      {"1/0/0", std::nullopt},
      {"1/0/0/1/1", std::nullopt},
      {"red/0/0/1", std::nullopt},
      {"", std::nullopt},
      {"1//0/1", std::nullopt},
      {"nan/0/0/1", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseTextColor(c.text);
    ASSERT_EQ(parsed.has_value(), c.color.has_value()) << c.text;
    if (parsed) {
      EXPECT_EQ(*parsed, *c.color) << c.text;
    }
  }
  // A locale with a decimal comma does not change what is written.
  const char* before = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale may reuse the buffer behind the pointer it returned, so the name is copied before
  // the next call; otherwise the old locale could not be restored.
  const std::string saved = before != nullptr ? before : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  const Color teal{0.1f, 0.6f, 0.55f, 1};
  const std::string written = TextColorToString(teal);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(written, "0.1/0.6/0.55/1");
  EXPECT_EQ(ParseTextColor(written), teal);
}

// A style with a name is written by that name and the rest as their number, so 3 is "3" but 1 is
// "Bold". Reading accepts just those spellings: "1" is not one of them and gives 0.
TEST(TextSaveObject, StyleTextsMapBothWaysAndUnknownOnesAreNormal) {
  const char* texts[] = {"Normal", "Bold", "Italic", "3", "Underline", "5", "6", "7"};
  for (int v = 0; v < 8; ++v) {
    EXPECT_EQ(FontStyleToString(v), texts[v]);
    EXPECT_EQ(FontStyleFromString(texts[v]), v);
  }
  for (const char* other : {"", "bold", "8", "Bold Italic", "1"})
    EXPECT_EQ(FontStyleFromString(other), 0) << other;
}

TEST(TextSaveObject, RecordsReadBackEqualThroughTheirFile) {
  // The text holds characters that XML must escape, and the second record adds letters outside
  // ASCII; both have to come back unchanged.
  const TextSaveObject t(540, 1280, 432.5f, 96, 12.5f, Color{1, 0, 0, 1}, "Lobster Two", "3",
                         "Hallo 123 <b>", false, 2);
  EXPECT_EQ(t.color, "1/0/0/1");
  const TextSaveObject chinese(100, 900, 200, 80, 0, Color{0, 0, 1, 0.5f}, "WenQuanYi Zen Hei",
                               "Normal", "中文", true, 3);
  const TextSaveRecord written[] = {t, chinese};
  const auto doc = xml::writeTextRecords(written);
  ASSERT_TRUE(doc.has_value());
  const auto back = xml::readTextRecords(*doc);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->size(), 2u);
  EXPECT_EQ((*back)[0], t);
  EXPECT_EQ((*back)[1], chinese);
  TextSaveObject broken = t;
  // An infinite coordinate makes the record malformed, and the repaired one has 0 in its place.
  broken.posX = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(broken.IsWellFormed());
  EXPECT_EQ(broken.Repaired().posX, 0);
}

}  // namespace
}  // namespace cb
