#include "platform/sdl/sdl_events.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "platform/core/world.h"
#include "platform/render/graphics.h"
#include "platform/ui/keyboard.h"

namespace cb {
namespace {

using K = PumpEvent::Kind;

TEST(FingerNumbersTest, SmallestFreeNumberPerFinger) {
  FingerNumbers f;
  EXPECT_EQ(f.acquire(7, 1000), 0);
  EXPECT_EQ(f.acquire(7, 2000), 1);
  EXPECT_EQ(f.acquire(9, 1000), 2);  // another touch device, another finger
  EXPECT_EQ(f.acquire(7, 1000), 0);  // already known
  EXPECT_EQ(f.release(7, 1000), 0);
  EXPECT_EQ(f.find(7, 1000), -1);
  EXPECT_EQ(f.release(7, 1000), -1);
  // Numbers 1 and 2 are still held here, so the new finger fills the gap at 0 instead of getting
  // 3.
  EXPECT_EQ(f.acquire(7, 3000), 0);  // the lifted finger's number is reused
  EXPECT_EQ(f.find(9, 1000), 2);
  f.clear();
  EXPECT_EQ(f.acquire(1, 1), 0);
}

TEST(EventCoordinatesTest, TopLeftPointsBecomeBottomLeftPixels) {
  struct Case {
    int x, y, windowW, windowH, screenW, screenH;
    Vec2 expected;
  };
  // A mouse position names a whole point, so its middle is scaled before the row is flipped. For
  // 10,5 in a 50 × 25 window on a 100 × 50 screen, x is 10.5 × 2 = 21, the row from the top is 5.5
  // × 2 = 11, and y is 50 - 1 - 11 = 38.
  const Case cases[] = {
      {0, 0, 100, 50, 100, 50, {0, 49}},     // top-left pixel
      {99, 49, 100, 50, 100, 50, {99, 0}},   // bottom-right pixel
      {30, 10, 100, 50, 100, 50, {30, 39}},  // row r lands in row height - 1 - r
      {10, 5, 50, 25, 100, 50, {21, 38}},    // two pixels a point: the point's middle
      {5, 5, 0, 0, 100, 50, {5, 44}},        // unknown window size: one pixel a point
  };
  for (const Case& c : cases)
    EXPECT_EQ(mouseToScreen(c.x, c.y, c.windowW, c.windowH, c.screenW, c.screenH), c.expected)
        << c.x << "," << c.y;
  // Touches arrive as fractions of the screen and are flipped without the mouse's one-pixel step:
  // y is (1 - 0.25) × 40 = 30. A touch at the very top therefore gives the full height, one more
  // than the highest mouse row.
  EXPECT_EQ(touchToScreen(0.5f, 0.25f, 100, 40), (Vec2{50, 30}));
  EXPECT_EQ(touchToScreen(0, 1, 100, 40), (Vec2{0, 0}));
}

TEST(EventCoordinatesTest, HighDensityWindowsMapPointsToTheirPixels) {
  // A 360 x 480 window drawn 2x: every point covers 2 x 2 pixels, and the mouse lands on the
  // pixel under the point's centre. The same after a resize to 700 x 500 points.
  EXPECT_EQ(mouseToScreen(0, 0, 360, 480, 720, 960), (Vec2{1, 958}));
  EXPECT_EQ(mouseToScreen(359, 479, 360, 480, 720, 960), (Vec2{719, 0}));
  EXPECT_EQ(mouseToScreen(350, 10, 700, 500, 1400, 1000), (Vec2{701, 978}));
  // 1.5x: a point's centre at 1.5 x + 0.75.
  EXPECT_EQ(mouseToScreen(100, 0, 400, 300, 600, 450), (Vec2{150, 449}));
}

TEST(EventCoordinatesTest, DensityIsTheDisplaysOrNinetySixAPixelOfAWindowUnit) {
  struct Case {
    float display;
    int drawable, window;
    float expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {141, 1080, 540, 141},  // the display's own answer wins
      {0, 1080, 540, 192},    // a 2x screen
      {0, 810, 540, 144},    {nan, 1080, 540, 192},
      {-3, 1080, 540, 192},  {0, 540, 540, 0},  // one pixel a unit: unknown
      {0, 0, 540, 0},        {0, 540, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(screenDpi(c.display, c.drawable, c.window), c.expected)
        << c.display << " " << c.drawable << "/" << c.window;
}

TEST(EventCoordinatesTest, KeyNamesAreSdlNamesInLowerCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"Escape", "escape"},
      {"escape", "escape"},
      {"Z", "z"},
      {"z", "z"},
      {"Return", "return"},
      {"space", "space"},
      {"F1", "f1"},
      {"+", "+"},
      {"keypad enter", "keypad enter"},
      {"nosuchkey", ""},
      {"", ""},
  };
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(canonicalKeyName(name), expected) << name;
}

// Keeps the calls in order, so a test sees repeated notifications as well as absent ones.
struct Listener : Component {
  std::vector<std::string> seen;
  void onApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
  void onApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
};

class EventPumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = GraphicsDevice::createHeadless(200, 100);
    ASSERT_TRUE(device);
    pump = std::make_unique<EventPump>(*device);
    listener = world.createNode("listener")->addComponent<Listener>();
    world.input().beginFrame();
  }
  void send(PumpEvent e) { pump->handle(world, e); }
  static PumpEvent finger(K kind, int64_t id, float x, float y) {
    PumpEvent e;
    e.kind = kind;
    e.touchId = 1;
    e.fingerId = id;
    e.fx = x;
    e.fy = y;
    return e;
  }
  // The window size equals the headless device's 200 × 100, so one point is one pixel and y comes
  // out as 99 - y.
  static PumpEvent mouse(K kind, int x, int y, int button = 1, bool fromTouch = false) {
    PumpEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.windowWidth = 200;
    e.windowHeight = 100;
    e.button = button;
    e.fromTouch = fromTouch;
    return e;
  }

