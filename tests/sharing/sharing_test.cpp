#include "sharing/sharing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/formats/image_codec.h"
#include "platform/io/files.h"
#include "platform/io/photo_gallery.h"
#include "platform/os/intent_service.h"
#include "platform/os/os_description.h"
#include "platform/os/process_launcher.h"
#include "platform/render/texture.h"
#include "sharing/puzzle.h"
#include "sharing/social_manager.h"
#include "storage/coloring_page_thumbnail.h"
#include "storage/veltro_io.h"
#include "temp_dir.h"

namespace cb {
namespace {

namespace fs = std::filesystem;

// The popups as sharing sees them: what was asked of them.
class RecordingPopups : public Component, public ISharePopups {
 public:
  RecordingPopups() = default;
  RecordingPopups(const RecordingPopups&) = default;
  std::vector<std::string> notices;
  bool waitShown = false, puzzleOffer = false, chooser = false;
  std::vector<std::string> storePages;
  std::vector<std::string> fileFolders;
  void ShowNotification(const std::string& text) override { notices.push_back(text); }
  void ShowFileNotice(const std::string& text, const std::string& folder) override {
    notices.push_back(text);
    fileFolders.push_back(folder);
  }
  void ShowWait(bool on) override { waitShown = on; }
  void ShowPuzzleAskDownload(bool show) override { puzzleOffer = show; }
  void ShowShareChooser(bool show) override { chooser = show; }
  void OpenStorePage(const std::string& package) override { storePages.push_back(package); }
  void RemoveAppSharePromotion() override {}
};

// One flat colour is enough, since JPEG is lossy and the tests compare sizes rather than pixels.
TexturePtr picture(int w, int h) {
  auto t = Texture::create(w, h, TextureFormat::RGB24);
  t->fill({200, 40, 90, 255});
  return t;
}

// A folder that can't be listed gives an empty list, so a comparison with expected names fails
// instead of the program stopping.
std::vector<std::string> filesIn(const std::string& folder) {
  return listDirectory(folder).value_or(std::vector<std::string>{});
}

class SharingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setDataDirectory(data.path);
    Sharing::ResetForNewRun();
    Sharing::state().applicationIdentifier = "com.example.colors";
    IntentService::ClearStarted();
    ProcessLauncher::ClearLaunched();
    popups = world.createNode("Popups")->addComponent<RecordingPopups>();
    Sharing::state().popups = popups;
  }
  void TearDown() override {
    OsDescription::Set("");
    ProcessLauncher::SetLaunchHeadless(false);
    Sharing::ResetForNewRun();
    setDataDirectory("");
  }
  std::string shareFolder() const { return data / "tempshare"; }

  // Declared before the world and so destroyed after it, which keeps the folder in place while
  // components go.
  TempDir data{"cb-sharing"};
  World world;
  RecordingPopups* popups = nullptr;
};

TEST(AndroidVersionCode, ReadsTheTwoDigitsAfterApi) {
  struct Case {
    const char* description;
    int level;
  };
  // Both characters after "API-" must be digits. "API-28 (" gives 28, while "API-9" ends too soon
  // and "API-9 (x)" has a space as its second character, so both give 0.
  for (const Case& c : {Case{"Android OS 9 / API-28 (PPR1.180610.011/G960FXXU2CRLI)", 28},
                        Case{"Android OS 4.4.2 / API-19 (KOT49H)", 19},
                        Case{"Android OS 2.3 / API-9", 0}, Case{"Android OS 2.3 / API-9 (x)", 0},
                        Case{"Linux 6.1.0", 0}, Case{"API-", 0}, Case{"API-x1", 0}})
    EXPECT_EQ(Sharing::AndroidVersionCode(c.description), c.level) << c.description;
  // The desktop speaks the file-provider path.
  EXPECT_GE(Sharing::AndroidVersionCode(OsDescription::Get()), Sharing::kFirstFileProviderLevel)
      << OsDescription::Get();
}

