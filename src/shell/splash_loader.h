// The splash screen: it hides itself as the app starts and then tells the parts that fill the
// first screens (the catalogue, the colour bar, the index's design button) to begin.
#pragma once

#include "platform/core/node.h"
#include "platform/core/signal.h"

namespace cb {

class SplashLoader : public Component {
 public:
  SplashLoader() = default;
  SplashLoader(const SplashLoader&) = default;

  bool isSplashLoaderHidden = false;
  // Raised once, when the splash hides; listeners run in the order they were added.
  Signal<> OnSplashLoaderHide;

  // The stored mark of an app that has run before; setting false does nothing.
  static bool isNotFirstSession();
  static void setNotFirstSession(bool on);

  void hideSplashLoaderAndInitializeApp();

  // Every object of the layout exists by now, so the listeners find what they fill.
  void start() override;
};

}  // namespace cb
