/*
 * Connects the announcements of the controllers to the handler's recording methods, whose bodies
 * are empty, so events end there. listenTo is the only place where the two sides meet, and it
 * skips each controller that is null.
 */
#include "services/analytics_handler.h"

#include "colour/show_extend_bar.h"
#include "drawing/drawer_main.h"
#include "drawing/zoom_container.h"
#include "page/coloring.h"

namespace cb {

void AnalyticsHandler::SetStampToolUsed(bool /*used*/) {}

void AnalyticsHandler::SetTextToolUsed(bool /*used*/) {}

void AnalyticsHandler::SetLineToolUsed(bool /*used*/) {}

void AnalyticsHandler::SetZoomUsed(bool /*used*/) {}

void AnalyticsHandler::LogEvent(const std::string& /*kind*/, const std::string& /*value*/) {}

void AnalyticsHandler::listenTo(DrawerMain* drawerMain, ZoomContainer* zoom, Coloring* coloring,
                                ShowExtendBar* extendBar) {
  // The callbacks hold this reference instead of a bare pointer and check it on each event, so one
  // that arrives after the handler is gone does nothing.
  Ref<AnalyticsHandler> self = ref<AnalyticsHandler>();
  if (drawerMain != nullptr)
    drawerMain->OnToolUsed.add([self](const std::string& tool) {
      AnalyticsHandler* a = self.get();
      if (a == nullptr) return;
      // Other tool names are ignored.
      if (tool == "Stamp") a->SetStampToolUsed(true);
      if (tool == "Text") a->SetTextToolUsed(true);
      if (tool == "Line") a->SetLineToolUsed(true);
    });
  if (zoom != nullptr)
    zoom->OnZoomUsed.add([self] {
      if (AnalyticsHandler* a = self.get()) a->SetZoomUsed(true);
    });
  const auto logEvent = [self](const std::string& kind, const std::string& value) {
    if (AnalyticsHandler* a = self.get()) a->LogEvent(kind, value);
  };
  if (coloring != nullptr) coloring->OnUsageEvent.add(logEvent);
  // The extend bar announces only a kind, so the value is passed on empty.
  if (extendBar != nullptr)
    extendBar->OnUsageEvent.add([logEvent](const std::string& kind) { logEvent(kind, ""); });
}

}  // namespace cb
