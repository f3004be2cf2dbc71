#include "storage/zerori_path.h"

#include "platform/core/log.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"

namespace cb {

const std::string& ZeroriPath::InternalPath() {
  if (internalPath.empty()) DecideSavingPath();
  return internalPath;
}

const std::string& ZeroriPath::ExternalPath() {
  if (internalPath.empty()) DecideSavingPath();
  return externalPath;
}

void ZeroriPath::SetSavingDataPath(std::string_view path) {
  savingDatapath = std::string(path);
  Preferences& prefs = preferences();
  prefs.setString(kSavingDataPathKey, savingDatapath);
  // Decided once for good: it must survive a crash right after.
  prefs.save();
}

void ZeroriPath::DecideSavingPath() {
  log("Check saving path");
  const std::string dir = dataDirectory();
  internalPath = dir;
  externalPath = dir;
  Preferences& prefs = preferences();
  if (prefs.hasKey(kSavingDataPathKey)) {
    savingDatapath = prefs.getString(kSavingDataPathKey);
  } else {
    SetSavingDataPath(dir);
  }
}

void ZeroriPath::resetForTests() {
  internalPath.clear();
  externalPath.clear();
  savingDatapath.clear();
}

void ZeroriPath::awake() {
  if (savingDatapath.empty()) DecideSavingPath();
}

}  // namespace cb