  // Members are destroyed in reverse order, so the pump goes before the device it was built on.
  World world;
  std::unique_ptr<GraphicsDevice> device;
  std::unique_ptr<EventPump> pump;
  Listener* listener = nullptr;
};

TEST_F(EventPumpTest, FingersBecomeNumberedTouchesAndTheirMouseCopiesAreDropped) {
  send(finger(K::FingerDown, 555, 0.25f, 0.5f));
  send(mouse(K::MouseDown, 50, 50, 1, /*fromTouch=*/true));
  send(finger(K::FingerDown, 777, 0.75f, 0.5f));
  const Input& in = world.input();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touch(0).fingerId, 0);
  EXPECT_EQ(in.touch(0).position, (Vec2{50, 50}));
  EXPECT_EQ(in.touch(1).fingerId, 1);
  // The press comes from the first finger itself, which also acts as the primary button.
  EXPECT_TRUE(in.mouseButtonDown());

  world.input().beginFrame();
  send(finger(K::FingerMove, 777, 0.5f, 0.0f));
  EXPECT_EQ(in.touch(1).position, (Vec2{100, 100}));
  send(finger(K::FingerUp, 555, 0.375f, 0.5f));
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.touch(0).position, (Vec2{75, 50}));  // lifted where SDL last saw it
  send(finger(K::FingerUp, 12345, 0, 0));           // never came down: ignored

  world.input().beginFrame();
  send(finger(K::FingerDown, 999, 0.1f, 0.1f));
  // The ended touch left the list at beginFrame, so finger 777 moved to index 0 while keeping its
  // number 1. An index is a place in the list, not a finger's number.
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touch(1).fingerId, 0);  // the free number again
}

