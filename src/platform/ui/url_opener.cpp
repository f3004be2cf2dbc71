#include "platform/ui/url_opener.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/graphics.h"

namespace cb {
namespace {

// The links opened in this world, for the tests and the scripts that ask.
struct OpenedUrls {
  std::vector<std::string> list;
};

std::vector<std::string>& openedList() {
  return World::currentState<OpenedUrls>().list;
}

}  // namespace

void UrlOpener::Open(const std::string& url) {
  log("OpenUrl: " + url);
  openedList().push_back(url);
  const GraphicsDevice* device = currentWorldGraphics();
  if (device != nullptr && !device->headless() && !OpenWithSystem(url))
    logWarning("OpenUrl: the system could not open " + url);
}

// Refers to the live list: later Open and ClearOpened calls show through it.
const std::vector<std::string>& UrlOpener::Opened() {
  return openedList();
}

void UrlOpener::ClearOpened() {
  openedList().clear();
}

}  // namespace cb
