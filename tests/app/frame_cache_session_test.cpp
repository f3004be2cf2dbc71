// The frame cache changes no pixel: one session on a shipped page, run with and without it,
// gives the same screenshots at every step.
#include <string>

#include "app/app_runner.h"

namespace cb {
namespace {

TEST_F(AppRunTest, TheFrameCacheDrawsTheSamePixelsAsWholeFrames) {
  const std::string script = writeScript(
      "frames 12\n"
      "key c\ntap 541 1129\ntap 284 1129\n"  // two fills
      "key 1\ndrag 60 1700 1000 1760 20\n"   // finished strokes over them
      "key 3\ndrag 60 1250 1000 1310 20\n"
      "key 5\ndrag 100 600 900 1500 15\n"
      "shot a.png\n"
      "key 2\ndown 200 900\nmove 400 950\nmove 600 900\n"  // a stroke being drawn
      "shot b.png\n"
      "up\nframes 2\n"
      "key ctrl+z\nframes 2\n"  // the stroke goes
      "shot c.png\n"
      "key ctrl+z\nkey ctrl+z\nframes 2\n"  // a stroke and a fill under the others go
      "shot d.png\n"
      // The wheel zooms about the pointer, which a finger puts there (a fill tap, in the end).
      "key c\ndown 541 1500\nwheel 3\nup\nframes 2\n"
      "shot e.png\n"
      "key 4\ndrag 300 800 800 1300 10\n"  // a stroke while zoomed
      "key c\ntap 145 1300\nframes 2\n"
      "shot f.png\n"
      "pinch 540 1100 300 500 6\nframes 2\n"  // zoomed and moved by two fingers
      "shot g.png\n"
      "down 541 1500\nwheel -2\nup\nframes 2\n"
      "shot h.png\n");
  const char* const shots[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
  for (const char* mode : {"cached", "whole"}) {
    freshDataDirectory(dir / mode / "data");
    const std::string args = std::string("--headless --screen 1080x1920 --page heart1") +
                             (std::string(mode) == "whole" ? " --no-frame-cache" : "") +
                             " --script " + quoted(script);
    const AppResult r = app("--data " + quoted(path(std::string(mode) + "/data")) + " " + args);
    ASSERT_EQ(r.exitCode, 0) << mode << ": " << r.output;
    for (const char* name : shots)
      fs::rename(dir / (std::string(name) + ".png"), dir / mode / (std::string(name) + ".png"));
  }
  for (const char* name : shots) {
    const std::string file = std::string(name) + ".png";
    const TexturePtr cached = shot("cached/" + file), whole = shot("whole/" + file);
    ASSERT_TRUE(cached && whole) << file;
    ASSERT_EQ(cached->width(), whole->width());
    ASSERT_EQ(cached->height(), whole->height());
    int differ = 0;
    const auto a = cached->getPixels32(), b = whole->getPixels32();
    for (size_t i = 0; i < a.size(); ++i)
      differ += a[i] == b[i] ? 0 : 1;
    EXPECT_EQ(differ, 0) << file << ": pixels that differ";
    EXPECT_EQ(readFile(path("cached/" + file)), readFile(path("whole/" + file))) << file;
  }
  // The session did change the picture between the shots it compares.
  EXPECT_NE(readFile(path("cached/a.png")), readFile(path("cached/b.png")));
  EXPECT_NE(readFile(path("cached/d.png")), readFile(path("cached/e.png")));
}

}  // namespace
}  // namespace cb
