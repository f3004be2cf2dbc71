// Sharing in a whole session: a drawing saved into the pictures folder, sent by e-mail from the
// gallery and from the canvas. A stand-in `xdg-email` on PATH is really started and must get
// the attachment's path as one argument, in a data folder whose path has blanks and quotes.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/app_runner.h"

namespace cb {
namespace {

// The stand-in's record of its runs: each argument on a line, each run ending in "END".
std::vector<std::vector<std::string>> awaitRuns(const std::string& path, size_t runs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::vector<std::vector<std::string>> out;
  while (std::chrono::steady_clock::now() < until) {
    out.clear();
    std::ifstream in(path);
    std::vector<std::string> run;
    for (std::string line; std::getline(in, line);) {
      if (line == "END") {
        out.push_back(run);
        run.clear();
      } else {
        run.push_back(line);
      }
    }
    if (out.size() >= runs) return out;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return out;
}

std::string valueAfter(const std::vector<std::string>& run, const std::string& option) {
  for (size_t i = 0; i + 1 < run.size(); ++i)
    if (run[i] == option) return run[i + 1];
  return {};
}

TEST_F(AppRunTest, ADrawingIsSavedToPicturesAndMailedFromTheGalleryAndTheCanvas) {
  const std::string data = path("my data 'single' \"double\"");
  freshDataDirectory(data);
  const std::string pictures = path("pictures");
  const std::string standIns = path("bin");
  const std::string record = path("mail-runs.txt");
  fs::create_directories(standIns);
  const std::string mail = standIns + "/xdg-email";
  std::ofstream(mail)
      << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$CB_MAIL_RECORD\"\n"
         "echo END >> \"$CB_MAIL_RECORD\"\n";
  ASSERT_EQ(::chmod(mail.c_str(), 0755), 0);
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath != nullptr ? oldPath : "";
  ::setenv("PATH", (standIns + ":" + savedPath).c_str(), 1);
  ::setenv("CB_MAIL_RECORD", record.c_str(), 1);

  const std::string script = writeScript(
      "until canvas is ready\n"
      "until scroll demonstration done\n"
      "tap 540 1150\n"
      "press ShareButton\n"
      "frames 8\n"
      "press ShareSave\n"
      "until opens Notification\n"
      "frames 10\n"
      "press NotificationOk\n"
      "press index\n"
      "until index screen is ready\n"
      "press selectsaveddrawingpage\n"
      "until selectsaveddrawingpage screen is ready\n"
      "press share:heart1*\n"
      "frames 8\n"
      "press GalleryShareMail\n"
      "until Launch: xdg-email\n"
      "press heart1*\n"
      "until canvas is ready\n"
      "press ShareButton\n"
      "frames 8\n"
      "press ShareMail\n"
      "until Launch: xdg-email\n");
  const AppResult r =
      app("--headless --screen 1080x1920 --page heart1 --launch-programs --data " + quoted(data) +
          " --pictures " + quoted(pictures) + " --script " + quoted(script));
  ::setenv("PATH", savedPath.c_str(), 1);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  // Two mail intents, recorded with their type, chooser and the share message.
  size_t intents = 0;
  for (size_t at = r.output.find("Intent: android.intent.action.SEND type=message/rfc822");
       at != std::string::npos;
       at = r.output.find("Intent: android.intent.action.SEND type=message/rfc822", at + 1))
    ++intents;
  EXPECT_EQ(intents, 2u) << r.output;
  EXPECT_NE(r.output.find("chooser=Share"), std::string::npos);

  // The stand-in ran twice, each time with the share file as one argument.
  const auto runs = awaitRuns(record, 2);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(valueAfter(runs[0], "--attach"), data + "/tempshare/my-artwork-1.jpg");
  EXPECT_EQ(valueAfter(runs[1], "--attach"), data + "/tempshare/my-artwork-2.jpg");
  EXPECT_EQ(valueAfter(runs[1], "--body").rfind("Like to draw too? Create your own: ", 0), 0u);

  // One share file is left: the canvas share, at the share capture's size, as the picture
  // saved into the pictures folder.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(data + "/tempshare"))
    left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"my-artwork-2.jpg"});
  const auto jpeg = readFile(data + "/tempshare/my-artwork-2.jpg");
  ASSERT_TRUE(jpeg);
  const TexturePtr shared = decodeImage(*jpeg);
  ASSERT_TRUE(shared);
  // 0.96 of the width; the height runs from the canvas's lower edge to 0.973 of the screen.
  EXPECT_EQ(shared->width(), 1037);
  EXPECT_GT(shared->height(), 1000);
  EXPECT_LT(shared->height(), 1868);
  std::vector<fs::path> saved;
  for (const auto& e : fs::recursive_directory_iterator(pictures))
    if (e.is_regular_file()) saved.push_back(e.path());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].parent_path().filename(), "Coloring Book");
  const auto png = readFile(saved[0].string());
  ASSERT_TRUE(png);
  const TexturePtr inPictures = decodeImage(*png);
  ASSERT_TRUE(inPictures);
  EXPECT_EQ(inPictures->width(), shared->width());
  EXPECT_EQ(inPictures->height(), shared->height());
}

// Ctrl+S says inside the window where the picture went, and the app goes on meanwhile: the
// notice takes a click on a pencil, so the page is neither filled nor given another colour,
// and its folder button opens the album.
TEST_F(AppRunTest, CtrlSShowsWhereThePictureWentAndAClickMeanwhileChangesNothing) {
  const std::string pictures = path("pictures");
  const std::string script = writeScript(
      "until canvas is ready\n"
      "until scroll demonstration done\n"
      "shot before.png\n"
      "key ctrl+s\n"
      "until opens Notification\n"
      "frames 10\n"
      "tap 110 12\n"  // where the red pencil shows, under the notice's dim backdrop
      "tap 270 600\n"
      "frames 2\n"
      "shot notice.png\n"
      "press NotificationOpenFolder\n"
      "until Launch: xdg-open\n"
      "wait 0.5\n"
      "shot after.png\n");
  const AppResult r = app("--headless --screen 540x960 --page heart1 --pictures " +
                          quoted(pictures) + " --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;

  std::vector<fs::path> saved;
  for (const auto& e : fs::directory_iterator(pictures + "/Coloring Book"))
    saved.push_back(e.path());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_NE(r.output.find("PopupManager: notice: Your picture is saved in " + pictures +
                          "/Coloring Book as " + saved[0].filename().string()),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("Launch: xdg-open " + pictures + "/Coloring Book\n"), std::string::npos)
      << r.output;

  const TexturePtr before = shot("before.png"), notice = shot("notice.png"),
                   after = shot("after.png");
  ASSERT_TRUE(before && notice && after);
  EXPECT_NE(notice->data(), before->data());
  EXPECT_EQ(after->data(), before->data());
}

}  // namespace
}  // namespace cb
