// "Print or PDF" in a whole session: the coloured drawing and its empty page from the canvas,
// then the saved drawing from the gallery, each a one-page PDF on the locale's paper in the
// pictures folder, holding the picture at the canvas's resolution, handed to the viewer, and a
// notice that says where it went.
#include <cstdio>
#include <regex>

#include "app/app_runner.h"
#include "platform/formats/pdf_document.h"

namespace cb {
namespace {

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p) != nullptr)
      out += buf;
    ::pclose(p);
  }
  return out;
}

TEST_F(AppRunTest, TheDrawingItsEmptyPageAndAGalleryDrawingArePrintedToPdf) {
  const std::string pictures = path("pictures");
  const std::string script = writeScript(
      "until canvas is ready\n"
      "until scroll demonstration done\n"
      "tap 540 1150\n"
      "press ShareButton\n"
      "until opens ShareDrawing\n"
      "press SharePrint\n"
      "until opens Notification\n"
      "press NotificationOpenFolder\n"
      "until Launch: xdg-open\n"
      "press ShareButton\n"
      "until opens ShareDrawing\n"
      "press SharePrintPage\n"
      "until opens Notification\n"
      "press NotificationOk\n"
      "press index\n"
      "until index screen is ready\n"
      "press selectsaveddrawingpage\n"
      "until selectsaveddrawingpage screen is ready\n"
      "press share:heart1*\n"
      "until opens ShareFromGallery\n"
      "press GalleryPrint\n"
      "until opens Notification\n");
  const AppResult r =
      app("--headless --screen 1080x1920 --page heart1 --data " + quoted(path("data")) +
          " --pictures " + quoted(pictures) + " --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;

  // In the order they were opened: the drawing, its empty page, the gallery's drawing.
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(pictures + "/Coloring Book"))
    files += e.path().extension() == ".pdf" ? 1 : 0;
  EXPECT_EQ(files, 3u);
  std::vector<std::string> pdfs;
  const std::regex launched("Launch: xdg-open (.*\\.pdf)");
  for (std::sregex_iterator it(r.output.begin(), r.output.end(), launched), end; it != end; ++it)
    pdfs.push_back((*it)[1].str());
  ASSERT_EQ(pdfs.size(), 3u) << r.output;
  for (const std::string& pdf : pdfs) {
    EXPECT_TRUE(fs::exists(pdf)) << pdf;
    // Said inside the window too, as a viewer may not be there to show it.
    const std::string folder = fs::path(pdf).parent_path().string();
    EXPECT_NE(r.output.find("PopupManager: notice: Your PDF is saved in " + folder + " as " +
                            fs::path(pdf).filename().string()),
              std::string::npos)
        << r.output;
  }
  // The first notice's folder button opened the album.
  EXPECT_NE(r.output.find("Launch: xdg-open " + pictures + "/Coloring Book\n"), std::string::npos)
      << r.output;

  const std::string paper = localePaperSize() == PaperSize::Letter ? "(letter)" : "(A4)";
  std::vector<std::string> images;
  for (const std::string& pdf : pdfs) {
    const std::string info = run("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(info.find(paper), std::string::npos) << info;
    images.push_back(run("pdfimages -list '" + pdf + "'"));
  }
  // The canvas's size, the screen's width by the height the bars leave, from the canvas and
  // from the gallery (the drawing's share picture).
  std::smatch m;
  ASSERT_TRUE(std::regex_search(images[0], m, std::regex("image +1080 +(\\d+) +rgb"))) << images[0];
  EXPECT_GT(std::stoi(m[1]), 1200);
  EXPECT_TRUE(std::regex_search(images[2], std::regex("image +1080 +" + m[1].str() + " +rgb")))
      << images[2];
  // The empty page is the page's own lines, grey on white, however small the screen.
  EXPECT_TRUE(std::regex_search(images[1], std::regex("image +768 +1024 +gray"))) << images[1];
}

}  // namespace
}  // namespace cb
