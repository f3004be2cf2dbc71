/*
 * Writes a picture to a PDF file and has the command-line tools pdfinfo and pdfimages report on
 * it, so the result is judged by an independent reader. Each case checks for a single page, the
 * paper size in the right orientation and an image with the picture's own pixel size. Both tools
 * must be installed, and the expected text follows their output layout.
 */
#include "platform/formats/pdf_document.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

#include "platform/render/texture.h"
#include "temp_dir.h"

namespace cb {
namespace {

// If no process can be started the result is empty, and the caller's search then fails. Callers
// add 2>&1 so that a tool's complaint appears in the failure message.
std::string run(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p) != nullptr)
    out += buf;
  ::pclose(p);
  return out;
}

std::string writePdf(const TempDir& dir, const Texture& picture, PaperSize paper) {
  std::string error;
  const std::vector<uint8_t> pdf = picturePdf(picture, paper, &error);
  EXPECT_FALSE(pdf.empty()) << error;
  const std::string path = dir / "page.pdf";
  // The unnamed stream closes at the end of this statement, so the data is written out before a
  // tool opens the path.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(pdf.data()), static_cast<std::streamsize>(pdf.size()));
  return path;
}

// The page's size and the one image on it as the PDF readers of the desktop see them.
TEST(PicturePdf, OnePageOfThePaperHoldingThePictureAtItsOwnResolution) {
  struct Case {
    int w, h;
    PaperSize paper;
    const char* pageSize;  // pdfinfo's words
  };
  const Case cases[] = {
      {300, 200, PaperSize::A4, "841.89 x 595.276 pts (A4)"},  // wide: the page lies on its side
      {200, 300, PaperSize::A4, "595.276 x 841.89 pts (A4)"},
      {1080, 1650, PaperSize::Letter, "612 x 792 pts (letter)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    TempDir dir("cb-pdf");
    Texture picture(c.w, c.h, TextureFormat::RGBA32);
    picture.fill({255, 80, 140, 255});
    const std::string path = writePdf(dir, picture, c.paper);
    const std::string info = run("pdfinfo '" + path + "' 2>&1");
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(info.find(std::string("Page size:       ") + c.pageSize), std::string::npos) << info;
    const std::string images = run("pdfimages -list '" + path + "' 2>&1");
    // The trailing space stops a height of 200 from matching 2000.
    const std::regex image("image +" + std::to_string(c.w) + " +" + std::to_string(c.h) + " ");
    EXPECT_TRUE(std::regex_search(images, image)) << images;
  }
}

}  // namespace
}  // namespace cb
