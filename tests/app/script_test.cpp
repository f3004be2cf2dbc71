#include "app/script.h"

#include <gtest/gtest.h>

#include "app/app_runner.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/graphics.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_canvas.h"

namespace cb {
namespace {

using Op = ScriptCommand::Op;

TEST(ScriptParseTest, ReadsEveryCommand) {
  const ScriptParse p = parseScript(
      "# a comment\n"
      "\n"
      "down 10 20\r\n"
      "move 11.5 -2 # trailing comment\n"
      "down 1 2 3\n"
      "up 3\n"
      "up\n"
      "tap 5 6\n"
      "drag 0 0 100 50 4\n"
      "pinch 200 300 50 150 10\n"
      "key escape\n"
      "key Ctrl+Shift+Z\n"
      "key ctrl++\n"
      "key keypad enter\n"
      "type  hello # not a comment\n"
      "frames 7\n"
      "wait 0.1\n"
      "wait 1.01\n"
      "press Main Camera\n"
      "shot out dir/a.PNG\n"
      "wheel -2\n"
      "wheel 1.5 300 400\n"
      "focus off\n"
      "pause ON\n"
      "  QUIT\n",
      "s.txt");
  ASSERT_TRUE(p.ok()) << p.errors.front();
  const auto& c = p.script.commands;
  ASSERT_EQ(c.size(), 23u);
  EXPECT_EQ(c[0].op, Op::Down);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[0].from, (Vec2{10, 20}));
  EXPECT_EQ(c[0].finger, 0);
  EXPECT_EQ(c[1].from, (Vec2{11.5f, -2}));
  EXPECT_EQ(c[2].finger, 3);
  EXPECT_EQ(c[3].finger, 3);
  EXPECT_EQ(c[6].op, Op::Drag);
  EXPECT_EQ(c[6].to, (Vec2{100, 50}));
  EXPECT_EQ(c[6].frameCount(), 6);
  EXPECT_EQ(c[7].op, Op::Pinch);
  EXPECT_EQ(c[7].d1, 50);
  EXPECT_EQ(c[7].d2, 150);
  EXPECT_EQ(c[7].frameCount(), 12);
  EXPECT_EQ(c[8].key.key, "escape");
  EXPECT_EQ(c[9].key.key, "z");
  EXPECT_TRUE(c[9].key.ctrl && c[9].key.shift && !c[9].key.alt);
  EXPECT_EQ(c[10].key.key, "+");
  EXPECT_TRUE(c[10].key.ctrl);
  EXPECT_EQ(c[11].key.key, "keypad enter");
  EXPECT_EQ(c[12].text, "hello # not a comment");
  EXPECT_EQ(c[13].frameCount(), 7);
  EXPECT_EQ(c[14].frameCount(), 3);  // 0.1 s is 3 frames, not 4
  EXPECT_EQ(c[15].frameCount(), 31);
  EXPECT_EQ(c[16].text, "Main Camera");
  EXPECT_EQ(c[16].frameCount(), 3);
  EXPECT_EQ(c[17].text, "out dir/a.PNG");
  EXPECT_EQ(c[17].frameCount(), 0);
  EXPECT_EQ(c[18].d1, -2);
  EXPECT_FALSE(c[18].hasPoint);  // the screen's centre, when it plays
  EXPECT_EQ(c[19].d1, 1.5f);
  EXPECT_TRUE(c[19].hasPoint);
  EXPECT_EQ(c[19].from, (Vec2{300, 400}));
  EXPECT_FALSE(c[20].on);
  EXPECT_TRUE(c[21].on);
  EXPECT_EQ(c[22].op, Op::Quit);
}

TEST(ScriptParseTest, BadLinesNameTheirLineAndTheFault) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"jump 1 2", "unknown command 'jump'"},
      {"tap 1", "tap expects X Y"},
      {"tap 1 2 3", "tap expects X Y"},
      {"tap x 2", "'x' is not a number"},
      {"tap nan 2", "'nan' is not a number"},
      {"tap 1 inf", "'inf' is not a number"},
      {"down 1 2 -1", "the finger id must be a whole number from 0 to 31, not '-1'"},
      {"down 1 2 1.5", "the finger id must be a whole number"},
      {"move 1 2", "finger 0 is not down"},
      {"up 2", "finger 2 is not down"},
      {"drag 0 0 1 1 0", "FRAMES must be a whole number from 1"},
      {"drag 0 0 1 1", "drag expects X1 Y1 X2 Y2 FRAMES"},
      {"pinch 1 1 -5 10 3", "pinch distances must not be negative"},
      {"frames -1", "N must be a whole number from 0"},
      {"frames 2000000", "N must be a whole number from 0 to 1000000"},
      {"wait -1", "SECONDS must be from 0"},
      {"key", "key expects NAME"},
      {"key ctrl+nosuchkey", "key: unknown key 'nosuchkey'"},
      {"type", "type expects the TEXT"},
      {"press", "press expects the NAME"},
      {"shot", "shot expects FILE.png"},
      {"shot out.jpg", "must end in .png, not 'out.jpg'"},
      {"quit now", "quit expects no arguments"},
      {"wheel", "wheel expects DELTA [X Y]"},
      {"wheel 1 200", "wheel expects DELTA [X Y]"},
      {"wheel 1 200 300 4", "wheel expects DELTA [X Y]"},
      {"wheel 1 200 y", "'y' is not a number"},
      {"focus maybe", "focus expects on or off"},
      {"resize 400", "resize expects W H"},
      {"resize 0 300", "W must be a whole number from 1 to 8192, not '0'"},
      {"resize 400 8193", "H must be a whole number from 1 to 8192, not '8193'"},
      {"resize 400.5 300", "W must be a whole number"},
      {"resize 400 -1", "H must be a whole number"},
      {"resize wide 300", "W must be a whole number"},
  };
  for (const Case& c : cases) {
    const ScriptParse p = parseScript(std::string("frames 1\n") + c.line + "\n", "bad.txt");
    ASSERT_EQ(p.errors.size(), 1u) << c.line;
    EXPECT_EQ(p.errors[0].rfind("bad.txt:2: ", 0), 0u) << p.errors[0];
    EXPECT_NE(p.errors[0].find(c.message), std::string::npos) << p.errors[0];
  }
}

