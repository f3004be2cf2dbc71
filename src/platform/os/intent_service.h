// Share intents in the phone platform's shape, and what the desktop does with them. An intent
// is a record (action, MIME type, the stream and text extras, flags, the one package it is
// meant for or the title of the chooser it goes through); the desktop reads it as:
//   - a chooser intent of type "message/rfc822": the mail composer, `xdg-email` with the text
//     as the body and the stream's file attached;
//   - any other chooser intent: the app's own chooser must ask the user (`ChooseTarget`);
//   - an intent for one package: that app is not on the desktop (`NotInstalled`).
// Every intent is logged ("Intent: " ...) and kept in the world's list tests read; the
// programs go through ProcessLauncher, which starts nothing in a headless run.
#pragma once

#include <string>
#include <vector>

namespace cb {

struct Intent {
  static constexpr const char* ACTION_SEND = "android.intent.action.SEND";
  // The receiver may read the stream's URI.
  static constexpr int FLAG_GRANT_READ_URI_PERMISSION = 1;

  std::string action;
  std::string type;
  std::string stream;  // EXTRA_STREAM: a content:// or file:// URI
  std::string text;    // EXTRA_TEXT
  int flags = 0;
  std::string package;       // only this app may take it ("" for any)
  std::string chooserTitle;  // wrapped in a chooser of this title ("" for none)
};

// The desktop's choices for a picture, in the order the app's chooser lists them.
enum class DesktopTarget { Email, SaveToPictures, OpenWithViewer, ShowInFolder };

class IntentService {
 public:
  enum class Answer { Started, ChooseTarget, NotInstalled, Failed };
  static constexpr std::string_view kCacheRoot = "cache";

  // The file provider: a content URI for a file below the data directory, or below the cache
  // under the root "cache", for `authority`; "" for a file outside both.
  static std::string UriForFile(const std::string& authority, const std::string& path);
  // The file a content:// or file:// URI stands for, "" for any other.
  static std::string PathForUri(const std::string& uri);

  static Answer Start(const Intent& intent);
  // The user's choice in the app's chooser: false when its program cannot be started.
  // SaveToPictures is the app's own work and answers false here.
  static bool StartWith(const Intent& intent, DesktopTarget target);

  // The package manager: whether an app of that package can be launched. The desktop has none
  // of the phone's apps; tests may pretend one is installed.
  static bool HasLaunchIntent(const std::string& package);
  static void SetInstalledForTests(const std::string& package, bool installed);

  // The permission plug-in: the desktop keeps the app's files in the user's own folders, so
  // every permission is granted at once with the plug-in's answer text.
  static std::string GrantPermission(int permission);

  static const std::vector<Intent>& Started();
  static void ClearStarted();
};

}  // namespace cb
