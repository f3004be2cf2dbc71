// Pictures opened with the app from the file manager: the first opens, the others wait in the
// chooser; a second start on the same data folder hands its files to the running app and ends.
#include <chrono>
#include <thread>

#include "app/app_runner.h"

namespace cb {
namespace {

void writeImage(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A lit ball on a dark ground: a photo, not line art.
Texture photo() {
  Texture t(300, 200, TextureFormat::RGBA32);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      const bool ball = (x - 150) * (x - 150) + (y - 100) * (y - 100) < 70 * 70;
      t.setPixel32(x, y,
                   ball ? Color32{250, static_cast<uint8_t>(120 + y / 3), 40, 255}
                        : Color32{static_cast<uint8_t>(20 + x / 8), 30, 90, 255});
    }
  return t;
}

TEST_F(AppRunTest, ASecondStartHandsItsFilesToTheRunningAppAndEnds) {
  writeImage(dir / "square.png", encodePng(squareOutline()));
  writeImage(dir / "ball.jpg", encodeJpeg(photo(), 90));

  // The running app: it says it is ready with a shot, then waits for the files.
  const std::string first = writeScript(
      "until index screen is ready\nshot ready.png\n"
      "until waits in the chooser as\nuntil canvas is ready\n"
      "press index\nuntil index screen is ready\n"
      "press selectcoloringpage\nuntil selectcoloringpage screen is ready\n"
      "where myPages/ball\nwhere myPages/square\n",
      "first.txt");
  AppResult running;
  std::thread app1(
      [&] { running = app("--headless --screen 1080x1920 --script " + quoted(first)); });
  for (int i = 0; i < 2400 && !fs::exists(dir / "ready.png"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(dir / "ready.png"));
  // The second start needs no display for it, and passes a relative path and a file: URI.
  const AppResult second =
      app("--verbose square.png " + quoted("file://" + (dir / "ball.jpg").string()),
          "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  app1.join();
  EXPECT_EQ(second.exitCode, 0) << second.output;
  EXPECT_NE(second.output.find("App: the files went to the app already running"), std::string::npos)
      << second.output;
  ASSERT_EQ(running.exitCode, 0) << running.output;
  EXPECT_NE(running.output.find("PictureImport: taking " + (dir / "square.png").string()),
            std::string::npos)
      << running.output;
  EXPECT_NE(running.output.find("ball.jpg waits in the chooser as myPages/ball"), std::string::npos)
      << running.output;
  EXPECT_NE(running.output.find("Script: where myPages/square "), std::string::npos);

  // Alone, a start with a photo opens its preview.
  const std::string alone = writeScript("until preview is ready\n", "alone.txt");
  const AppResult one = app("--headless --script " + quoted(alone) + " ball.jpg");
  EXPECT_EQ(one.exitCode, 0) << one.output;
}

}  // namespace
}  // namespace cb
