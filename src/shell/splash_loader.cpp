/*
 * Starts the app's first screens by raising one signal. `start` adds the listeners, stores the
 * session mark and then hides the splash in the same call, so a listener added after that misses
 * the raise. Each listener looks up its singleton and skips its work if there is none.
 */
#include "shell/splash_loader.h"

#include "colour/main_color_bar_controller.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/preferences.h"
#include "shell/window_manager.h"
#include "storage/init_coloringpage_index.h"

namespace cb {

namespace {
constexpr const char* kNotFirstSessionKey = "isNotFirstSession";
}

bool SplashLoader::isNotFirstSession() {
  return preferences().hasKey(kNotFirstSessionKey);
}

void SplashLoader::setNotFirstSession(bool on) {
  if (on) preferences().setInt(kNotFirstSessionKey, 1);
}

void SplashLoader::start() {
  OnSplashLoaderHide.add([] {
    if (InitColoringpageIndex* catalogue = InitColoringpageIndex::instance()) {
      catalogue->LoadColoringpageThumbnails();
      catalogue->LoadSavedThumbsAfter();
    }
  });
  OnSplashLoaderHide.add([] {
    if (MainColorBarController* bars = MainColorBarController::Instance()) bars->InitColorBar();
  });
  OnSplashLoaderHide.add([] {
    if (WindowManager* screens = WindowManager::instance()) screens->SetDesignButtonOnIndex();
  });
  setNotFirstSession(true);
  hideSplashLoaderAndInitializeApp();
}

void SplashLoader::hideSplashLoaderAndInitializeApp() {
  // The flag is set and the node inactive before the signal goes out, so listeners already find
  // the splash hidden.
  isSplashLoaderHidden = true;
  node().setActive(false);
  log("SplashLoader: hidden, the app starts");
  OnSplashLoaderHide();
}

}  // namespace cb
