/*
 * Keeps the data paths as world state and fills them lazily through DecideSavingPath(), from a
 * getter or awake(). Internal and external path both become dataDirectory(), while a saving path
 * already stored in the preferences wins over it.
 */
#include "storage/zerori_path.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"

namespace cb {

ZeroriPath::Paths& ZeroriPath::paths() {
  return World::currentState<Paths>();
}

const std::string& ZeroriPath::InternalPath() {
  if (paths().internalPath.empty()) DecideSavingPath();
  return paths().internalPath;
}

const std::string& ZeroriPath::ExternalPath() {
  if (paths().internalPath.empty()) DecideSavingPath();
  return paths().externalPath;
}

const std::string& ZeroriPath::SavingDataPath() {
  // Unlike the two getters above it decides nothing, so the result is empty until something else
  // has.
  return paths().savingDatapath;
}

void ZeroriPath::SetSavingDataPath(std::string_view path) {
  paths().savingDatapath = std::string(path);
  Preferences& prefs = preferences();
  prefs.setString(kSavingDataPathKey, paths().savingDatapath);
  // Decided once for good: it must survive a crash right after.
  prefs.save();
}

void ZeroriPath::DecideSavingPath() {
  log("Check saving path");
  const std::string dir = dataDirectory();
  Paths& p = paths();
  p.internalPath = dir;
  p.externalPath = dir;
  Preferences& prefs = preferences();
  if (prefs.hasKey(kSavingDataPathKey)) {
    p.savingDatapath = prefs.getString(kSavingDataPathKey);
  } else {
    // Also fills p.savingDatapath, since p refers to the same world state.
    SetSavingDataPath(dir);
  }
}

void ZeroriPath::awake() {
  if (paths().savingDatapath.empty()) DecideSavingPath();
}

}  // namespace cb
