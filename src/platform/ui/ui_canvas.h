// The root of a user-interface tree and the base of everything drawn in it.
//
// A UICanvas is a Renderer in the UI sorting layer that draws its whole tree in hierarchy
// order (parents first, later siblings on top) in screen space: one unit is one screen
// pixel, origin bottom-left. Graphics are components on the nodes below it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/render.h"
#include "platform/ui/rect_transform.h"

namespace cb {

class UICanvas;
class Graphic;

// What a graphic draws into: the canvas's draw list, the node's transform to the screen,
// the alpha of the enclosing groups and the clip rectangle of the enclosing masks.
struct UIDrawContext {
  DrawList* out = nullptr;
  Affine2 toScreen;
  float alpha = 1;
  std::optional<Rect> clip;  // screen pixels
  bool screenSpace = true;   // false: world units, through the camera (a canvas in the drawing)

  // A quad over the local rectangle with texture coordinates uv (0..1, v up).
  void quad(const Texture* texture, Rect local, Rect uv, Color color) const;
  // A convex polygon in local units (a fan), clipped to the clip rectangle.
  void polygon(const Texture* texture, const Vertex* local, int count) const;
};

class Graphic : public Component {
 public:
  Graphic() = default;
  Graphic(const Graphic&) = default;

  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  // A multiplier the controls use to show their state (pressed, disabled), so the colour
  // stays the graphic's own.
  Color stateTint() const { return stateTint_; }
  void setStateTint(Color c) { stateTint_ = c; }
  Color tintedColor() const {
    return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b,
            color_.a * stateTint_.a};
  }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }
  RectTransform& rectTransform() const { return rectOf(node()); }
  std::optional<Rect> screenRect() const override { return rectTransform().screenBounds(); }

  // A graphic's node joins the "UI" render layer unless it was given another one (stamps
  // and texts use "Stamp" and "TextArea"), so hit tests can tell interface from canvas.
  void awake() override {
    rectOf(node());
    if (node().layer() == render_layer::Default) node().setLayer(render_layer::UI);
  }
  // Emits the graphic's triangles.
  virtual void populate(const UIDrawContext& ctx) const = 0;
  // Whether a point (local units, known to be inside the rectangle) hits this graphic.
  virtual bool hitAt(Vec2 /*local*/) const { return true; }

 private:
  Color color_ = Color::white();
  Color stateTint_ = Color::white();
  bool raycastTarget_ = true;
};

// Fades a subtree and switches its hit testing and interaction.
class CanvasGroup : public Component {
 public:
  CanvasGroup() = default;
  CanvasGroup(const CanvasGroup&) = default;
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Clips its subtree, drawing and hit testing, to its rectangle (scroll-view viewports).
class RectMask : public Component {
 public:
  RectMask() = default;
  RectMask(const RectMask&) = default;
};

struct RaycastResult {
  Node* node = nullptr;
  int layer = 0;    // the node's render layer
  std::string tag;  // the node's tag
  Graphic* graphic = nullptr;
  const UICanvas* canvas = nullptr;
};

class UICanvas : public Renderer {
 public:
  UICanvas();
  UICanvas(const UICanvas&) = default;

  // Screen pixels per layout unit: the root rectangle is the screen size divided by it.
  float scaleFactor() const { return scaleFactor_; }
  void setScaleFactor(float s);
  // A canvas that lives in the drawing (the stamps' and texts' layer) is drawn and hit through
  // the canvas camera; the others are in screen pixels.
  bool worldSpace() const { return worldSpace_; }
  void setWorldSpace(bool on) {
    worldSpace_ = on;
    refreshLayout();
  }
  // The screen size the root follows (the World's screen by default).
  void setScreenSize(int width, int height);

  void awake() override;
  void start() override;
  // Fits the root to the screen, then runs the layout groups of the tree.
  void refreshLayout();

  void draw(DrawList& out) const override;
  // Every graphic under the screen point, topmost first.
  void raycast(Vec2 screen, std::vector<RaycastResult>& out) const;

  // Every active canvas of the world, topmost first.
  static std::vector<UICanvas*> canvasesTopmostFirst(World& world);
  // Every element under the screen point over all canvases, topmost first.
  static std::vector<RaycastResult> raycastAll(World& world, Vec2 screen);

 private:
  void drawNode(const Node& n, UIDrawContext ctx, DrawList& out) const;
  void raycastNode(const Node& n, Vec2 screen, std::vector<RaycastResult>& out) const;

  float scaleFactor_ = 1;
  bool worldSpace_ = false;
  int screenW_ = 0, screenH_ = 0;  // 0: the World's screen
};

}  // namespace cb