TEST_F(SharingTest, TwoCanvasSharesOfOneRunLeaveOnlyTheSecondFile) {
  // Neither 37 nor 21 is a multiple of eight, so a JPEG whose padded blocks leaked into its size
  // would be caught.
  const TexturePtr pic = picture(37, 21);
  Sharing::ShareImageTextureOnAndroidWithMethod("hi", *pic, sharingMethods::General);
  EXPECT_EQ(filesIn(shareFolder()), std::vector<std::string>{"my-artwork-1.jpg"});
  Sharing::ShareImageTextureOnAndroidWithMethod("hi", *pic, sharingMethods::General);
  // The number goes up with each share of a run, and the earlier file is removed when the new name
  // is made.
  EXPECT_EQ(filesIn(shareFolder()), std::vector<std::string>{"my-artwork-2.jpg"});
  const auto bytes = readFile(shareFolder() + "/my-artwork-2.jpg");
  ASSERT_TRUE(bytes);
  const TexturePtr decoded = decodeImage(*bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 37);
  EXPECT_EQ(decoded->height(), 21);
  ASSERT_EQ(IntentService::Started().size(), 2u);
  // The address is built from the application identifier, ".fileprovider", the folder's name and
  // the file's name; it never shows the real path.
  EXPECT_EQ(IntentService::Started()[1].stream,
            "content://com.example.colors.fileprovider/tempshare/my-artwork-2.jpg");
  EXPECT_TRUE(popups->notices.empty());
}

TEST_F(SharingTest, IntentsOfMailAllAndWhatsapp) {
  const TexturePtr pic = picture(8, 8);
  // WhatsApp is not on the desktop: the intent is made, and the share fails with the notice.
  for (sharingMethods m :
       {sharingMethods::Email, sharingMethods::General, sharingMethods::Whatsapp})
    Sharing::ShareImageTextureOnAndroidWithMethod("Draw! com.example.colors", *pic, m);
  // The intents stand in the order of the loop above: mail, general, WhatsApp.
  const std::vector<Intent>& started = IntentService::Started();
  ASSERT_EQ(started.size(), 3u);
  for (const Intent& i : started) {
    EXPECT_EQ(i.action, "android.intent.action.SEND");
    EXPECT_EQ(i.text, "Draw! com.example.colors");
    // Flag 1 goes with a content address. The old-device test below, which shares by file path,
    // expects 0.
    EXPECT_EQ(i.flags, 1);
  }
  EXPECT_EQ(started[0].type, "message/rfc822");
  EXPECT_EQ(started[0].chooserTitle, "Share");
  EXPECT_EQ(started[0].package, "");
  EXPECT_EQ(started[1].type, "image/jpeg");
  EXPECT_EQ(started[1].chooserTitle, "Share");
  EXPECT_EQ(started[1].package, "");
  EXPECT_EQ(started[2].type, "image/jpeg");
  EXPECT_EQ(started[2].chooserTitle, "");
  // A share to a named app carries its package and no chooser title; the other two carry a title
  // and no package.
  EXPECT_EQ(started[2].package, "com.whatsapp");

  // Mail went to the mail composer with the file as one argument; "all" asks the chooser.
  ASSERT_EQ(ProcessLauncher::Launched().size(), 1u);
  const std::vector<std::string> mail = ProcessLauncher::Launched()[0];
  // Mail was the first of the three shares, so its file has the number 1. The text and the path
  // are arguments of their own, so spaces in them need no quoting.
  EXPECT_EQ(mail,
            (std::vector<std::string>{"xdg-email", "--utf8", "--body", "Draw! com.example.colors",
                                      "--attach", shareFolder() + "/my-artwork-1.jpg"}));
  EXPECT_TRUE(popups->chooser);
  // Just one notice for three shares: it belongs to WhatsApp, as mail and the chooser had
  // somewhere to go.
  EXPECT_EQ(popups->notices, std::vector<std::string>{"Sharing your artwork failed. "});
}