TEST(ScriptParseTest, FingersAreFollowedThroughTheScript) {
  const ScriptParse p = parseScript(
      "down 1 1\n"
      "down 2 2\n"  // 2: finger 0 twice
      "tap 3 3\n"   // 3: tap needs finger 0
      "down 4 4 1\n"
      "pinch 0 0 1 2 3\n"  // 5: fingers 0 and 1 are down
      "focus off\n"        // lifts them all
      "tap 3 3\n"
      "up\n"  // 8: nothing is down any more
      "down 5 5\n"
      "resize 100 80\n"  // lifts them all too
      "up\n",            // 11
      "f.txt");
  ASSERT_EQ(p.errors.size(), 5u);
  EXPECT_EQ(p.errors[0], "f.txt:2: finger 0 is already down");
  EXPECT_EQ(p.errors[1], "f.txt:3: finger 0 is already down");
  EXPECT_EQ(p.errors[2], "f.txt:5: finger 0 is already down");
  EXPECT_EQ(p.errors[3], "f.txt:8: finger 0 is not down");
  EXPECT_EQ(p.errors[4], "f.txt:11: finger 0 is not down");
}

// Left in place, the three bytes of the mark would become part of the first word, and `frames`
// would be an unknown command.
TEST(ScriptParseTest, AByteOrderMarkAtTheStartIsSkipped) {
  const ScriptParse p = parseScript(
      "\xEF\xBB\xBF"
      "frames 2\r\ntap 1 1\n",
      "bom.txt");
  ASSERT_TRUE(p.ok()) << p.errors.front();
  ASSERT_EQ(p.script.commands.size(), 2u);
  EXPECT_EQ(p.script.commands[0].frameCount(), 2);
}

