// A test scene's parts handed to each other as the app's scene builder hands them. A scene that
// builds only some parts calls the wiring of its layer once they are made; what it lacks stays
// unset. Here: the drawing core's parts, to the controller, the zoom frame and the tools.
#pragma once

#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/eraser_drawer.h"
#include "drawing/fill_drawer.h"
#include "drawing/line_drawer.h"
#include "drawing/zoom_container.h"
#include "platform/core/world.h"

namespace cb {

namespace canvas_wiring {
template <class T>
Ref<T> one(World& w) {
  T* found = w.findObjectOfType<T>(true);
  return found != nullptr ? found->template ref<T>() : Ref<T>();
}
template <class T, class F>
void each(World& w, F&& give) {
  for (T* c : w.findObjectsOfType<T>(true))
    give(*c);
}
}  // namespace canvas_wiring

inline CanvasParts wireDrawing(World& w) {
  using canvas_wiring::each;
  using canvas_wiring::one;
  const CanvasParts parts{one<DrawerMain>(w), one<ZoomContainer>(w), one<CanvasBackground>(w)};
  if (DrawerMain* dm = parts.drawer.get()) {
    dm->zoomContainer = parts.zoom;
    dm->canvasBackground = parts.canvas;
  }
  if (ZoomContainer* zoom = parts.zoom.get()) zoom->canvasBackground = parts.canvas;
  if (CanvasBackground* bg = parts.canvas.get()) bg->zoomContainer = parts.zoom;
  each<LineDrawer>(w, [&](LineDrawer& t) { t.parts = parts; });
  each<EraserDrawer>(w, [&](EraserDrawer& t) { t.parts = parts; });
  each<FillDrawer>(w, [&](FillDrawer& t) { t.parts = parts; });
  return parts;
}

}  // namespace cb