TEST_F(SharingTest, PackagesAreAskedOnlyForNamedApps) {
  // Mail and the general share have no app of their own to look for, so they count as available
  // everywhere.
  EXPECT_TRUE(Sharing::IsPackageInstalledOnAndroid(sharingMethods::Email));
  EXPECT_TRUE(Sharing::IsPackageInstalledOnAndroid(sharingMethods::General));
  EXPECT_FALSE(Sharing::IsPackageInstalledOnAndroid(sharingMethods::Facebook));
  IntentService::SetInstalledForTests("com.whatsapp", true);
  EXPECT_TRUE(Sharing::IsPackageInstalledOnAndroid(sharingMethods::Whatsapp));
  // The override is static and TearDown does not touch it, so the test takes it back itself.
  IntentService::SetInstalledForTests("com.whatsapp", false);
  EXPECT_EQ(Sharing::Packagenames().at(sharingMethods::Twitter), "com.twitter.android");
}

TEST_F(SharingTest, AFailedWriteShowsTheNoticeAndLeavesNoPartOfTheFile) {
  const TexturePtr pic = picture(16, 16);
  // A share that works comes first, so there is an earlier file to be cleared away and the next
  // name is known to be number 2.
  Sharing::ShareImageTextureOnAndroidWithMethod("m", *pic, sharingMethods::General);
  // A folder in the way of the next file: its write cannot be put in place.
  ASSERT_TRUE(createDirectories(shareFolder() + "/my-artwork-2.jpg"));
  Sharing::ShareImageTextureOnAndroidWithMethod("m", *pic, sharingMethods::General);
  EXPECT_EQ(popups->notices, std::vector<std::string>{"Sharing your artwork failed. "});
  // The folder is walked directly because the entry expected here is itself a folder, and a
  // leftover temporary file of any name would show up as well.
  std::vector<std::string> entries;
  for (const auto& e : fs::directory_iterator(shareFolder()))
    entries.push_back(e.path().filename().string());
  // The earlier file went as the new name was made; no temporary file is left.
  EXPECT_EQ(entries, std::vector<std::string>{"my-artwork-2.jpg"});
  EXPECT_TRUE(fs::is_directory(shareFolder() + "/my-artwork-2.jpg"));
  // Still the one intent of the first share: when the file can't be written, none is made for it.
  EXPECT_EQ(IntentService::Started().size(), 1u);
}

TEST_F(SharingTest, AMissingMailProgramShowsTheNotice) {
  const TexturePtr pic = picture(8, 8);
  TempDir emptyPath{"cb-no-programs"};
  // The text is copied before PATH is changed, because the pointer from getenv may not stay valid
  // after setenv.
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath != nullptr ? oldPath : "";
  ::setenv("PATH", emptyPath.path.c_str(), 1);
  // The launch has to be tried for real here, so that the search through the empty PATH folder
  // fails. TearDown switches this off again.
  ProcessLauncher::SetLaunchHeadless(true);
  Sharing::ShareImageTextureOnAndroidWithMethod("m", *pic, sharingMethods::Email);
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(popups->notices, std::vector<std::string>{"Sharing your artwork failed. "});
  // The wait must not stay up after a failure, or it would cover the app behind the notice.
  EXPECT_FALSE(popups->waitShown);
}

TEST_F(SharingTest, AnOldDeviceAsksForThePermissionAndSharesByFilePath) {
  // A one-digit level reads as 0, which is below the first file-provider level, so the share takes
  // the file path way.
  OsDescription::Set("Android OS 2.3 / API-9");
  const TexturePtr pic = picture(12, 10);
  Sharing::ShareImageTextureOnAndroidWithMethod("m", *pic, sharingMethods::Twitter);
  ASSERT_EQ(IntentService::Started().size(), 1u);
  const Intent& i = IntentService::Started()[0];
  // This way uses one fixed name without a number, and the address shows the real path of the
  // file.
  EXPECT_EQ(i.stream, "file://" + shareFolder() + "/ShareImage.jpg");
  EXPECT_EQ(i.flags, 0);
  EXPECT_EQ(i.package, "com.twitter.android");
  EXPECT_TRUE(fileExists(shareFolder() + "/ShareImage.jpg"));
  EXPECT_FALSE(fileExists(shareFolder() + "/my-artwork-1.jpg"));
}

