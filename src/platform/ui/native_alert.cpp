/*
 * Logs each alert and adds it to one list, then opens the system's box only when a current
 * graphics device exists and is not headless.
 */
#include "platform/ui/native_alert.h"

#include "platform/core/log.h"
#include "platform/render/graphics.h"

namespace cb {

namespace {

std::vector<AlertShown>& shownList() {
  static std::vector<AlertShown> shown;
  return shown;
}

}  // namespace

void NativeAlert::Show(const std::string& title, const std::string& message) {
  log("Alert: " + title + ": " + message);
  shownList().push_back({title, message});
  const GraphicsDevice* device = GraphicsDevice::current();
  if (device != nullptr && !device->headless()) ShowSystemMessageBox(title, message);
}

// Refers to the live list, so later alerts and ClearShown() change what the caller sees.
const std::vector<AlertShown>& NativeAlert::Shown() {
  return shownList();
}

void NativeAlert::ClearShown() {
  shownList().clear();
}

}  // namespace cb
