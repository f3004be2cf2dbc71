/*
 * Saves one picture as a PDF twice for the same moment and checks the file name, the folder and
 * that the second save gets a name of its own.
 */
#include "storage/drawing_printer.h"

#include <gtest/gtest.h>

#include "platform/io/files.h"
#include "platform/io/photo_gallery.h"
#include "temp_dir.h"

namespace cb {
namespace {

TEST(DrawingPrinter, PdfsGoBesideTheGalleryExportsAndNeverReplaceOne) {
  TempDir pictures("cb-print");
  PhotoGallery::SetPicturesFolder(pictures.path);
  const SystemTime at = *fromLocalDateTime(2026, 12, 23, 21, 30, 5);
  // The hour is on a 12-hour clock, so 21:30:05 becomes 09-30-05, followed by day, month and
  // two-digit year.
  EXPECT_EQ(DrawingPrinter::FileName(at), "Coloring Book_09-30-05_23-12-26.pdf");
  Texture picture(40, 30, TextureFormat::RGB24);
  std::string first, second;
  EXPECT_EQ(DrawingPrinter::SavePdf(picture, at, &first), "");
  EXPECT_EQ(DrawingPrinter::SavePdf(picture, at, &second), "");
  EXPECT_EQ(first, pictures.path + "/Coloring Book/Coloring Book_09-30-05_23-12-26.pdf");
  // The first file holds the plain name, so -2 is added.
  EXPECT_EQ(second, pictures.path + "/Coloring Book/Coloring Book_09-30-05_23-12-26-2.pdf");
  const auto bytes = readFile(first);
  ASSERT_TRUE(bytes && bytes->size() > 4);
  EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 5), "%PDF-");
  PhotoGallery::SetPicturesFolder("");
}

}  // namespace
}  // namespace cb
