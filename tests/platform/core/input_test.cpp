/*
 * Feeds touches, mouse events, keys, text and wheel turns into an Input and checks what it reports
 * in that frame and the next. beginFrame() clears what lasts one frame and drops touches that have
 * ended; the events after it build up the new frame's state. Fingers and mouse share one button,
 * which goes down with the first press and up when the last one lets go. button() reads its three
 * flags together, so a test compares them in one step. Language lookup and the device query are
 * checked apart from this.
 */
#include "platform/core/input.h"

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

namespace cb {
namespace {

struct Button {
  bool down, held, up;
  bool operator==(const Button&) const = default;
};
Button button(const Input& in) {
  return {in.mouseButtonDown(), in.mouseButton(), in.mouseButtonUp()};
}
// GoogleTest finds this by argument-dependent lookup, so it must stay in Button's namespace;
// without it a failure would print raw bytes.
void PrintTo(const Button& b, std::ostream* os) {
  *os << "{down " << b.down << ", held " << b.held << ", up " << b.up << "}";
}

TEST(InputTest, TouchDrivesThePrimaryButtonFrameByFrame) {
  Input in;
  in.beginFrame();
  in.touchDown(0, {10, 20});
  EXPECT_EQ(button(in), (Button{true, true, false}));
  EXPECT_EQ(in.mousePosition(), (Vec3{10, 20, 0}));
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);

  in.beginFrame();
  EXPECT_EQ(button(in), (Button{false, true, false}));
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);

  in.beginFrame();
  in.touchMove(0, {13, 24});
  in.touchMove(0, {15, 25});
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
  // Measured from where the frame began, (10, 20) to (15, 25); the last move alone would give (2,
  // 1).
  EXPECT_EQ(in.touch(0).deltaPosition, (Vec2{5, 5}));
  EXPECT_EQ(in.mousePosition(), (Vec3{15, 25, 0}));

  in.beginFrame();
  EXPECT_EQ(in.touch(0).deltaPosition, (Vec2{0, 0}));
  in.touchUp(0);
  // The frame a finger lifts it is still there, at the place it lifted.
  EXPECT_EQ(button(in), (Button{false, false, true}));
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.mousePosition(), (Vec3{15, 25, 0}));

  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_EQ(button(in), (Button{false, false, false}));
}

TEST(InputTest, DownAndUpWithinOneFrameReportBoth) {
  Input touch;
  touch.beginFrame();
  touch.touchDown(0, {1, 1});
  touch.touchUp(0);
  // Held shows the present state and is already false, while down and up both stay set, so a tap
  // shorter than a frame is not lost.
  EXPECT_EQ(button(touch), (Button{true, false, true}));

  Input mouse;
  mouse.beginFrame();
  mouse.mouseDown({1, 1});
  mouse.mouseUp({2, 2});
  EXPECT_EQ(button(mouse), (Button{true, false, true}));
  EXPECT_EQ(mouse.mousePosition(), (Vec3{2, 2, 0}));
}

TEST(InputTest, PointerIsTheMouseOnlyWhileNoTouchIsPresent) {
  Input in;
  in.beginFrame();
  in.mouseMove({300, 400});
  EXPECT_EQ(in.mousePosition(), (Vec3{300, 400, 0}));
  in.touchDown(0, {5, 6});
  EXPECT_EQ(in.mousePosition(), (Vec3{5, 6, 0}));
  in.beginFrame();
  in.touchUp(0);
  // The lifted touch still counts as present in its last frame, so the mouse's remembered place
  // returns only after this call.
  in.beginFrame();
  EXPECT_EQ(in.mousePosition(), (Vec3{300, 400, 0}));
}

TEST(InputTest, SeveralFingersHoldTheButtonUntilTheLastLifts) {
  Input in;
  in.beginFrame();
  in.touchDown(0, {10, 10});
  in.beginFrame();
  in.touchDown(1, {50, 10});
  EXPECT_EQ(in.touchCount(), 2);
  EXPECT_EQ(button(in), (Button{false, true, false}));  // no second went-down
  EXPECT_EQ(in.touch(1).fingerId, 1);

  in.beginFrame();
  in.touchUp(0);
  EXPECT_EQ(button(in), (Button{false, true, false}));
  in.beginFrame();
  // Touch 0 is now the remaining finger.
  ASSERT_EQ(in.touchCount(), 1);
  // Indexes close up when a touch is dropped, while fingerId stays: the finger with id 1 moves
  // from index 1 to index 0.
  EXPECT_EQ(in.touch(0).fingerId, 1);
  EXPECT_EQ(in.mousePosition(), (Vec3{50, 10, 0}));
  in.touchUp(1);
  EXPECT_EQ(button(in), (Button{false, false, true}));
}

TEST(InputTest, UnknownFingersAreIgnoredAndARepeatedDownMoves) {
  Input in;
  in.beginFrame();
  in.touchMove(3, {1, 1});
  in.touchUp(3);
  in.touchCancel(3);
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_EQ(button(in), (Button{false, false, false}));

  in.touchDown(2, {1, 1});
  in.beginFrame();
  // A second down with no up in between counts as a move, so the press is not reported twice.
  in.touchDown(2, {4, 5});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).position, (Vec2{4, 5}));
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
  EXPECT_FALSE(in.mouseButtonDown());
}