// A saved drawing whose share picture is stored raw.
void writeRawShare(const std::string& base, int w, int h) {
  VeltroIO::RawTexture record;
  record.Width = w;
  record.Height = h;
  record.RawTextureFormat = VeltroIO::kFormatARGB32;
  // Four bytes for each pixel: a 30 by 20 picture takes 2400. The cast comes first, so the product
  // is worked out in size_t and not in int.
  record.TextureRaw.assign(static_cast<size_t>(w) * h * 4, 0x80);
  const std::vector<uint8_t> bytes = VeltroIO::encodeRawFile(record, true);
  // ASSERT leaves only this helper, which is why it returns void; the calling test goes on and
  // fails at its own checks.
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(writeFileAtomic(base + "_share.raw", bytes));
}

TEST_F(SharingTest, AGalleryShareOfARawDrawingWritesTheJpegBesideIt) {
  ASSERT_TRUE(createDirectories(data / "clear"));
  writeRawShare(data / "clear/coloring_1", 30, 20);
  Node* tile = world.createNode("tile");
  auto* thumb = tile->addComponent<ColoringPageThumbnail>();
  thumb->pageName = "clear/coloring_1";
  // The gallery share takes its drawing from the active thumbnail and has no argument for it, so
  // this must be set before the call.
  ColoringPageThumbnail::setActiveThumbnail(thumb);
  auto* social = world.createNode("SocialManager")->addComponent<SocialManager>();
  // The shared text is the sentence followed directly by the identifier, so the space has to be
  // part of the sentence.
  social->shareSentence = "Draw: ";
  social->storeIdentifier = "com.example.colors";
  social->ShareImageFromGallery("mail");

  EXPECT_TRUE(fileExists(data / "clear/coloring_1_share.raw"));
  const auto beside = readFile(data / "clear/coloring_1_share.jpg");
  ASSERT_TRUE(beside);
  const auto shared = readFile(shareFolder() + "/my-artwork-1.jpg");
  ASSERT_TRUE(shared);
  // Equal bytes show that the file beside the drawing and the shared one hold the same JPEG, not
  // two different encodings.
  EXPECT_EQ(*beside, *shared);
  const TexturePtr decoded = decodeImage(*shared);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 30);
  ASSERT_EQ(IntentService::Started().size(), 1u);
  EXPECT_EQ(IntentService::Started()[0].text, "Draw: com.example.colors");
  EXPECT_EQ(IntentService::Started()[0].type, "message/rfc822");

  // A mode the gallery does not know, or a drawing without a share picture, shares nothing.
  social->ShareImageFromGallery("fax");
  thumb->pageName = "clear/none";
  social->ShareImageFromGallery("all");
  // The count is still 1 after both calls, so neither the unknown mode nor the page without a
  // picture made an intent.
  EXPECT_EQ(IntentService::Started().size(), 1u);
  // The active thumbnail is static while the node belongs to this test's world, so it is cleared
  // before the world goes.
  ColoringPageThumbnail::setActiveThumbnail(nullptr);
}

