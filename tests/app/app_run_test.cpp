// The real program, run headless with scripts.
#include <chrono>
#include <csignal>
#include <thread>

#include "app/app_runner.h"
#include "platform/io/preferences.h"

namespace cb {
namespace {

// Brush paint: clearly off white.
bool painted(const Texture& t, int x, int y) {
  // One channel below 200 is enough: pure red (255, 0, 0) counts through green and blue. A pale
  // (220, 220, 220) is neither painted nor white, so the two helpers are not opposites.
  const Color32 c = t.getPixel32(x, y);
  return c.r < 200 || c.g < 200 || c.b < 200;
}
// Exact match including alpha, so even a faint brush edge fails it.
bool white(const Texture& t, int x, int y) {
  return t.getPixel32(x, y) == Color32{255, 255, 255, 255};
}

TEST_F(AppRunTest, TapPaintsADotAtItsCoordinatesAndCtrlZTakesItBack) {
  const std::string script = writeScript(
      "# two taps, then undo the second\n"
      "frames 3\n"
      "tap 100 200\n"
      "tap 301 451\n"
      "shot both.png\n"
      "key ctrl+z\n"
      "shot one.png\n");
  const AppResult r = app("--headless --screen 480x640 --blank --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const TexturePtr both = shot("both.png");
  ASSERT_TRUE(both) << r.output;
  ASSERT_EQ(both->width(), 480);
  ASSERT_EQ(both->height(), 640);
  // Bottom-left origin in script and texture alike: each dot is centred on the tapped pixel
  // and one brush width (1 % of the canvas height, 5 pixels here) across.
  for (auto [x, y] : {std::pair{100, 200}, std::pair{301, 451}}) {
    EXPECT_TRUE(painted(*both, x, y)) << x << "," << y;
    EXPECT_TRUE(white(*both, x + 6, y) && white(*both, x - 6, y)) << x << "," << y;
    EXPECT_TRUE(white(*both, x, y + 6) && white(*both, x, y - 6)) << x << "," << y;
  }
  // The drawing's top right corner, inside the margins the window's shape leaves beside it.
  EXPECT_TRUE(white(*both, 415, 635));

  const TexturePtr one = shot("one.png");
  ASSERT_TRUE(one);
  EXPECT_TRUE(painted(*one, 100, 200));
  EXPECT_TRUE(white(*one, 301, 451));
}

TEST_F(AppRunTest, TheSameScriptGivesTheSamePixels) {
  const std::string script = writeScript("drag 10 10 200 300 9\nwait 0.5\ntap 50 60\nshot a.png\n");
  ASSERT_EQ(app("--headless --screen 320x480 --blank --script " + quoted(script)).exitCode, 0);
  // Both runs write a.png, so the first result is moved away before the second run replaces it.
  fs::rename(path("a.png"), path("first.png"));
  ASSERT_EQ(app("--headless --screen 320x480 --blank --script " + quoted(script)).exitCode, 0);
  const auto first = readFile(path("first.png")), second = readFile(path("a.png"));
  ASSERT_TRUE(first && second);
  // Compares the encoded files byte for byte, which is stricter than equal pixels: the PNG
  // encoding has to repeat as well.
  EXPECT_EQ(*first, *second);
}

TEST_F(AppRunTest, ScriptErrorsStopBeforeTheFirstFrame) {
  const std::string script = writeScript("tap 1 1\nshot early.png\njump 3\nup\n");
  const AppResult r = app("--headless --script " + quoted(script));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find(script + ":3: unknown command 'jump'"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(script + ":4: finger 0 is not down"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(path("early.png")));

  const AppResult missing = app("--headless --script " + quoted(path("none.txt")));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find("cannot read the script"), std::string::npos) << missing.output;
}

TEST_F(AppRunTest, AFailingCommandStopsTheRunWithItsLine) {
  const std::string script = writeScript("frames 2\npress No Such Button\nshot late.png\n");
  const AppResult r = app("--headless --screen 200x200 --script " + quoted(script));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find(script + ":2: press: no active object named 'No Such Button'"),
            std::string::npos)
      << r.output;
  EXPECT_FALSE(fs::exists(path("late.png")));
}

// Exit code 2 sets a bad command line apart from a failing script, which gives 1. The sizes probe
// the limit from both sides: 8193 is one too wide, 99999 is too high, and 0 is no size at all.
TEST_F(AppRunTest, CommandLineMistakesExitWithTwo) {
  struct Case {
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"--bogus", "unknown option '--bogus'"},
      {"--headless --screen 100", "--screen expects WxH"},
      {"--headless --screen 0x100", "--screen expects WxH"},
      {"--headless --screen 100x99999", "--screen 100x99999 is larger than the limit of 8192"},
      {"--headless --screen 8193x100", "--screen 8193x100 is larger than the limit of 8192"},
      {"--headless --dpi -3", "--dpi expects a number of 0 or more"},
      {"--headless --language Klingon", "unknown language 'Klingon'"},
      {"--headless --script", "--script needs a value"},
      {"--headless=yes", "--headless takes no value"},
  };
  for (const Case& c : cases) {
    const AppResult r = app(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
  }
  const AppResult help = app("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--script FILE"), std::string::npos);
}

// A window run without a desktop to show on stops at once with one line, before any window or
// file is made; headless runs need none.
TEST_F(AppRunTest, AWindowWithoutADisplayFailsAtOnceWithOneLine) {
  const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
  const AppResult r = app("--page heart1", noDisplay);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_EQ(r.output, "no display: set DISPLAY or WAYLAND_DISPLAY, or use --headless\n");
  const std::string script = writeScript("until canvas is ready\n");
  EXPECT_EQ(app("--headless --page heart1 --script " + quoted(script), noDisplay).exitCode, 0);
}

TEST_F(AppRunTest, OptionsInEitherSpellingAreAccepted) {
  const std::string script = writeScript("shot s.png\n");
  // Values are joined with "=" here, while the other tests mostly separate them with a space. The
  // uneven 64x32 would reveal swapped width and height.
  const AppResult r =
      app("--headless --screen=64x32 --dpi=160 --language=dutch --script=" + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const TexturePtr s = shot("s.png");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->width(), 64);
  EXPECT_EQ(s->height(), 32);
}

// The app started in the background with its output in a file, for signals from outside.
struct BackgroundApp {
  // Positive while there is a child to end; -1 once stop() has reaped it.
  pid_t pid = -1;
  std::string log;