TEST_F(EventPumpTest, MouseLeftButtonIsThePrimaryButton) {
  const Input& in = world.input();
  send(mouse(K::MouseDown, 20, 10, /*button=*/3));
  EXPECT_FALSE(in.mouseButton());
  // Other buttons still move the pointer, though they do not press.
  EXPECT_EQ(in.mousePosition(), (Vec3{20, 89, 0}));
  send(mouse(K::MouseDown, 30, 0));
  EXPECT_TRUE(in.mouseButtonDown());
  EXPECT_EQ(in.mousePosition(), (Vec3{30, 99, 0}));
  send(mouse(K::MouseMove, 31, 1));
  send(mouse(K::MouseUp, 32, 2));
  EXPECT_TRUE(in.mouseButtonUp());
  EXPECT_EQ(in.mousePosition(), (Vec3{32, 97, 0}));
  // The back button is the back key, for one frame, and never a press.
  world.input().beginFrame();
  send(mouse(K::MouseDown, 40, 5, /*button=*/4));
  EXPECT_TRUE(in.backKey());
  EXPECT_FALSE(in.mouseButtonDown());
  send(mouse(K::MouseUp, 40, 5, /*button=*/4));
  world.input().beginFrame();
  EXPECT_FALSE(in.backKey());
}

TEST_F(EventPumpTest, FocusAndMinimisingReachTheComponentsOnce) {
  send(finger(K::FingerDown, 5, 0.5f, 0.5f));
  PumpEvent e;
  e.kind = K::FocusLost;
  send(e);
  // Losing focus lifts the held finger and releases the primary button, with no FingerUp sent.
  EXPECT_FALSE(world.input().anyFingerDown());
  EXPECT_TRUE(world.input().mouseButtonUp());
  // Only changes are reported: the second Minimised and Background find the program already
  // paused, and Foreground finds it already resumed.
  for (K k :
       {K::FocusGained, K::Minimised, K::Minimised, K::Background, K::Restored, K::Foreground}) {
    e.kind = k;
    send(e);
  }
  const std::vector<std::string> expected = {"blur", "focus", "pause", "resume"};
  EXPECT_EQ(listener->seen, expected);
  // A finger lifted by losing focus is a new touch when it moves again.
  world.input().beginFrame();
  world.input().beginFrame();
  send(finger(K::FingerMove, 5, 0.1f, 0.1f));
  // The move alone brings no touch back.
  EXPECT_EQ(world.input().touchCount(), 0);
}

TEST_F(EventPumpTest, AResizeEndsTheGestureAndTheScreenFollowsTheDevice) {
  world.screen() = {200, 100, 0};
  PumpEvent resized;
  resized.kind = K::Resized;
  // Another display of the same size: the stroke goes on.
  send(finger(K::FingerDown, 5, 0.5f, 0.5f));
  send(resized);
  EXPECT_TRUE(world.input().anyFingerDown());

  ASSERT_TRUE(device->resize(300, 120));
  world.input().beginFrame();
  send(resized);
  EXPECT_EQ(world.screen().width, 300);
  EXPECT_EQ(world.screen().height, 120);
  const Input& in = world.input();
  EXPECT_FALSE(in.anyFingerDown());
  EXPECT_TRUE(in.mouseButtonUp());
  // The lifted finger moving again is no touch; the mouse maps with the new size.
  world.input().beginFrame();
  send(finger(K::FingerMove, 5, 0.1f, 0.1f));
  EXPECT_EQ(in.touchCount(), 0);
  PumpEvent m = mouse(K::MouseMove, 150, 0);
  m.windowWidth = 300;
  m.windowHeight = 120;
  send(m);
  EXPECT_EQ(in.mousePosition(), (Vec3{150, 119, 0}));
}

TEST_F(EventPumpTest, TheFullscreenKeyNeverReachesTheWorld) {
  PumpEvent k;
  k.kind = K::Key;
  k.key = "F11";
  send(k);
  k.repeat = true;
  send(k);
  k.key = "F10";
  send(k);
  const Input& in = world.input();
  ASSERT_EQ(in.keysDown().size(), 1u);
  EXPECT_TRUE(in.keyDown("f10"));
  EXPECT_FALSE(device->fullscreen());  // headless: there is no display to fill
}

