/*
 * Decides two catalogue switches once per install and keeps the answers in the preferences, so
 * later starts read them back instead of deciding again. Without a stored answer, the first-start
 * day chooses between a built-in rule and the remote settings. The overloads without arguments
 * gather their inputs from the installed sources, held per world behind a mutex, and hand them to
 * the overloads that decide.
 */
#include "storage/persistive_settings.h"

#include <mutex>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/preferences.h"
#include "storage/day_tool.h"

namespace cb {
namespace {

constexpr const char* kUseCategories = "UseCategories";
constexpr const char* kUseScheduledRelease = "UseScheduledRelease";

// Where the switches read their inputs, per world.
struct Sources {
  std::mutex lock;
  std::function<CatalogueSwitchInputs()> inputs;
  std::function<RemoteCatalogueSwitches()> remote;
};

Sources& sources() {
  return World::currentState<Sources>();
}

// Decided once per install, so written through at once.
bool storeSwitch(const char* key, bool on) {
  preferences().setInt(key, on ? 1 : 0);
  preferences().save();
  return on;
}

float firstStartDay() {
  return DayTool::Instance()->FirstAppStartDay();
}

}  // namespace

// A screen lower than smallScreenHeight answers false before anything is stored, so the decision
// stays open. What is stored is the switch alone: the page count is tested again on reading, so a
// stored 1 gives false with 2 entries and true with 3.
bool PersistiveSettings::UseCategories(const CatalogueSwitchInputs& in,
                                       const RemoteCatalogueSwitches& remote) {
  if (in.screenHeight < in.smallScreenHeight) return false;
  Preferences& prefs = preferences();
  if (prefs.hasKey(kUseCategories)) {
    return prefs.getInt(kUseCategories) == 1 && in.pagesInCategories > 2;
  }
  if (firstStartDay() <= static_cast<float>(in.useCategoriesSteeredByRemoteSettingsAfterDay)) {
    log(" App previously installed, use categories ");
    // Strict, unlike the test at the top: a height of 900 against 900 gets this far and stores 0.
    return storeSwitch(kUseCategories,
                       in.screenHeight > in.smallScreenHeight && in.themeUseCategories);
  }
  storeSwitch(kUseCategories, remote.useCategories);
  return remote.useCategories && in.pagesInCategories > 2;
}

bool PersistiveSettings::UseScheduledRelease(const CatalogueSwitchInputs& in,
                                             const RemoteCatalogueSwitches& remote) {
  Preferences& prefs = preferences();
  if (prefs.hasKey(kUseScheduledRelease)) return prefs.getInt(kUseScheduledRelease) == 1;
  if (firstStartDay() <= static_cast<float>(in.useCategoriesSteeredByRemoteSettingsAfterDay)) {
    // Fixed at the first call: 3 entries store 0, 4 store 1, and a table that grows later changes
    // nothing.
    return storeSwitch(kUseScheduledRelease, in.pagesInBatches > 3);
  }
  return storeSwitch(kUseScheduledRelease, remote.useScheduledRelease);
}

bool PersistiveSettings::UseCategories() {
  return UseCategories(inputs(), remote());
}
bool PersistiveSettings::UseScheduledRelease() {
  return UseScheduledRelease(inputs(), remote());
}

void PersistiveSettings::setInputsSource(std::function<CatalogueSwitchInputs()> source) {
  std::lock_guard guard(sources().lock);
  sources().inputs = std::move(source);
}

void PersistiveSettings::setRemoteSource(std::function<RemoteCatalogueSwitches()> source) {
  std::lock_guard guard(sources().lock);
  sources().remote = std::move(source);
}

CatalogueSwitchInputs PersistiveSettings::inputs() {
  std::function<CatalogueSwitchInputs()> source;
  {
    // Copied under the lock but called after its release, so a source that itself installs a
    // source does not deadlock.
    std::lock_guard guard(sources().lock);
    source = sources().inputs;
  }
  if (source) return source();
  CatalogueSwitchInputs in;
  if (World::exists()) in.screenHeight = World::current().screen().height;
  return in;
}

RemoteCatalogueSwitches PersistiveSettings::remote() {
  std::function<RemoteCatalogueSwitches()> source;
  {
    std::lock_guard guard(sources().lock);
    source = sources().remote;
  }
  return source ? source() : RemoteCatalogueSwitches{};
}

}  // namespace cb
