#include "platform/os/intent_service.h"

#include <cstdio>
#include <set>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/os/process_launcher.h"

namespace cb {
namespace {

// What a world's run asked of the desktop, and the apps its tests pretend are installed.
struct IntentState {
  std::vector<Intent> started;
  std::set<std::string> installed;
};

IntentState& intents() {
  return World::currentState<IntentState>();
}

// Unreserved characters and "/" stay; every other byte is %XX.
std::string percentEncoded(const std::string& path) {
  std::string out;
  // The byte must be unsigned: 0xC3 gives "%C3", while a negative char would widen to FFFFFFC3 and
  // be cut to "%FF" by the buffer.
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes in one pass, so "%2541" becomes "%41" and no further. Incomplete or non-hex escapes such
// as "50%" or "%zz" stay as they are.
std::string percentDecoded(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// "/a/b.png" gives "/a", "/b.png" gives "/", and a bare "b.png" gives ".".
std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// The intent's text is left out of the log line.
std::string describe(const Intent& i) {
  std::string d =
      i.action + " type=" + i.type + " stream=" + i.stream + " flags=" + std::to_string(i.flags);
  if (!i.package.empty()) d += " package=" + i.package;
  if (!i.chooserTitle.empty()) d += " chooser=" + i.chooserTitle;
  return d;
}

// An empty text or an unresolved stream just omits its option, so the composer can open without an
// attachment.
bool sendMail(const Intent& intent) {
  const std::string file = IntentService::PathForUri(intent.stream);
  std::vector<std::string> args{"--utf8"};
  if (!intent.text.empty()) args.insert(args.end(), {"--body", intent.text});
  if (!file.empty()) args.insert(args.end(), {"--attach", file});
  return ProcessLauncher::Start("xdg-email", args);
}

}  // namespace

std::string IntentService::UriForFile(const std::string& authority, const std::string& path) {
  const std::string data = dataDirectory() + "/";
  const std::string cache = cacheDirectory() + "/";
  std::string relative;
  if (startsWith(path, data))
    relative = path.substr(data.size());
  else if (startsWith(path, cache))
    relative = std::string(kCacheRoot) + "/" + path.substr(cache.size());
  else
    return {};
  return "content://" + authority + "/" + percentEncoded(relative);
}

std::string IntentService::PathForUri(const std::string& uri) {
  constexpr const char* kContent = "content://";
  constexpr const char* kFile = "file://";
  if (startsWith(uri, kFile)) return percentDecoded(uri.substr(std::string(kFile).size()));
  if (!startsWith(uri, kContent)) return {};
  const std::string rest = uri.substr(std::string(kContent).size());
  const size_t slash = rest.find('/');
  if (slash == std::string::npos) return {};
  const std::string relative = percentDecoded(rest.substr(slash + 1));
  // The provider hands out nothing outside its two folders.
  if (relative.empty() || relative.find("..") != std::string::npos) return {};
  const std::string cacheRoot = std::string(kCacheRoot) + "/";
  const std::string cache = cacheDirectory();
  if (startsWith(relative, cacheRoot) && cache != dataDirectory())
    return cache + "/" + relative.substr(cacheRoot.size());
  return dataDirectory() + "/" + relative;
}

IntentService::Answer IntentService::Start(const Intent& intent) {
  log("Intent: " + describe(intent));
  intents().started.push_back(intent);
  if (!intent.package.empty())
    return HasLaunchIntent(intent.package) ? Answer::Started : Answer::NotInstalled;
  if (intent.type == "message/rfc822") return sendMail(intent) ? Answer::Started : Answer::Failed;
  return Answer::ChooseTarget;
}

// Unlike Start(), this neither logs nor records the intent. The viewer and folder choices need a
// stream that resolves to a path; mail does not.
bool IntentService::StartWith(const Intent& intent, DesktopTarget target) {
  const std::string file = PathForUri(intent.stream);
  switch (target) {
    case DesktopTarget::Email:
      return sendMail(intent);
    case DesktopTarget::OpenWithViewer:
      return !file.empty() && ProcessLauncher::Start("xdg-open", {file});
    case DesktopTarget::ShowInFolder:
      return !file.empty() && ProcessLauncher::Start("xdg-open", {folderOf(file)});
    case DesktopTarget::SaveToPictures:
      break;
  }
  return false;
}

bool IntentService::HasLaunchIntent(const std::string& package) {
  return !package.empty() && intents().installed.contains(package);
}

void IntentService::SetInstalledForTests(const std::string& package, bool installed) {
  if (installed)
    intents().installed.insert(package);
  else
    intents().installed.erase(package);
}

std::string IntentService::GrantPermission(int /*permission*/) {
  return "PERMISSION_GRANTED";
}

const std::vector<Intent>& IntentService::Started() {
  return intents().started;
}

void IntentService::ClearStarted() {
  intents().started.clear();
}

}  // namespace cb
