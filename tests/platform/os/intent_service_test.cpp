#include "platform/os/intent_service.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/world.h"
#include "platform/io/files.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace cb {
namespace {

constexpr const char* kAuthority = "com.example.colors.fileprovider";

TEST(IntentServiceFileProvider, FilesInTheDataFolderAndTheCacheGoThereAndBack) {
  TempDir d;
  ScopedEnv data("XDG_DATA_HOME", d.path + "/data");
  ScopedEnv cache("XDG_CACHE_HOME", d.path + "/cache");
  setDataDirectory("");

  const std::string drawing = dataDirectory() + "/clear/my drawing.png";
  const std::string share = cacheDirectory() + "/tempshare/my-artwork-1.jpg";
  const std::string drawingUri = IntentService::UriForFile(kAuthority, drawing);
  const std::string shareUri = IntentService::UriForFile(kAuthority, share);
  EXPECT_EQ(drawingUri, std::string("content://") + kAuthority + "/clear/my%20drawing.png");
  EXPECT_EQ(shareUri, std::string("content://") + kAuthority + "/cache/tempshare/my-artwork-1.jpg");
  EXPECT_EQ(IntentService::PathForUri(drawingUri), drawing);
  EXPECT_EQ(IntentService::PathForUri(shareUri), share);

  // Nothing outside the two folders is handed out or reached.
  EXPECT_EQ(IntentService::UriForFile(kAuthority, d.path + "/elsewhere.jpg"), "");
  EXPECT_EQ(IntentService::PathForUri(std::string("content://") + kAuthority + "/cache/../x"), "");

  // With one folder given for everything the share picture is a file of that folder.
  setDataDirectory(d.path + "/given");
  const std::string given = cacheDirectory() + "/tempshare/my-artwork-1.jpg";
  EXPECT_EQ(given, d.path + "/given/tempshare/my-artwork-1.jpg");
  EXPECT_EQ(IntentService::UriForFile(kAuthority, given),
            std::string("content://") + kAuthority + "/tempshare/my-artwork-1.jpg");
  setDataDirectory("");
}

// What one run started, and the apps its test pretended were there, do not reach the next.
TEST(IntentServiceState, StartedIntentsAndInstalledAppsBelongToTheirWorld) {
  Intent forApp;
  forApp.action = Intent::ACTION_SEND;
  forApp.package = "com.example.paint";
  {
    World first;
    IntentService::SetInstalledForTests(forApp.package, true);
    EXPECT_EQ(IntentService::Start(forApp), IntentService::Answer::Started);
    EXPECT_EQ(IntentService::Started().size(), 1u);
  }
  World next;
  EXPECT_TRUE(IntentService::Started().empty());
  EXPECT_FALSE(IntentService::HasLaunchIntent(forApp.package));
  EXPECT_EQ(IntentService::Start(forApp), IntentService::Answer::NotInstalled);
}

}  // namespace
}  // namespace cb