TEST_F(EventPumpTest, DroppedFilesLastOneFrame) {
  PumpEvent d;
  d.kind = K::DropFile;
  d.text = "/home/me/Pictures/cat one.jpg";
  send(d);
  d.text = "/tmp/second.png";
  send(d);
  d.text.clear();
  send(d);  // no path, nothing to take
  const std::vector<std::string> expected = {"/home/me/Pictures/cat one.jpg", "/tmp/second.png"};
  EXPECT_EQ(world.input().droppedFiles(), expected);
  world.input().beginFrame();
  EXPECT_TRUE(world.input().droppedFiles().empty());
}

TEST_F(EventPumpTest, KeysTextWheelAndQuit) {
  PumpEvent k;
  k.kind = K::Key;
  k.key = "Z";
  k.ctrl = true;
  send(k);
  k.repeat = true;
  send(k);  // repeats of ordinary keys count
  k.key = "Escape";
  k.ctrl = false;
  send(k);  // a repeated back key does not
  PumpEvent t;
  t.kind = K::Text;
  t.text = "é";
  send(t);
  PumpEvent w;
  w.kind = K::Wheel;
  w.wheel = -1.5f;
  send(w);
  const Input& in = world.input();
  // The two entries are the first z and its repeat; the repeated Escape adds none.
  ASSERT_EQ(in.keysDown().size(), 2u);
  EXPECT_TRUE(in.keyDown("z", true));
  EXPECT_FALSE(in.backKey());
  EXPECT_EQ(in.textInput(), "é");
  EXPECT_FLOAT_EQ(in.wheelDelta(), -1.5f);

  // An input method's composition lasts over frames until it is typed.
  PumpEvent c;
  c.kind = K::Editing;
  c.text = "にほ";
  c.cursor = utf8Offset(c.text, 1);
  send(c);
  world.input().beginFrame();
  EXPECT_EQ(in.composition(), "にほ");
  // The cursor counts bytes, not characters: the first kana takes three bytes in UTF-8.
  EXPECT_EQ(in.compositionCursor(), 3u);
  t.text = "日本";
  send(t);
  EXPECT_EQ(in.composition(), "");
  EXPECT_EQ(in.textInput(), "日本");
  EXPECT_EQ(utf8Offset("aé中", 2), 3u);
  // An index past the end stops at the text's length, 1 + 2 + 3 = 6 bytes, and a negative one at
  // 0.
  EXPECT_EQ(utf8Offset("aé中", 9), 6u);
  EXPECT_EQ(utf8Offset("abc", -1), 0u);

  EXPECT_FALSE(world.quitRequested());
  PumpEvent q;
  q.kind = K::Quit;
  send(q);
  EXPECT_TRUE(world.quitRequested());
}

// Typing faster than the frames: every text SDL hands over in one frame reaches the open
// keyboard, in order, and input-method editing between them takes none of it.
TEST_F(EventPumpTest, EveryTextOfAFrameReachesTheKeyboardInOrder) {
  auto kb = OnScreenKeyboard::open(world, "");
  world.stepFixed();  // text of the frame the keyboard opens in is not its own
  world.input().beginFrame();
  const auto text = [&](const char* t) {
    PumpEvent e;
    e.kind = K::Text;
    e.text = t;
    send(e);
  };
  const auto editing = [&](const char* t) {
    PumpEvent e;
    e.kind = K::Editing;
    e.text = t;
    e.cursor = e.text.size();
    send(e);
  };
  text("П");
  text("р");
  editing("и");
  editing("");
  text("и");
  editing("в");
  text("в");
  text("ет мир");
  world.stepFixed();
  EXPECT_EQ(kb->text(), "Привет мир");
  EXPECT_TRUE(kb->composition().empty());
  // A composition left open at the end of the frame shows after the text, and is typed later.
  world.input().beginFrame();
  editing("!");
  world.stepFixed();
  EXPECT_EQ(kb->shownText(), "Привет мир!");
  world.input().beginFrame();
  text("!");
  world.stepFixed();
  EXPECT_EQ(kb->text(), "Привет мир!");
}

}  // namespace
}  // namespace cb