TEST_F(SharingTest, TheChooserSavesIntoThePicturesFolderOrOpensTheViewer) {
  TempDir pictures{"cb-pictures"};
  PhotoGallery::SetPicturesFolder(pictures.path);
  const TexturePtr pic = picture(20, 14);
  Sharing::ShareImageTextureOnAndroidWithMethod("m", *pic, sharingMethods::General);
  ASSERT_TRUE(popups->chooser);
  Sharing::ChooseDesktopTarget(DesktopTarget::SaveToPictures);
  EXPECT_FALSE(popups->chooser);
  const auto album = filesIn(pictures / "Coloring Book");
  ASSERT_EQ(album.size(), 1u);
  const auto png = readFile(pictures / ("Coloring Book/" + album[0]));
  ASSERT_TRUE(png);
  EXPECT_EQ(decodeImage(*png)->width(), 20);
  // Said inside the window, with the album to open.
  EXPECT_EQ(popups->fileFolders, (std::vector<std::string>{pictures / "Coloring Book"}));
  EXPECT_EQ(popups->notices.back(),
            PhotoGallery::SavedText("Your picture is saved in {0} as {1}",
                                    pictures / ("Coloring Book/" + album[0])));
  // A choice is made once per share.
  Sharing::ChooseDesktopTarget(DesktopTarget::OpenWithViewer);
  EXPECT_TRUE(ProcessLauncher::Launched().empty());
  Sharing::ShareImageTextureOnAndroidWithMethod("m", *pic, sharingMethods::General);
  Sharing::ChooseDesktopTarget(DesktopTarget::ShowInFolder);
  ASSERT_EQ(ProcessLauncher::Launched().size(), 1u);
  EXPECT_EQ(ProcessLauncher::Launched()[0], (std::vector<std::string>{"xdg-open", shareFolder()}));
  PhotoGallery::SetPicturesFolder("");
}

TEST_F(SharingTest, AGalleryPuzzleWaitsForTheStoreAndIsSentWhenTheAppCameBack) {
  ASSERT_TRUE(createDirectories(data / "clear"));
  writeRawShare(data / "clear/coloring_2", 10, 10);
  Node* tile = world.createNode("tile");
  auto* thumb = tile->addComponent<ColoringPageThumbnail>();
  thumb->pageName = "clear/coloring_2";
  auto* puzzle = world.createNode("Puzzle")->addComponent<Puzzle>();
  puzzle->popups = popups;
  Sharing::Initialize();
  const std::string package = Sharing::Packagenames().at(sharingMethods::Puzzle);
  // An empty package name would make the later comparisons meaningless, so the test stops here
  // without one.
  ASSERT_FALSE(package.empty());

  // The app is not installed, so the picture is not sent. The offer opens and the busy flag
  // remembers that a gallery puzzle is waiting.
  puzzle->puzzleFromGallery(thumb);
  EXPECT_TRUE(popups->puzzleOffer);
  EXPECT_TRUE(puzzle->busyWithSharingFromGallery);
  puzzle->GoToPuzzleAppDownloadPage();
  EXPECT_EQ(popups->storePages, std::vector<std::string>{package});
  // Back without installing: nothing is sent and the flags are cleared.
  puzzle->onApplicationFocus(true);
  EXPECT_TRUE(IntentService::Started().empty());
  EXPECT_FALSE(puzzle->busyWithSharingFromGallery || puzzle->directedToPlayStore);

  puzzle->puzzleFromGallery(thumb);
  puzzle->GoToPuzzleAppDownloadPage();
  IntentService::SetInstalledForTests(package, true);
  // Losing the focus must not send, even though the package already counts as installed; the share
  // waits for the focus to return.
  puzzle->onApplicationFocus(false);
  EXPECT_TRUE(IntentService::Started().empty());
  puzzle->onApplicationFocus(true);
  IntentService::SetInstalledForTests(package, false);
  ASSERT_EQ(IntentService::Started().size(), 1u);
  EXPECT_EQ(IntentService::Started()[0].package, package);
  EXPECT_EQ(IntentService::Started()[0].text, "Puzzle");
  // The number is still 1, because the attempt that was given up never used a file name.
  EXPECT_TRUE(fileExists(shareFolder() + "/my-artwork-1.jpg"));
}

}  // namespace
}  // namespace cb
