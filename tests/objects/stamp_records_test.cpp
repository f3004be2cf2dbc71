/*
 * Checks what a stamp keeps when it is saved or put on the undo stack. Records go through
 * StampSaveObject, which turns optional fields into flips, size and rotation on loading, and
 * through the XML reader and writer. The undo test follows a snapshot into the record built from
 * it.
 */
#include <gtest/gtest.h>

#include "drawing/undo_stack_object.h"
#include "objects/stamp_save_object.h"
#include "platform/formats/xml_records.h"

namespace cb {
namespace {

TEST(StampSaveObject, FlipsAndOldSizesAsTheyComeBack) {
  struct Case {
    const char* what;
    std::optional<float> rotZ, flipX, flipY;
    bool flipsX, flipsY;
    float size;  // the loaded width of a stamp saved 100 wide, on a screen 1920 high
  };
  const Case cases[] = {
      {"current, flipped vertically only", 45.0f, 1.0f, -1.0f, false, true, 100},
      {"current, both flips", 0.0f, -1.0f, -1.0f, true, true, 100},
      {"flips absent", 10.0f, std::nullopt, std::nullopt, false, false, 100},
      {"older version: no rotation", std::nullopt, -1.0f, 1.0f, true, false, 392},
  };
  for (const Case& c : cases) {
    const StampSaveObject s(5, 6, 100, 50, c.rotZ, c.flipX, c.flipY, "General stamps_hearts_1", 3);
    EXPECT_EQ(s.FlipXOnLoad(), c.flipsX) << c.what;
    EXPECT_EQ(s.FlipYOnLoad(), c.flipsY) << c.what;
    EXPECT_FLOAT_EQ(s.LoadedSizeDelta(1920).x, c.size) << c.what;
    EXPECT_FLOAT_EQ(s.LoadedSizeDelta(1920).y, c.size / 2) << c.what;
    EXPECT_FLOAT_EQ(s.LoadedRotationZ(), c.rotZ.value_or(0)) << c.what;
    EXPECT_EQ(s.LoadedPosition().z, -2) << c.what;
  }
}

TEST(StampSaveObject, AnOldRecordWithoutRotationReadsFromItsFileAndGrows) {
  // An older file: no rotZ element, a nil flip.
  const char* doc = R"(<?xml version="1.0"?>
<ArrayOfStampSaveObject xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <StampSaveObject>
    <posX>540</posX><posY>1472</posY><width>50</width><height>40</height>
    <flipX xsi:nil="true" /><flipY>-1</flipY>
    <spriteName>General stamps_smileys_1</spriteName><sortingOrder>2</sortingOrder>
  </StampSaveObject>
</ArrayOfStampSaveObject>)";
  const auto records = xml::readStampRecords(doc);
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 1u);
  // The nil flipX must count as absent, not as a negative number, and the missing rotZ makes the
  // 50 x 40 stamp load as 196 x 156.8.
  const StampSaveObject s((*records)[0]);
  EXPECT_TRUE(s.FromOlderVersion());
  EXPECT_FALSE(s.FlipXOnLoad());
  EXPECT_TRUE(s.FlipYOnLoad());
  EXPECT_FLOAT_EQ(s.LoadedSizeDelta(1920).x, 50 * 3.92f);
  EXPECT_FLOAT_EQ(s.LoadedSizeDelta(1920).y, 40 * 3.92f);
  EXPECT_EQ(s.spriteName, "General stamps_smileys_1");
  EXPECT_EQ(s.sortingOrder, 2);
}

TEST(StampSaveObject, WrittenRecordsReadBackTheSame) {
  // Fractions of one half are exact in binary, so the comparison can ask for equality instead of a
  // tolerance.
  const StampSaveObject s(12.5f, -3, 192, 180, 359.5f, -1.0f, 1.0f, "General stamps_flowers_7", 4);
  const StampSaveRecord written[] = {s};
  const auto doc = xml::writeStampRecords(written);
  ASSERT_TRUE(doc.has_value());
  const auto back = xml::readStampRecords(*doc);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->size(), 1u);
  EXPECT_EQ((*back)[0], written[0]);
}

TEST(StampUndoStackObject, TheRecordCarriesTheSnapshotWithDepthZero) {
  // Nearly every argument has a value of its own, so two fields swapped on the way into the record
  // would show. The depth of -2 is already dropped in the snapshot, before the record copies it.
  const StampUndoStackObject snap({10, 20, -2}, {0.5f, 0.5f, 1}, {192, 96}, {-1, 1, 1}, 30, 4);
  EXPECT_EQ(snap.position.z, 0);
  const UndoStackObject r(nullptr, UndoAction::ChangeStamp, snap);
  EXPECT_EQ(r.action, UndoAction::ChangeStamp);
  EXPECT_EQ(r.prevPosition.x, 10);
  EXPECT_EQ(r.prevPosition.y, 20);
  EXPECT_EQ(r.prevPosition.z, 0);
  EXPECT_EQ(r.containerScale.x, 0.5f);
  EXPECT_EQ(r.containerSize.x, 192);
  EXPECT_EQ(r.containerSize.y, 96);
  EXPECT_EQ(r.flipXY.x, -1);
  EXPECT_EQ(r.prevRotationZ, 30);
  EXPECT_EQ(r.sortingOrder, 4);
}

}  // namespace
}  // namespace cb
