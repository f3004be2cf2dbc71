/*
 * Holds the XML reader, writer and float conversion to the behaviour of XmlSerializer, with
 * fixture files as the reference. The two constant lists mirror those files: a fixture is read and
 * compared as records, and the records are written again through generic field values and compared
 * as text. The other tests build their input in place, from odd but accepted documents to records
 * that do not match their type. Two outcomes are kept apart throughout: a refused document yields
 * no list at all, while a damaged field costs only its own value.
 */
#include "platform/formats/xml_records.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace cb::xml {
namespace {

// Binary mode keeps line ends as they are in the file, which matters because the writer tests
// compare every byte. A file that cannot be opened reads as an empty string.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string(CB_FIXTURE_DIR) + "/serializers/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Must stay equal to stamps.xml in value and order, since both the reading and the writing test
// compare against it. The values reach absent optional floats, exponents in both directions,
// characters outside ASCII and an empty name.
const std::vector<StampSaveRecord> kStamps = {
    {120.5f, 340.25f, 200, 180, 45.0f, 1.0f, -1.0f, "Animals_cat", 0},
    {-10, 0.1f, 64, 64, std::nullopt, std::nullopt, std::nullopt, "Hearts_big", 2},
    {512, 768, 1e-7f, 1.5e38f, 359.9f, -1.0f, 1.0f, "Animals_cat", 3},
    {0, 0, 0, 0, 0.0f, 1.0f, 1.0f, "Sterren \u2605 \u00e9t\u00e9", 0},
    {1, 2, 3, 4, 5.0f, 1.0f, 1.0f, "", 5},
};

// Must stay equal to texts.xml. The first text holds characters that XML has to escape; the second
// has an empty font and an empty style, which the writing test treats differently.
const std::vector<TextSaveRecord> kTexts = {
    {300, 400.5f, 512, 128, 12.5f, "1/0.5/0.25/1", "ComicNeue-Bold", "Normal",
     "Hello & <welcome> \"friends\"", false, 1},
    {-0.5f, 1e20f, 0.3f, 12345678, 0, "0/0/0/1", "", "", "\u3053\u3093\u306b\u3061\u306f", true, 4},
};

TEST(XmlRecords, ReadsXmlSerializerFixtures) {
  auto stamps = readStampRecords(fixture("stamps.xml"));
  ASSERT_TRUE(stamps);
  // The last stamp's sprite name was null: no element, read as "".
  EXPECT_EQ(*stamps, kStamps);
  auto texts = readTextRecords(fixture("texts.xml"));
  ASSERT_TRUE(texts);
  EXPECT_EQ(*texts, kTexts);
  // A list without records is a success that holds nothing, so the optional must be set; only a
  // refused document leaves it unset.
  auto none = readTextRecords(fixture("texts_empty.xml"));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

TEST(XmlRecords, WritesWhatXmlSerializerWrites) {
  // Through the generic form, so the null sprite name and null font are absent as they were.
  std::vector<Record> stamps;
  for (const auto& s : kStamps) {
    // Turns an unset optional into monostate, the generic form of an absent field, so that 0.0f in
    // the fourth stamp stays a written value and does not look like a missing one.
    auto opt = [](std::optional<float> f) -> FieldValue {
      if (f) return *f;
      return std::monostate{};
    };
    FieldValue name = s.spriteName;
    if (s.spriteName.empty()) name = std::monostate{};
    stamps.push_back({s.posX, s.posY, s.width, s.height, opt(s.rotZ), opt(s.flipX), opt(s.flipY),
                      name, s.sortingOrder});
  }
  // A refused write turns into an empty string here and so shows up as a difference from the
  // fixture's text.
  EXPECT_EQ(writeRecordList(kStampRecordType, stamps).value_or(""), fixture("stamps.xml"));

  std::vector<Record> texts;
  for (const auto& t : kTexts) {
    FieldValue font = t.font;
    // Only the font becomes absent. The second text's empty fontStyle stays an empty string, which
    // is a different value from monostate in the generic form.
    if (t.font.empty()) font = std::monostate{};
    texts.push_back({t.posX, t.posY, t.width, t.height, t.rotZ, t.color, font, t.fontStyle, t.text,
                     t.isNonLatin, t.sortingOrder});
  }
  EXPECT_EQ(writeRecordList(kTextRecordType, texts).value_or(""), fixture("texts.xml"));
  EXPECT_EQ(writeTextRecords({}).value_or(""), fixture("texts_empty.xml"));
}

TEST(XmlRecords, TypedRoundTrip) {
  // Each string is one that a plain copy into XML would lose: parsers turn a raw CR LF into LF,
  // XML 1.0 does not allow the character 1, "]]>" may not stand in text, and text of spaces alone
  // is easily dropped as layout.
  const std::vector<TextSaveRecord> texts = {
      {1, 2, 3, 4, 5, "0.2/0.4/0.6/1", "Lobster", "Bold", "two\r\nlines\tand \x01 & ]]>", true, 7},
      {0, 0, 0, 0, 0, "", "", "", "   ", false, -3},
  };
  auto back = readTextRecords(writeTextRecords(texts).value_or(""));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, texts);
  auto stamps = readStampRecords(writeStampRecords(kStamps).value_or(""));
  ASSERT_TRUE(stamps);
  EXPECT_EQ(*stamps, kStamps);
}

TEST(XmlRecords, FloatForms) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float value;
    const char* text;
  };
  // The form depends on the digits as well as the size. 1e7 has one significant digit and becomes
  // 1E+07, while 12345678 needs all eight and stays plain. On the small side 0.0001 is still plain
  // and 0.00001 becomes 1E-05.
  const Case cases[] = {
      {0.1f, "0.1"},
      {-123.456f, "-123.456"},
      {1e-7f, "1E-07"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {1e7f, "1E+07"},
      {1234567.0f, "1234567"},
      {12345678.0f, "12345678"},
      {16777216.0f, "16777216"},
      {1e20f, "1E+20"},
      {100.0f, "100"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {inf, "INF"},
      {-inf, "-INF"},
      {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {1.0f / 3.0f, "0.33333334"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatFloat(c.value), c.text);
    const auto back = parseFloat(c.text);
    ASSERT_TRUE(back) << c.text;
    // Compares bits because == calls 0 and -0 equal, which would hide a lost sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(c.value)) << c.text;
  }
  // NaN is checked as text only: it has many bit patterns and does not compare equal even to
  // itself.
  EXPECT_EQ(formatFloat(std::numeric_limits<float>::quiet_NaN()), "NaN");

  // Every finite float comes back bit for bit.
  std::mt19937 rng(7);
  // Random bit patterns, not random values, spread the samples over all exponents, the tiniest
  // floats included. The fixed seed repeats the same sequence in each run, so a failure can be
  // reproduced. Infinities and NaNs are skipped.
  for (int i = 0; i < 20000; ++i) {
    const float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    if (!std::isfinite(f)) continue;
    const auto back = parseFloat(formatFloat(f));
    ASSERT_TRUE(back) << formatFloat(f);
    ASSERT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(f)) << formatFloat(f);
  }
}

TEST(XmlRecords, FloatsAsXmlSerializerReadsThem) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  // Outer white space, a plus sign and a missing digit on one side of the point are accepted.
  // "inf", "nan" and "0x10" are refused although strtof would take them, so a switch to the C
  // parser would break this. 1e39 is beyond the largest float and must fail instead of becoming
  // infinity.
  const Case cases[] = {
      {" 2.5\n", 2.5f},
      {"+1.5", 1.5f},
      {"1e3", 1000.0f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"3.40282347E+38", 3.40282347e38f},
      {"Infinity", std::numeric_limits<float>::infinity()},
      {"1,5", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"", std::nullopt},
      {"+-1", std::nullopt},
      {"1e", std::nullopt},
      {"1e39", std::nullopt},
      {"1 2", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parseFloat(c.text), c.value) << '"' << c.text << '"';
}

TEST(XmlRecords, ReadsLikeXmlSerializer) {
  // Any order, the first of a repeated field wins, unknown elements and other records are
  // passed over, missing fields keep their defaults, a nil text is absent.
  const std::string doc =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
      "<ArrayOfStampSaveObject xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
      "<!-- a comment --><Other><posX>9</posX></Other>"
      "<StampSaveObject><sortingOrder> 4 </sortingOrder><posX>1</posX><posX>2</posX>"
      "<unknown>x</unknown><spriteName xsi:nil=\"true\"/><rotZ><![CDATA[7.5]]></rotZ>"
      "</StampSaveObject><StampSaveObject/></ArrayOfStampSaveObject>";
  auto got = readStampRecords(doc);
  ASSERT_TRUE(got);
  ASSERT_EQ(got->size(), 2u);
  // posX is 1, not the repeated 2 nor the 9 inside Other; the spaces around 4 are ignored, and the
  // CDATA section counts as ordinary text, giving 7.5.
  const StampSaveRecord first{1, 0, 0, 0, 7.5f, std::nullopt, std::nullopt, "", 4};
  EXPECT_EQ((*got)[0], first);
  // The self-closed element still counts as a record, with every field at its default.
  EXPECT_EQ((*got)[1], StampSaveRecord{});
}

TEST(XmlRecords, Refusals) {
  const std::string head =
      "<?xml version=\"1.0\"?><ArrayOfTextSaveObject "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><TextSaveObject>";
  const std::string tail = "</TextSaveObject></ArrayOfTextSaveObject>";
  struct Case {
    const char* name;
    std::string doc;
    const char* reason;
  };
  // Each reason is only a part of the expected message. In the UTF-8 case C3 opens a two-byte
  // character but 28 cannot continue it. The UTF-16 text gives its length, 6, because the literal
  // contains zero bytes and would otherwise end at the first.
  const Case cases[] = {
      {"empty", "", "not well-formed"},
      {"not closed", head + "<posX>1</posX>", "not well-formed"},
      {"other root", "<ArrayOfStampSaveObject/>", "root element is not ArrayOfTextSaveObject"},
      {"root in a namespace", "<ArrayOfTextSaveObject xmlns=\"urn:x\"/>", "namespace"},
      {"bytes not UTF-8", head + "<text>\xC3\x28</text>" + tail, "not UTF-8"},
      {"UTF-16", std::string("\xFF\xFE<\0A\0", 6), "not UTF-8"},
  };
  setLogEcho(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    std::string error;
    EXPECT_FALSE(readTextRecords(c.doc, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // The capture is new for each case, so the count covers one refusal: exactly one line, however
    // the document failed.
    EXPECT_EQ(log.count("XML records: "), 1u);
  }
  setLogEcho(true);
}

// A field that cannot be read keeps its default, with one line logged for its record; the
// record and the others of the file still load.
TEST(XmlRecords, ADamagedFieldKeepsItsDefaultAndTheOtherRecordsLoad) {
  const std::string head =
      "<?xml version=\"1.0\"?><ArrayOfTextSaveObject "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><TextSaveObject>"
      "<posY>7</posY><text>kept</text>";
  const std::string tail =
      "</TextSaveObject><TextSaveObject><posX>3</posX><text>next</text></TextSaveObject>"
      "</ArrayOfTextSaveObject>";
  struct Case {
    const char* name;
    std::string field;
    const char* reason;
  };
  // 2147483648 is one above the largest 32-bit integer. A text's rotZ is a plain float, unlike the
  // optional one of a stamp, so nil has no value to stand for. D800 is half of a surrogate pair
  // and not a character, so it has no UTF-8 form.
  const Case cases[] = {
      {"float with a comma", "<posX>1,5</posX>", "field posX of record 0 is not a float"},
      {"integer out of range", "<sortingOrder>2147483648</sortingOrder>", "not an integer"},
      {"boolean", "<isNonLatin>yes</isNonLatin>", "not a boolean"},
      {"nil for a plain float", "<rotZ xsi:nil=\"true\"/>", "rotZ of record 0 is nil"},
      {"field holding elements", "<font><b>bold</b></font>", "holds elements"},
      {"reference to a surrogate", "<font>&#xD800;</font>", "not UTF-8"},
  };
  setLogEcho(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    const auto got = readTextRecords(head + c.field + tail);
    ASSERT_TRUE(got);
    ASSERT_EQ(got->size(), 2u);
    EXPECT_EQ((*got)[0].posX, 0);
    // posY and text stand before the damaged field and the second record after it, so a reader
    // that stopped at the damage would fail here.
    EXPECT_EQ((*got)[0].posY, 7);
    EXPECT_EQ((*got)[0].text, "kept");
    EXPECT_EQ((*got)[0].font, "");
    EXPECT_EQ((*got)[1].posX, 3);
    EXPECT_EQ(log.count("XML records: "), 1u);
    EXPECT_EQ(log.count(c.reason), 1u);
  }
  setLogEcho(true);
}

TEST(XmlRecords, WriterRefusesRecordsThatDoNotFit) {
  struct Case {
    const char* name;
    Record record;
    const char* reason;
  };
  // A stamp has nine fields in fixed order, and {} means absent. Kinds must match exactly: the
  // integer 5 is not converted for rotZ. Absence is allowed for rotZ but not for posX. A NUL is
  // valid UTF-8 but not allowed in XML, and it is refused with the same message.
  const Case cases[] = {
      {"too few fields", {1.0f, 2.0f}, "wrong number of fields"},
      {"wrong kind",
       {1.0f, 2.0f, 3.0f, 4.0f, int32_t{5}, {}, {}, std::string("a"), int32_t{0}},
       "field rotZ of record 0 is not an optional float"},
      {"absent float",
       {{}, 2.0f, 3.0f, 4.0f, {}, {}, {}, std::string("a"), int32_t{0}},
       "field posX"},
      {"text not UTF-8",
       {1.0f, 2.0f, 3.0f, 4.0f, {}, {}, {}, std::string("\xFF"), int32_t{0}},
       "not UTF-8"},
      {"text with a NUL",
       {1.0f, 2.0f, 3.0f, 4.0f, {}, {}, {}, std::string("a\0b", 3), int32_t{0}},
       "not UTF-8"},
  };
  setLogEcho(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const std::vector<Record> records{c.record};
    EXPECT_FALSE(writeRecordList(kStampRecordType, records, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  setLogEcho(true);
}

}  // namespace
}  // namespace cb::xml
