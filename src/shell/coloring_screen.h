// The colouring screen's user interface, built in code: the function bar (home, undo, redo, clear,
// share), the selection bar with the five tool toggles and the extend-bar buttons, the colour
// strip with its pencils, the extend bar (brushes and sizes, tints), the stamp and font bars,
// the pencil bin and the colour-picker and clear popups. Designed in units of a 450 × 800
// portrait screen; the canvas scale follows the window, and the bars keep to their edges.
#pragma once

#include <array>

#include "colour/colour_bar_links.h"
#include "objects/canvas_object_links.h"
#include "platform/core/node.h"

namespace cb {

class CanvasBackground;

class LineDrawer;
class RectTransform;
class Texture;
class Toggle;
class UICanvas;

class ColoringScreen : public Component {
 public:
  ColoringScreen() = default;
  ColoringScreen(const ColoringScreen&) = default;

  // Layout units of the design, and screen pixels per unit for a screen.
  static constexpr float kDesignWidth = 450, kDesignHeight = 800;
  static float scaleFor(int width, int height);

  Ref<UICanvas> canvas;
  // The bottom band; its height follows the space below the canvas.
  Ref<RectTransform> band;
  // Around the drawing where the window's shape leaves room: left, right, below, above.
  std::array<Ref<RectTransform>, 4> mat;
  // The brush whose texture the brush preview shows, whoever chooses it.
  Ref<LineDrawer> brush;

  // The canvas layout the screen's band and mat follow.
  Ref<CanvasBackground> canvasBackground;

  // Builds the screen under a new "ColoringGUICanvas" and connects it to the controllers: the
  // object links go to the stamp and font buttons, the colour links (with the bar made here) to
  // the colour bar, the picker and the history pencils.
  static ColoringScreen* build(World& world, const CanvasObjectLinks& objects,
                               ColourBarLinks colours);

  void update() override;
  void placeMat(const CanvasBackground& bg, float scale);

 private:
  int width_ = 0, height_ = 0;
  const Texture* previewShows_ = nullptr;
};

}  // namespace cb