// Up to 20 errors are listed as they are; beyond that one closing entry gives the number left out,
// so the list never has more than 21 entries here. For 250 bad lines it says 250 - 20 = 230, and
// for 21 it uses the singular.
TEST(ScriptParseTest, TheErrorListStopsAfterTwentyLinesWithACountOfTheRest) {
  struct Case {
    int badLines;
    std::string last;  // the list's last entry
  };
  const Case cases[] = {
      {20, "many.txt:20: unknown command 'jump'"},
      {21, "many.txt: 1 more bad line not listed"},
      {250, "many.txt: 230 more bad lines not listed"},
  };
  for (const Case& c : cases) {
    std::string source;
    for (int i = 0; i < c.badLines; ++i)
      source += "jump\n";
    const ScriptParse p = parseScript(source, "many.txt");
    ASSERT_EQ(p.errors.size(), c.badLines > 20 ? 21u : 20u) << c.badLines;
    EXPECT_EQ(p.errors[19], "many.txt:20: unknown command 'jump'");
    EXPECT_EQ(p.errors.back(), c.last);
  }
}

// The limit is counted in bytes, but a cut must not split a UTF-8 letter. `accents` is 1 + 60 × 2
// = 121 bytes long, and its fortieth accented letter fills bytes 80 and 81, so the quote stops
// after 1 + 39 × 2 = 79 bytes.
TEST(ScriptParseTest, MessagesQuoteAtMostEightyBytesOfAToken) {
  const std::string x80(80, 'x');
  std::string accents = "a";  // 'a', then two-byte letters: byte 80 falls inside one
  for (int i = 0; i < 60; ++i)
    accents += "\xC3\xA9";
  std::string accents79 = "a";
  for (int i = 0; i < 39; ++i)
    accents79 += "\xC3\xA9";
  struct Case {
    std::string line, message;
  };
  // Exactly 80 bytes are quoted whole; the dots appear from 81 on. The last two cases show that
  // the limit holds for arguments as well as for command names.
  const Case cases[] = {
      {x80, "unknown command '" + x80 + "'"},
      {x80 + "y", "unknown command '" + x80 + "...'"},
      {accents, "unknown command '" + accents79 + "...'"},
      {"tap " + x80 + "yz 1", "'" + x80 + "...' is not a number"},
      {"shot " + x80 + ".jpg", "shot: the file name must end in .png, not '" + x80 + "...'"},
  };
  for (const Case& c : cases) {
    const ScriptParse p = parseScript(c.line + "\n", "q.txt");
    ASSERT_EQ(p.errors.size(), 1u) << c.line;
    EXPECT_EQ(p.errors[0], "q.txt:1: " + c.message);
  }
}

// With no line to blame, the message has the path without a line number. The end of the message is
// left open.
TEST(ScriptParseTest, AMissingFileIsOneError) {
  const ScriptParse p = loadScript("/nonexistent/dir/script.txt");
  ASSERT_EQ(p.errors.size(), 1u);
  EXPECT_EQ(p.errors[0].rfind("/nonexistent/dir/script.txt: cannot read the script", 0), 0u)
      << p.errors[0];
}

// ---- playing ----

// A frame as the app runs it, without rendering; records what the input showed.
struct Frame {
  int touches;
  bool down, held, up;
  Vec3 pointer;
  // One entry for each touch in the input's order, so that a two-finger gesture can be checked
  // finger by finger, which `pointer` cannot show.
  std::vector<Vec2> positions;
};

class ScriptPlayTest : public ::testing::Test {
 protected:
  // Plays `source` until the world is asked to quit and returns one `Frame` per frame run.
  // `maxFrames` ends a script that would never finish, such as an `until` whose line never comes.
  // The parse is checked with EXPECT because gtest's ASSERT macros cannot be used in a function
  // that returns a value.
  std::vector<Frame> play(const std::string& source, int maxFrames = 200) {
    ScriptParse p = parseScript(source, "play.txt");
    EXPECT_TRUE(p.ok()) << (p.ok() ? "" : p.errors.front());
    // Stands in for writing the picture: it notes the path and the number of the frame at that
    // moment, and answers with `shotResult`.
    ScriptPlayer player(std::move(p.script), [this](const std::string& path, std::string*) {
      shots.push_back({path, static_cast<int>(world.time().frameCount)});
      return shotResult;
    });
    std::vector<Frame> frames;
    while (!world.quitRequested() && static_cast<int>(frames.size()) < maxFrames) {
      // The player must act after the input has begun its frame and before the world steps, so
      // that the step sees the touches of this very frame.
      world.input().beginFrame();
      player.beginFrame(world);
      world.stepFixed();
      const Input& in = world.input();
      Frame f{in.touchCount(),    in.mouseButtonDown(), in.mouseButton(),
              in.mouseButtonUp(), in.mousePosition(),   {}};
      for (const Touch& t : in.touches())
        f.positions.push_back(t.position);
      frames.push_back(f);
      player.afterRender(world);
    }
    // The player is local to this call, so its error is copied out for the test to read.
    error = player.error();
    return frames;
  }

