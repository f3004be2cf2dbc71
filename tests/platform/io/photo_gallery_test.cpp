#include "platform/io/photo_gallery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/log.h"
#include "platform/io/files.h"
#include "platform/render/texture.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace cb {
namespace {

TEST(PhotoGallery, ThePicturesFolderComesFromTheUserFolderSettingsElseHome) {
  TempDir home("cb-home");
  const ScopedEnv h("HOME", home.path);
  const ScopedEnv c("XDG_CONFIG_HOME", home.path + "/config");
  EXPECT_EQ(PhotoGallery::PicturesFolder(), home.path + "/Pictures");
  ASSERT_TRUE(createDirectories(home.path + "/config"));
  // The unnamed stream closes at the end of the statement, so the text is on disk before the next
  // call reads it. That call must see the change without any reset.
  std::ofstream(home.path + "/config/user-dirs.dirs")
      << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(PhotoGallery::PicturesFolder(), home.path + "/Bilder");
  // Set to the home folder itself, it means "no pictures folder".
  std::ofstream(home.path + "/config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/\"\n";
  EXPECT_EQ(PhotoGallery::PicturesFolder(), home.path + "/Pictures");
}

// An export never replaces a file: a taken name gets "-2", "-3" before ".png".
TEST(PhotoGallery, AnExportNeverReplacesAFile) {
  setLogEcho(false);
  TempDir pictures("cb-pictures");
  PhotoGallery::SetPicturesFolder(pictures.path);
  auto red = Texture::create(3, 2);
  red->fill({255, 0, 0, 255});
  auto blue = Texture::create(3, 2);
  blue->fill({0, 0, 255, 255});
  std::string first, second, third;
  // An empty answer means success; anything else is a failure.
  EXPECT_EQ(
      PhotoGallery::SaveImage(*red, "Coloring Book", "Coloring Book_09-30-00_23-12-26.png", &first),
      "");
  const auto before = readFile(first);
  EXPECT_EQ(PhotoGallery::SaveImage(*blue, "Coloring Book", "Coloring Book_09-30-00_23-12-26.png",
                                    &second),
            "");
  EXPECT_EQ(PhotoGallery::SaveImage(*blue, "Coloring Book", "Coloring Book_09-30-00_23-12-26.png",
                                    &third),
            "");
  EXPECT_EQ(first, pictures.path + "/Coloring Book/Coloring Book_09-30-00_23-12-26.png");
  EXPECT_EQ(second, pictures.path + "/Coloring Book/Coloring Book_09-30-00_23-12-26-2.png");
  EXPECT_EQ(third, pictures.path + "/Coloring Book/Coloring Book_09-30-00_23-12-26-3.png");
  // The later exports must leave the first file's bytes alone, while the second file holds the
  // blue picture.
  EXPECT_EQ(readFile(first), before);
  EXPECT_NE(readFile(second), before);

  // Names that would reach elsewhere, and a folder that cannot be written.
  for (const char* bad : {"../x.png", "a/b.png", ".png", "x.jpg", ""})
    EXPECT_NE(PhotoGallery::SaveImage(*red, "Coloring Book", bad), "") << bad;
  EXPECT_NE(PhotoGallery::SaveImage(*red, "..", "x.png"), "");
  // Root ignores permission bits and could write anyway, so the check is skipped for it. The mode
  // is put back afterwards so that the folder can be emptied.
  if (geteuid() != 0) {
    ASSERT_EQ(::chmod((pictures.path + "/Coloring Book").c_str(), 0555), 0);
    EXPECT_NE(PhotoGallery::SaveImage(*red, "Coloring Book", "y.png"), "");
    ::chmod((pictures.path + "/Coloring Book").c_str(), 0755);
  }
  PhotoGallery::SetPicturesFolder("");
  setLogEcho(true);
}

// The notice names the folder with the home folder as "~", and only the home folder itself.
TEST(PhotoGallery, TheSavedTextNamesTheFolderAndTheFile) {
  const char* was = std::getenv("HOME");
  const std::string before = was != nullptr ? was : "";
  ::setenv("HOME", "/home/ann", 1);
  struct Case {
    const char* path;
    const char* text;
  } cases[] = {
      {"/home/ann/Pictures/Coloring Book/a.png",
       "Your picture is saved in ~/Pictures/Coloring Book as a.png"},
      {"/home/anna/Pictures/a.png", "Your picture is saved in /home/anna/Pictures as a.png"},
      {"/home/ann/a.png", "Your picture is saved in ~ as a.png"},
      {"/a.png", "Your picture is saved in / as a.png"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PhotoGallery::SavedText("Your picture is saved in {0} as {1}", c.path), c.text)
        << c.path;
  EXPECT_EQ(PhotoGallery::FolderOf("/home/ann/Pictures/Coloring Book/a.pdf"),
            "/home/ann/Pictures/Coloring Book");
  if (was != nullptr)
    ::setenv("HOME", before.c_str(), 1);
  else
    ::unsetenv("HOME");
}

}  // namespace
}  // namespace cb
