/*
 * Checks the readers and the writer for .NET binary-serialized streams holding a raw texture or a
 * list of stamps. Good input comes from fixture files, from the writer itself, or from Stream,
 * which assembles records by hand for shapes the fixtures lack. Bad input is mostly a good fixture
 * with a few bytes overwritten at a spot located by searching for a known byte sequence, so those
 * tests depend on the exact layout of the fixtures. Refusals are expected to return nothing, give
 * a reason and log once; log echo is switched off around them and must be switched on again
 * afterwards.
 */
#include "platform/formats/nrbf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace cb::nrbf {
namespace {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty vector, not an error, so callers that patch the
// bytes check for emptiness first.
Bytes fixture(const std::string& name) {
  std::ifstream in(std::string(CB_FIXTURE_DIR) + "/serializers/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// As 37 is odd, 256 bytes pass before the sequence repeats, so a lost or shifted byte is noticed.
// Seed 1 starts 1, 38, 75. The counts and seeds used with fixtures must match what those files
// contain.
Bytes pattern(int count, int seed) {
  Bytes b(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    b[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 37 + seed) & 0xff);
  return b;
}

// Where `needle` first occurs in `hay` (the test fails when it is missing).
size_t find(const Bytes& hay, const Bytes& needle) {
  auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end());
  EXPECT_NE(it, hay.end());
  return static_cast<size_t>(it - hay.begin());
}
size_t find(const Bytes& hay, const std::string& text) {
  return find(hay, Bytes(text.begin(), text.end()));
}

// Overwrites four bytes in place, low byte first as the format stores them, so the stream keeps
// its length and later offsets stay valid. 1 << 20 becomes 0, 0, 16, 0.
void put32(Bytes& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

void expectSame(const RawTextureRecord& a, const RawTextureRecord& b) {
  EXPECT_EQ(a.TextureRaw, b.TextureRaw);
  EXPECT_EQ(a.Height, b.Height);
  EXPECT_EQ(a.Width, b.Width);
  EXPECT_EQ(a.RawTextureFormat, b.RawTextureFormat);
  EXPECT_EQ(a.compressed, b.compressed);
}

TEST(NrbfRawTexture, ReadsMonoFixtures) {
  struct Case {
    const char* file;
    RawTextureRecord want;
  };
  const Case cases[] = {
      {"raw_ours.raw", {pattern(24, 1), 3, 2, 5, false}},
      {"raw_mono.raw", {pattern(300, 7), 7, 5, 14, true}},
      {"raw_empty.raw", {{}, 0, 0, 3, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Bytes bytes = fixture(c.file);
    ASSERT_FALSE(bytes.empty());
    const auto got = readRawTexture(bytes);
    ASSERT_TRUE(got);
    expectSame(*got, c.want);
  }
}

TEST(NrbfRawTexture, WritesWhatBinaryFormatterWrites) {
  // raw_ours.raw was written by Mono under our type and library names.
  const RawTextureRecord r{pattern(24, 1), 3, 2, 5, false};
  // Equality of the whole stream pins record order, object ids and names, not merely that our own
  // reader accepts the result.
  EXPECT_EQ(writeRawTexture(r), fixture("raw_ours.raw"));
}

TEST(NrbfRawTexture, RoundTrips) {
  // The sizes need not agree with the byte count: -1 by the largest int32 over 200 bytes must
  // survive unchanged. The run of 0xFF checks that array content is not taken for records or
  // lengths.
  const RawTextureRecord cases[] = {
      {{}, 0, 0, 5, false},
      {pattern(1080 * 4 * 3, 9), 3, 1080, 5, true},
      {pattern(200, 3), -1, std::numeric_limits<int32_t>::max(), 14, true},
      {Bytes(300, 0xFF), 10, 10, 3, false},
  };
  for (const auto& r : cases) {
    const auto got = readRawTexture(writeRawTexture(r));
    ASSERT_TRUE(got);
    expectSame(*got, r);
  }
}

// The byte array may also come as a general single-dimension array of bytes.
TEST(NrbfRawTexture, AcceptsBinaryArrayOfBytes) {
  const RawTextureRecord r{pattern(8, 4), 1, 2, 5, true};
  Bytes b = writeRawTexture(r);
  // The short form is record 15, id 3, length 8 and type 2 for byte: ten bytes. The general form
  // is record 7 with the same id, array kind 0, rank 1, length 8, element kind 0 for primitive and
  // the same type 2: sixteen bytes. The array's content follows either one untouched, and keeping
  // id 3 leaves the reference to it valid.
  const size_t at = find(b, Bytes{15, 3, 0, 0, 0, 8, 0, 0, 0, 2});
  const Bytes general{7, 3, 0, 0, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0, 0, 2};
  b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
          b.begin() + static_cast<std::ptrdiff_t>(at + 10));
  b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), general.begin(), general.end());
  const auto got = readRawTexture(b);
  ASSERT_TRUE(got);
  expectSame(*got, r);
}

// Every proper prefix of a good stream is refused, without reading past the end.
TEST(NrbfRawTexture, RefusesEveryTruncation) {
  setLogEcho(false);
  const Bytes good = writeRawTexture({pattern(16, 2), 2, 2, 5, false});
  for (size_t n = 0; n < good.size(); ++n) {
    // Each prefix gets a buffer of its own, so the rest of the good stream does not lie just
    // behind the cut where an overlong read would find plausible data.
    const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(readRawTexture(cut)) << n;
    EXPECT_FALSE(readStampList(cut)) << n;
  }
  setLogEcho(true);
}

// A stream built record by record, for shapes no fixture has.
struct Stream {
  Bytes b;
  // The appenders return the stream itself, so a record can be written as one chain in the order
  // of its fields.
  Stream& u8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Stream& i32(int32_t v) {
    for (int i = 0; i < 4; ++i)
      b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  // Writes a single length byte. Lengths carry seven bits a byte with the top bit meaning more
  // follows, so the text must stay under 128 bytes.
  Stream& str(const std::string& s) {
    b.push_back(static_cast<uint8_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  // Record 0 names the root object's id, 1, then a header id of -1 and version 1.0. Streams built
  // on this must give their root id 1.
  Stream& header() { return u8(0).i32(1).i32(-1).i32(1).i32(0); }
};

// Each level has its own id, so a deep stream is refused for its depth and not for a repeated id.
// The innermost member is a null, record 10, and record 11 ends the stream.
Bytes nested(int depth) {
  Stream s;
  s.header();
  // Untyped system classes, each holding the next inline.
  for (int i = 0; i < depth; ++i)
    s.u8(2).i32(i + 1).str("Box").i32(1).str("inner");
  s.u8(10).u8(11);
  return s.b;
}

TEST(NrbfRefusal, CorruptStreams) {
  const Bytes raw = fixture("raw_ours.raw");
  const Bytes stamps = fixture("stamps.csl");
  ASSERT_FALSE(raw.empty());
  ASSERT_FALSE(stamps.empty());
  struct Case {
    const char* name;
    bool stampList;  // which reader
    // Built on demand, inside the loop's trace, so a search that fails while patching is reported
    // under the name of its case.
    std::function<Bytes()> make;
    // A part of the expected message. An empty one matches any text, leaving just the refusal
    // itself to be checked.
    const char* reason;
  };
  const Case cases[] = {
      {"empty", false, [] { return Bytes{}; }, "ends early"},
      {"no header", false, [&] { return Bytes(raw.begin() + 1, raw.end()); }, "header"},
      {"array longer than the file", false,
       [&] {
         Bytes b = raw;
         // Skipping 5 bytes passes the record byte and the id and lands on the length. The next
         // case writes -1 at the same place to cover the signed side.
         put32(b, find(b, Bytes{15, 3, 0, 0, 0}) + 5, 1 << 20);
         return b;
       },
       "array length that does not fit"},
      {"negative array length", false,
       [&] {
         Bytes b = raw;
         put32(b, find(b, Bytes{15, 3, 0, 0, 0}) + 5, -1);
         return b;
       },
       "array length that does not fit"},
      {"string longer than the file", false,
       [&] {
         Bytes b = raw;
         // 0xFF has its top bit set, so the name's first letter, 86, is read as more length: 127 +
         // 86 * 128 = 11135 bytes.
         b[find(b, "VeltroIO+RawTexture") - 1] = 0xFF;  // continues into a long length
         return b;
       },
       "string length"},
      {"member count beyond the file", false,
       [&] {
         Bytes b = raw;
         // The first member name is preceded by its one length byte, and before that by the
         // four-byte member count.
         put32(b, find(b, "TextureRaw") - 5, 0x7FFFFFFF);
         return b;
       },
       "member count that does not fit"},
      {"unknown record type", false,
       [&] {
         Bytes b = raw;
         b[find(b, Bytes{9, 3, 0, 0, 0})] = 0x2A;
         return b;
       },
       "unknown record type 42"},
      {"string not UTF-8", false,
       [&] {
         Bytes b = raw;
         // 0xC0 cannot occur in valid UTF-8, whatever follows it.
         b[find(b, "Height")] = 0xC0;
         return b;
       },
       "not UTF-8"},
      {"nesting too deep", false, [] { return nested(40); }, "nested too deep"},
      {"id used twice", false,
       [&] {
         Bytes b = raw;
         put32(b, find(b, Bytes{15, 3, 0, 0, 0}) + 1, 1);  // the array takes the record's id
         return b;
       },
       "id used twice"},
      {"no end record", false, [&] { return Bytes(raw.begin(), raw.end() - 1); }, "ends early"},
      {"compressed not a boolean", false,
       [&] {
         Bytes b = raw;
         // The member types' extra bytes: Byte, Int32, Int32, the class name, ..., Boolean.
         b[find(b, Bytes{2, 0, 0, 0, 1, 2, 0, 0, 0}) + 4] = 8;
         return b;
       },
       ""},
      {"other root type", false, [&] { return stamps; }, "not a RawTexture"},
      {"texture stream as a stamp list", true, [&] { return raw; }, "not a list of stamp"},
      {"null run longer than its array", true,
       [&] {
         // Record 13 stands for several nulls, with the number in the next byte. Five stamps and
         // three nulls fill eight slots, so a run of 9 overshoots, as does the list count of 9 in
         // the next case.
         Bytes b = stamps;
         b[find(b, Bytes{13, 3}) + 1] = 9;
         return b;
       },
       "null run longer"},
      {"list count beyond its array", true,
       [&] {
         Bytes b = stamps;
         put32(b, find(b, Bytes{9, 3, 0, 0, 0, 5, 0, 0, 0}) + 5, 9);
         return b;
       },
       "count that does not fit"},
      {"list entry not a stamp", true,
       [&] {
         Bytes b = stamps;
         put32(b, find(b, Bytes{9, 4, 0, 0, 0}) + 1, 9);  // the first entry names a string
         return b;
       },
       "not a stamp record"},
      {"null run outside an array", true,
       [&] {
         Bytes b = stamps;
         b[find(b, Bytes{10, 10, 10, 6})] = 13;  // a stamp's null rotZ
         return b;
       },
       "null run outside"},
  };
  setLogEcho(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes input = c.make();
    // Captures the messages of this one read, so the count below shows that a refusal logs exactly
    // once and does not repeat itself on the way out of nested records.
    LogCapture log;
    std::string error;
    const bool read = c.stampList ? readStampList(input, &error).has_value()
                                  : readRawTexture(input, &error).has_value();
    EXPECT_FALSE(read);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(log.count("NRBF: "), 1u);
  }
  setLogEcho(true);
}

TEST(NrbfRefusal, NestingWithinTheLimitParses) {
  // The same shape, shallow enough, passes the stream check and fails only on its type.
  std::string error;
  setLogEcho(false);
  // Five levels pass and forty are refused elsewhere, so the limit lies between them.
  EXPECT_FALSE(readRawTexture(nested(5), &error));
  setLogEcho(true);
  EXPECT_NE(error.find("not a RawTexture"), std::string::npos) << error;
}

TEST(NrbfStampList, ReadsMonoFixture) {
  const auto got = readStampList(fixture("stamps.csl"));
  ASSERT_TRUE(got);
  // Absent and zero must stay apart: the second stamp has no rotation or flips, the fourth a
  // rotation of 0. Floats are compared exactly, since their bits are stored as they are. A sprite
  // name that occurs twice also exercises strings referred to by id.
  const std::vector<StampRecord> want = {
      {120.5f, 340.25f, 200, 180, 45.0f, 1.0f, -1.0f, "Animals_cat", 0},
      {-10, 0.1f, 64, 64, std::nullopt, std::nullopt, std::nullopt, "Hearts_big", 2},
      {512, 768, 1e-7f, 1.5e38f, 359.9f, -1.0f, 1.0f, "Animals_cat", 3},
      {0, 0, 0, 0, 0.0f, 1.0f, 1.0f, "Sterren \u2605 \u00e9t\u00e9", 0},
      {1, 2, 3, 4, 5.0f, 1.0f, 1.0f, "", 5},
  };
  EXPECT_EQ(*got, want);

  const auto empty = readStampList(fixture("stamps_empty.csl"));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(NrbfStampList, OlderRecordWithoutRotationAndFlips) {
  // One stamp of a record class that had only position, size and sprite name (untyped
  // members, as ClassWithMembers carries them).
  Stream s;
  s.header();
  // Declares the library under id 2, which the class records below refer to, so it has to come
  // first.
  s.u8(12).i32(2).str("Assembly-CSharp");
  s.u8(4).i32(1).str("System.Collections.Generic.List`1[[StampSaveObject, Assembly-CSharp]]");
  // The two member types are a class, with its name and library, and a primitive Int32. Since they
  // are declared, the values on the next line need no type of their own: a reference to array 3,
  // then a bare count of 1.
  s.i32(2).str("_items").str("_size").u8(4).u8(0).str("StampSaveObject[]").i32(2).u8(8);
  s.u8(9).i32(3).i32(1);
  s.u8(16).i32(3).i32(1).u8(9).i32(4);
  s.u8(3).i32(4).str("StampSaveObject").i32(5);
  for (const char* m : {"posX", "posY", "width", "height", "spriteName"})
    s.str(m);
  // This record form puts the library id after the member names.
  s.i32(2);
  for (float f : {1.5f, 2.5f, 30.0f, 40.0f}) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    // With no declared types, each number carries its own: record 8, then 11 for a
    // single-precision float, then its bits. 1.5 is stored as 0x3FC00000.
    s.u8(8).u8(11).i32(static_cast<int32_t>(bits));
  }
  s.u8(6).i32(5).str("Old_star");
  s.u8(11);
  const auto got = readStampList(s.b);
  ASSERT_TRUE(got);
  ASSERT_EQ(got->size(), 1u);
  const StampRecord want{1.5f,         2.5f,         30,         40, std::nullopt,
                         std::nullopt, std::nullopt, "Old_star", 0};
  EXPECT_EQ((*got)[0], want);
}

}  // namespace
}  // namespace cb::nrbf