  struct Shot {
    std::string path;
    int frame;
  };
  World world;
  std::vector<Shot> shots;
  // Set to false before `play` to act out a picture that cannot be written.
  bool shotResult = true;
  std::string error;
};

// The finger goes down, rests for a frame and lifts, with the pointer on the spot even in the
// lifting frame. When the last command is done the player itself asks the world to quit.
TEST_F(ScriptPlayTest, TapIsDownHeldUp) {
  const auto f = play("tap 30 40\n");
  ASSERT_EQ(f.size(), 3u);
  EXPECT_TRUE(f[0].down && f[0].held && !f[0].up);
  EXPECT_TRUE(!f[1].down && f[1].held && !f[1].up);
  EXPECT_TRUE(!f[2].down && !f[2].held && f[2].up);
  for (const Frame& fr : f)
    EXPECT_EQ(fr.pointer, (Vec3{30, 40, 0}));
  EXPECT_TRUE(world.quitRequested());
}

// The first frame touches down at the start, the next three each go a third of the way, (10, -20),
// and the fifth lifts where the fourth arrived. The target is thus reached while the finger is
// still held.
TEST_F(ScriptPlayTest, DragMovesLinearlyAndEndsOnTheTarget) {
  const auto f = play("drag 0 0 30 -60 3\n");
  ASSERT_EQ(f.size(), 5u);
  const Vec2 expected[] = {{0, 0}, {10, -20}, {20, -40}, {30, -60}, {30, -60}};
  for (size_t i = 0; i < f.size(); ++i)
    EXPECT_EQ(f[i].pointer.xy(), expected[i]) << "frame " << i;
  EXPECT_TRUE(f[0].down);
  EXPECT_TRUE(f[3].held && !f[3].up);
  EXPECT_TRUE(f[4].up);
}

// The two distances are from finger to finger, so each finger stands half of that from the centre:
// 20 to 60 gives 10, 20 and 30, and 30 again while lifting. Lifted fingers still count as touches
// in their last frame.
TEST_F(ScriptPlayTest, PinchSpreadsTwoFingersAboutTheCentre) {
  const auto f = play("pinch 100 50 20 60 2\n");
  ASSERT_EQ(f.size(), 4u);
  const float half[] = {10, 20, 30, 30};
  for (size_t i = 0; i < f.size(); ++i) {
    ASSERT_EQ(f[i].touches, 2) << "frame " << i;
    EXPECT_EQ(f[i].positions[0], (Vec2{100 - half[i], 50})) << "frame " << i;
    EXPECT_EQ(f[i].positions[1], (Vec2{100 + half[i], 50})) << "frame " << i;
  }
  EXPECT_TRUE(f[0].down);
  EXPECT_TRUE(f[3].up);
}