  BackgroundApp(const fs::path& dir, const std::vector<std::string>& args)
      : log((dir / "app.log").string()) {
    // A log left by an earlier start in the same folder would let waitFor() find its line before
    // the new process has printed anything.
    fs::remove(log);
    pid = fork();
    if (pid == 0) {
      // The child leaves through _exit, not exit, so it neither runs the test program's exit
      // handlers nor flushes its copied output buffers.
      if (std::freopen(log.c_str(), "w", stdout) == nullptr) _exit(127);
      // Errors go to the same file, so output() sees both streams.
      dup2(fileno(stdout), fileno(stderr));
      std::vector<char*> argv{const_cast<char*>(CB_APP_BINARY)};
      for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
      // execv finds the end of the arguments by this null pointer.
      argv.push_back(nullptr);
      execv(CB_APP_BINARY, argv.data());
      // Reached only when execv fails, since on success it does not return.
      _exit(127);
    }
  }
  ~BackgroundApp() {
    // Ends a child that a failed assertion left running, and reaps it so that no zombie stays
    // behind. After stop() there is nothing to do.
    if (pid > 0 && kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
  }
  std::string output() const {
    const auto bytes = readFile(log);
    // An unreadable log counts as empty, as the child may not have created it yet.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  }
  // Waits for the line in the output while the app runs; the deadline only stops a hung test.
  bool waitFor(const std::string& line) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
      if (output().find(line) != std::string::npos) return true;
      // With WNOHANG the result is 0 while the child runs. Anything else means it is gone, and
      // waiting out the 120 seconds would be pointless.
      if (waitpid(pid, nullptr, WNOHANG) != 0) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // The exit code, or -1 when it did not exit by itself.
  int stop(int signal) {
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    // The process is reaped and its number may be reused, so the destructor must not signal it.
    pid = -1;
    // A process killed by the signal's default action did not exit and yields -1, so a result of 0
    // proves that the app handled the signal itself.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(AppRunTest, TermAndIntEndTheRunInOrder) {
  // A script far longer than the test: only the signal ends it.
  const std::string script = writeScript("frames 3\ntap 100 100\nwait 30000\n");
  for (int signal : {SIGTERM, SIGINT}) {
    const std::string name = signal == SIGTERM ? "SIGTERM" : "SIGINT";
    SCOPED_TRACE(name);
    // Each round needs an empty store, or the second would not find a start count of 1 below.
    freshDataDirectory(dir / "data");
    BackgroundApp app(dir, {"--headless", "--screen", "240x320", "--blank", "--data", path("data"),
                            "--script", script});
    // Signalling only after this line makes sure the app is up and running its script, not still
    // starting.
    ASSERT_TRUE(app.waitFor("App: the canvas is ready for input\n")) << app.output();
    EXPECT_EQ(app.stop(signal), 0) << app.output();

    const std::string out = app.output();
    const size_t received = out.find("App: " + name + " received, stopping");
    const size_t ended = out.find("App: stopped in order: writes finished, preferences closed");
    // Both positions must be real before they are compared, because npos is the largest size_t and
    // would distort the order check.
    ASSERT_NE(received, std::string::npos) << out;
    ASSERT_NE(ended, std::string::npos) << out;
    EXPECT_LT(received, ended);
    // Closed for good: SQLite's side files are folded back into the one store.
    const std::string store = path("data") + "/preferences.sqlite";
    // The files are checked before the store is opened below, as opening it could create side
    // files again.
    EXPECT_TRUE(fileExists(store));
    EXPECT_FALSE(fs::exists(store + "-wal"));
    EXPECT_FALSE(fs::exists(store + "-shm"));

    // What the start stored is there: the start count, the first day, the saving path.
    Preferences prefs(store);
    EXPECT_EQ(prefs.getInt("SessionNr"), 1);
    EXPECT_TRUE(prefs.hasKey("firstAppStartDay"));
    // With no stored value in a fresh directory, ZeroriPath::DecideSavingPath() stores the data
    // directory itself.
    EXPECT_EQ(prefs.getString("savingdatapath"), fs::absolute(path("data")).string());
  }
}

// The same end state as after a signal, reached here by the script running out.
TEST_F(AppRunTest, AnEndedScriptLeavesOnlyTheStoreFile) {
  const std::string script = writeScript("frames 3\ntap 100 100\n");
  const AppResult r = app("--headless --screen 240x320 --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string store = path("data") + "/preferences.sqlite";
  EXPECT_TRUE(fileExists(store));
  EXPECT_FALSE(fs::exists(store + "-wal"));
  EXPECT_FALSE(fs::exists(store + "-shm"));
}

// The line comes once, and not while a page is still being placed and scanned.
TEST_F(AppRunTest, TheReadinessLineWaitsForThePage) {
  // Each start is tried with too few frames, expecting no line, and with plenty, expecting exactly
  // one. A loaded page must still be unready after 4 frames.
  struct Case {
    const char* args;
    int frames;
    size_t lines;
  };
  const Case cases[] = {
      {"--blank", 1, 0},
      {"--blank", 30, 1},
      {"--page heart1", 4, 0},
      {"--page heart1", 30, 1},
  };
  for (const Case& c : cases) {
    const std::string script = writeScript("frames " + std::to_string(c.frames) + "\n");
    const AppResult r =
        app(std::string("--headless --screen 240x320 ") + c.args + " --script " + quoted(script));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    size_t lines = 0;
    // Searching on from one past each hit counts repeats, so a line printed twice fails the test.
    for (size_t at = r.output.find("App: the canvas is ready for input\n"); at != std::string::npos;
         at = r.output.find("App: the canvas is ready for input\n", at + 1))
      ++lines;
    EXPECT_EQ(lines, c.lines) << c.args << ", " << c.frames << " frames\n" << r.output;
  }
}

}  // namespace
}  // namespace cb