TEST(InputTest, MouseAndTouchTogetherGiveOneGesture) {
  // The mouse holds the button; a touch coming and going does not end it.
  Input in;
  in.beginFrame();
  in.mouseDown({1, 1});
  in.beginFrame();
  in.touchDown(0, {2, 2});
  in.touchUp(0);
  // Down is false because the mouse held the button already, and up is false because it still
  // does.
  EXPECT_EQ(button(in), (Button{false, true, false}));
  in.beginFrame();
  in.mouseUp({1, 1});
  EXPECT_EQ(button(in), (Button{false, false, true}));

  // A finger holds the button; the mouse's own press and release change nothing.
  Input t;
  t.beginFrame();
  t.touchDown(0, {2, 2});
  t.beginFrame();
  t.mouseDown({1, 1});
  t.mouseUp({1, 1});
  EXPECT_EQ(button(t), (Button{false, true, false}));
  t.touchUp(0);
  EXPECT_EQ(button(t), (Button{false, false, true}));
}

TEST(InputTest, MouseReleasedWhileAFingerIsDownLeavesTheButtonHeld) {
  Input in;
  in.beginFrame();
  in.mouseDown({1, 1});
  in.touchDown(0, {2, 2});
  in.beginFrame();
  // The finger came down before the mouse let go, so there is no moment without a press and no
  // went-up here.
  in.mouseUp({1, 1});
  EXPECT_EQ(button(in), (Button{false, true, false}));
  in.beginFrame();
  in.touchUp(0);
  EXPECT_EQ(button(in), (Button{false, false, true}));
}

TEST(InputTest, ReleaseAllEndsEveryGesture) {
  Input in;
  in.beginFrame();
  in.touchDown(0, {1, 1});
  in.touchDown(1, {2, 2});
  in.beginFrame();
  in.releaseAll();
  EXPECT_EQ(button(in), (Button{false, false, true}));
  // The touches stay listed for this frame, marked Canceled and not Ended, so a reader can tell a
  // broken-off gesture from a real lift.
  for (const Touch& t : in.touches())
    EXPECT_EQ(t.phase, TouchPhase::Canceled);
  EXPECT_FALSE(in.anyFingerDown());
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
  // Late events of the lifted fingers are ignored.
  in.touchUp(0);
  in.touchMove(1, {5, 5});
  EXPECT_EQ(button(in), (Button{false, false, false}));

  Input mouse;
  mouse.beginFrame();
  mouse.mouseDown({1, 1});
  // The press ends here, so the mouse-up in the next frame finds nothing to release.
  mouse.releaseAll();
  mouse.beginFrame();
  mouse.mouseUp({1, 1});
  EXPECT_EQ(button(mouse), (Button{false, false, false}));  // no second went-up
}

TEST(InputTest, KeysTextAndWheelLastOneFrame) {
  Input in;
  in.beginFrame();
  in.key({"z", true, false, false});
  in.key({"escape"});
  in.text("he");
  in.text("llo");
  in.wheel(1.5f);
  in.wheel(-0.5f);
  EXPECT_TRUE(in.keyDown("z"));
  // The first flag after the key's name is ctrl. A question that leaves it out still matches this
  // press; one that asks for no ctrl does not.
  EXPECT_TRUE(in.keyDown("z", /*ctrl=*/true));
  EXPECT_FALSE(in.keyDown("z", /*ctrl=*/false));
  EXPECT_FALSE(in.keyDown("z", true, /*shift=*/true));
  EXPECT_TRUE(in.backKey());
  EXPECT_EQ(in.textInput(), "hello");
  // Turns within a frame add up: 1.5 - 0.5 = 1.
  EXPECT_FLOAT_EQ(in.wheelDelta(), 1.0f);
  in.beginFrame();
  EXPECT_FALSE(in.keyDown("z"));
  EXPECT_FALSE(in.backKey());
  EXPECT_EQ(in.textInput(), "");
  EXPECT_EQ(in.wheelDelta(), 0.0f);
}

TEST(InputTest, LanguagesFromLocalesAndNames) {
  // Letter case, the separator and the region after it do not change the language; C and POSIX
  // count as English, and the code xx gives Unknown.
  const std::tuple<const char*, SystemLanguage> locales[] = {
      {"nl_NL.UTF-8", SystemLanguage::Dutch}, {"de", SystemLanguage::German},
      {"zh_TW", SystemLanguage::Chinese},     {"nb_NO", SystemLanguage::Norwegian},
      {"no", SystemLanguage::Norwegian},      {"C", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},     {"", SystemLanguage::English},
      {"xx_YY", SystemLanguage::Unknown},     {"PT-br", SystemLanguage::Portuguese},
  };
  for (const auto& [locale, lang] : locales)
    EXPECT_EQ(languageFromLocale(locale), lang) << locale;

  EXPECT_EQ(languageFromName("dutch"), SystemLanguage::Dutch);
  EXPECT_EQ(languageFromName("Klingon"), SystemLanguage::Unknown);
  EXPECT_EQ(languageName(SystemLanguage::Vietnamese), "Vietnamese");
  EXPECT_EQ(languageFromName(languageName(SystemLanguage::Chinese)), SystemLanguage::Chinese);
}

TEST(InputTest, DeviceInfoDescribesThisMachine) {
  const SystemInfo d = queryDeviceInfo();
  // The values differ from machine to machine, so only their presence is checked.
  EXPECT_GT(d.systemMemoryMB, 0);
  EXPECT_FALSE(d.operatingSystem.empty());
}

}  // namespace
}  // namespace cb