// Runs its own loop because `play` does not note keys, text or dropped files. Six commands must
// give six entries, and finger 2 stays down through the ones between its `down` and `up`. `drop`
// keeps blanks inside its path but, unlike `type`, leaves out a trailing comment.
TEST_F(ScriptPlayTest, FingerCommandsKeyTextAndDropTakeOneFrameEach) {
  ScriptParse p = parseScript(
      "down 1 1 2\nkey ctrl+z\ntype hi\ndrop my pictures/cat.png # a path with a blank\n"
      "move 5 5 2\nup 2\n",
      "k.txt");
  ASSERT_TRUE(p.ok());
  ScriptPlayer player(std::move(p.script), [](const std::string&, std::string*) { return true; });
  std::vector<std::string> seen;
  while (!world.quitRequested()) {
    world.input().beginFrame();
    player.beginFrame(world);
    const Input& in = world.input();
    std::string s = std::to_string(in.touchCount());
    if (in.keyDown("z", true)) s += " ctrl+z";
    if (!in.textInput().empty()) s += " text " + in.textInput();
    for (const std::string& file : in.droppedFiles())
      s += " drop " + file;
    if (in.touchCount() > 0) s += " finger " + std::to_string(in.touch(0).fingerId);
    seen.push_back(s);
    world.stepFixed();
    player.afterRender(world);
  }
  const std::vector<std::string> expected = {
      "1 finger 2",         "1 ctrl+z finger 2",
      "1 text hi finger 2", "1 drop my pictures/cat.png finger 2",
      "1 finger 2",         "1 finger 2"};
  EXPECT_EQ(seen, expected);
  // No new input frame has begun since the loop ended, so the lifted touch can still be read.
  EXPECT_EQ(world.input().touch(0).phase, TouchPhase::Ended);
}

TEST_F(ScriptPlayTest, WaitAndFramesCountFrames) {
  // 4 + 0.5 × 30 + 0 = 19: `frames 0` takes no frame at all.
  EXPECT_EQ(play("frames 4\nwait 0.5\nframes 0\n").size(), 19u);
}

TEST_F(ScriptPlayTest, ShotsCaptureTheFrameDrawnLast) {
  // Frame 1 is run for the leading shot, the tap takes frames 2 to 4, both later shots show frame
  // 4, and `frames 2` takes 5 and 6.
  const auto f = play("shot first.png\ntap 1 1\nshot a.png\nshot b.png\nframes 2\n");
  // The leading shot needs a frame to show; the others act on the tap's last frame.
  EXPECT_EQ(f.size(), 6u);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[0].path, "first.png");
  EXPECT_EQ(shots[0].frame, 1);
  EXPECT_EQ(shots[1].path, "a.png");
  EXPECT_EQ(shots[1].frame, 4);
  EXPECT_EQ(shots[2].frame, 4);
}

// Logs "tick N" in its Nth frame.
struct Ticker : Component {
  int n = 0;
  void update() override { log("tick " + std::to_string(++n)); }
};

TEST_F(ScriptPlayTest, UntilLetsFramesPassUntilTheAppLogsItsLine) {
  // `until` must find its line even when the log is not echoed.
  setLogEcho(false);
  world.createNode("ticker")->addComponent<Ticker>();
  play("frames 1\nuntil tick 7\nshot ready.png\n");
  EXPECT_TRUE(error.empty()) << error;
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].frame, 8);  // the frame after the line, which `until` itself takes
}

// "tick 2" is logged in frame 2, while `frames 3` is still running. `until` accepts it all the
// same and takes just frame 4; if it looked at new lines alone, a line logged too early would be
// missed.
TEST_F(ScriptPlayTest, UntilCountsALineTheCommandBeforeItCaused) {
  setLogEcho(false);
  world.createNode("ticker")->addComponent<Ticker>();
  play("frames 3\nuntil tick 2\nshot ready.png\n");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].frame, 4);
}

// The tap's three frames are all that run: `quit` adds none, and the 100 frames after it never
// start.
TEST_F(ScriptPlayTest, QuitEndsTheSessionEarly) {
  const auto f = play("tap 1 1\nquit\nframes 100\n");
  EXPECT_EQ(f.size(), 3u);
  EXPECT_TRUE(error.empty());
}

// The player can ask for the end only from within a frame, so even a script without commands needs
// one.
TEST_F(ScriptPlayTest, AnEmptyScriptRunsOneFrame) {
  EXPECT_EQ(play("# nothing\n").size(), 1u);
}

TEST_F(ScriptPlayTest, AFailedShotStopsWithItsLine) {
  shotResult = false;
  const auto f = play("frames 2\nshot x.png\nframes 50\n");
  EXPECT_EQ(f.size(), 2u);
  EXPECT_EQ(error.rfind("play.txt:2: shot: cannot write 'x.png'", 0), 0u) << error;
}

