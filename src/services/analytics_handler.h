// Usage analytics: which tools were used, usage events. Not built yet: every operation does
// nothing. It listens to what the drawing controller, the zoom, the page loader and the extend
// bar announce.
#pragma once

#include <string>

#include "platform/core/singleton.h"

namespace cb {

class Coloring;
class DrawerMain;
class ShowExtendBar;
class ZoomContainer;

class AnalyticsHandler : public Singleton<AnalyticsHandler> {
 public:
  AnalyticsHandler() = default;
  AnalyticsHandler(const AnalyticsHandler&) = default;

  void SetStampToolUsed(bool used);
  void SetTextToolUsed(bool used);
  void SetLineToolUsed(bool used);
  void SetZoomUsed(bool used);
  void LogEvent(const std::string& kind, const std::string& value);

  // Subscribes to the announcements of these controllers (any may be missing).
  void listenTo(DrawerMain* drawerMain, ZoomContainer* zoom, Coloring* coloring,
                ShowExtendBar* extendBar = nullptr);
};

}  // namespace cb