// A component whose place on the screen is set by the test; while `rect` is empty it says that it
// has none.
struct Box : Component {
  std::optional<Rect> rect;
  std::optional<Rect> screenRect() const override { return rect; }
};

TEST_F(ScriptPlayTest, ResizeChangesTheScreenBetweenFramesAndEndsTheGesture) {
  auto device = GraphicsDevice::createHeadless(200, 100);
  ASSERT_TRUE(device);
  world.setGraphics(device.get());
  world.screen() = {200, 100, 120};
  const auto f = play(
      "down 10 10\n"
      "move 20 10\n"
      "resize 300 150\n"
      "tap 5 5\n");
  ASSERT_EQ(f.size(), 6u);
  EXPECT_TRUE(f[1].held);
  // The finger and the button it drives end in the resize's frame, with an up.
  EXPECT_TRUE(f[2].up && !f[2].held);
  EXPECT_EQ(f[2].touches, 1);  // cancelled, and gone with the next frame
  EXPECT_TRUE(f[3].down);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_EQ(device->width(), 300);
  EXPECT_EQ(device->height(), 150);
  EXPECT_EQ(world.screen().width, 300);
  EXPECT_EQ(world.screen().height, 150);
  EXPECT_EQ(world.screen().dpi, 120);  // headless the density stays
  world.setGraphics(nullptr);
}

TEST_F(ScriptPlayTest, ResizeWithoutAScreenStopsWithItsLine) {
  play("frames 1\nresize 300 150\nframes 5\n");
  EXPECT_EQ(error, "play.txt:2: resize: there is no screen to make 300x150");
}

TEST_F(ScriptPlayTest, PressTapsTheCentreOfTheNamedObject) {
  Node* n = world.createNode("Play Button");
  n->addComponent<Box>();  // no extent: the next component answers
  n->addComponent<Box>()->rect = Rect{100, 200, 50, 20};
  const auto f = play("press Play Button\n");
  ASSERT_EQ(f.size(), 3u);
  EXPECT_TRUE(f[0].down);
  // The centre of the rectangle: 100 + 50 / 2 = 125 and 200 + 20 / 2 = 210.
  EXPECT_EQ(f[0].pointer, (Vec3{125, 210, 0}));
  EXPECT_TRUE(f[2].up);
  EXPECT_TRUE(error.empty());
}

// An inactive object is reported just like a missing one, while one without a place and one
// outside the screen have messages of their own. "Below" has its centre at -80 + 40 / 2 = -60,
// under the lower edge.
TEST_F(ScriptPlayTest, PressFailsOnAMissingOrHiddenObject) {
  world.createNode("Hidden")->setActive(false);
  world.createNode("Flat")->addComponent<Box>();
  // Slid below the screen, as a lowered bar's buttons are.
  world.createNode("Below")->addComponent<Box>()->rect = Rect{100, -80, 50, 40};
  struct Run {
    const char* script;
    const char* message;
  };
  const Run runs[] = {
      {"frames 1\npress Nothing\n", "play.txt:2: press: no active object named 'Nothing'"},
      {"press Hidden\n", "play.txt:1: press: no active object named 'Hidden'"},
      {"press Flat\n", "play.txt:1: press: 'Flat' has nothing on the screen to tap"},
      {"press Below\n", "play.txt:1: press: 'Below' is off the screen"},
  };
  for (const Run& r : runs) {
    ScriptParse p = parseScript(r.script, "play.txt");
    ASSERT_TRUE(p.ok());
    ScriptPlayer player(std::move(p.script));
    // The world is shared by the runs, so the loop watches the player's own `failed()` and not the
    // world's wish to quit. Five frames are enough, since the longest script reaches its `press`
    // after one.
    for (int i = 0; i < 5 && !player.failed(); ++i) {
      world.input().beginFrame();
      player.beginFrame(world);
      world.stepFixed();
      player.afterRender(world);
    }
    EXPECT_EQ(player.error(), r.message);
    // A refused press must not have put a finger down, which would also disturb the next run.
    EXPECT_FALSE(world.input().anyFingerDown());
  }
}

// A closed popup keeps its buttons active under a faded group: a finger finds nothing to
// touch there, nor under whatever covers a button, and neither do `press` and `where`.
TEST_F(ScriptPlayTest, PressAndWhereReachOnlyWhatAPersonCanTouch) {
  world.screen() = {400, 300, 96};
  Node* root = world.createNode("Canvas");
  root->addComponent<UICanvas>();
  auto box = [&](const char* name, Rect r, Node* parent) {
    Node* n = world.createNode(name, parent);
    n->addComponent<Image>();
    rectOf(*n).set({0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
    return n;
  };
  auto grouped = [&](const char* name, float x, float alpha, bool blocks, bool interactable) {
    Node* layer = world.createNode(std::string(name) + "Layer", root);
    rectOf(*layer).stretch();
    auto* g = layer->addComponent<CanvasGroup>();
    g->alpha = alpha;
    g->blocksRaycasts = blocks;
    g->interactable = interactable;
    return box(name, {x, 10, 40, 40}, layer);
  };
  grouped("Faded", 10, 0, false, false);
  grouped("Fading", 60, 0.5f, true, true);  // a popup on its way in: there to touch
  grouped("Passing", 110, 1, false, true);
  grouped("Dead", 160, 1, true, false);
  box("Covered", {100, 100, 40, 40}, root);
  box("Cover", {90, 90, 80, 80}, root);
  Node* button = box("Button", {200, 100, 60, 40}, root);
  box("Caption", {0, 0, 60, 40}, button);  // a part of the button lies over its centre
  Node* label = world.createNode("Label", root);
  rectOf(*label).set({0, 0}, {0, 0}, {0, 0}, {300, 200}, {40, 40});
  label->addComponent<Image>()->setRaycastTarget(false);
  // A sprite-like object outside the interface, under the cover.
  world.createNode("Loose")->addComponent<Box>()->rect = Rect{110, 110, 20, 20};

  struct Run {
    const char* script;
    const char* message;  // empty: it plays to the end
  };
  const Run runs[] = {
      {"press Faded\n", "play.txt:1: press: 'Faded' is hidden"},
      {"where Faded\n", "play.txt:1: where: 'Faded' is hidden"},
      {"press Passing\n", "play.txt:1: press: 'Passing' takes no touch"},
      {"press Dead\n", "play.txt:1: press: 'Dead' takes no touch"},
      {"press Covered\n", "play.txt:1: press: 'Covered' is under 'Cover'"},
      {"where Covered\n", "play.txt:1: where: 'Covered' is under 'Cover'"},
      {"press Loose\n", "play.txt:1: press: 'Loose' is under 'Cover'"},
      {"press Label\n", "play.txt:1: press: 'Label' takes no touch"},
      {"press Fading\npress Button\nwhere Cover\n", ""},
  };
  for (const Run& r : runs) {
    ScriptParse p = parseScript(r.script, "play.txt");
    ASSERT_TRUE(p.ok());
    ScriptPlayer player(std::move(p.script));
    for (int i = 0; i < 10 && !player.failed(); ++i) {
      world.input().beginFrame();
      player.beginFrame(world);
      world.stepFixed();
      player.afterRender(world);
    }
    EXPECT_EQ(player.error(), r.message) << r.script;
    EXPECT_FALSE(world.input().anyFingerDown()) << r.script;
  }
}

// The real program: a stroke in progress, the screen resized under it, the shots of the new
// size.
TEST_F(AppRunTest, AResizeMidStrokeGivesShotsOfTheNewSize) {
  const std::string script = writeScript(
      "until the canvas is ready\n"
      "down 180 300\n"
      "move 200 320\n"
      "resize 480 360\n"
      "frames 3\n"
      "shot wide.png\n"
      "drag 100 100 300 200 4\n"
      "resize 360 640\n"
      "frames 2\n"
      "shot back.png\n");
  const AppResult r = app("--headless --screen 360x640 --blank --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Screen: resized to 480x360"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Screen: resized to 360x640"), std::string::npos) << r.output;
  const TexturePtr wide = shot("wide.png");
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->width(), 480);
  EXPECT_EQ(wide->height(), 360);
  const TexturePtr back = shot("back.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 360);
  EXPECT_EQ(back->height(), 640);
}

}  // namespace
}  // namespace cb
