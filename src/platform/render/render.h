// What is drawn: sprites, renderers, cameras, sorting layers and render layers.
//
// World space: the canvas camera puts one unit on one screen pixel, origin bottom-left, y up.
// Draw order within a camera: sorting layer (back to front), then the order within the
// layer, then hierarchy order (depth-first), so user-interface trees draw parent first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/node.h"
#include "platform/render/texture.h"

namespace cb {

// ---- sorting layers, back to front ----
namespace sorting_layer {
constexpr int Default = 0;
constexpr int Background = 1;    // fills, strokes, the eraser
constexpr int ColoringPage = 2;  // the page's line art, the creator's lines
constexpr int Stamps = 3;
constexpr int Text = 4;
constexpr int UI = 5;
}  // namespace sorting_layer
// Rank of a sorting layer by name; unknown names rank as "Default".
int sortingLayerFromName(std::string_view name);
std::string_view sortingLayerName(int id);

// ---- render layers (the layer of a node), fed to a camera's culling mask ----
namespace render_layer {
constexpr int Default = 0;
constexpr int TransparentFX = 1;
constexpr int IgnoreRaycast = 2;
constexpr int Water = 4;
constexpr int UI = 5;
constexpr int CreatedColoringPage = 8;
constexpr int Stamp = 9;
constexpr int TextArea = 10;
constexpr int Capture = 11;  // objects only the off-screen capture camera sees
constexpr uint32_t kEverything = 0xffffffffu;
}  // namespace render_layer
int renderLayerFromName(std::string_view name);  // -1 when unknown
std::string_view renderLayerName(int layer);
// Layers outside 0..31 are in no mask.
constexpr uint32_t layerBit(int layer) {
  return layer >= 0 && layer < 32 ? 1u << static_cast<unsigned>(layer) : 0u;
}

// ---- sprites ----
struct Sprite {
  TexturePtr texture;
  Rect rect;                // pixels of the texture, origin bottom-left
  Vec2 pivot{0.5f, 0.5f};   // normalised within rect
  float pixelsPerUnit = 1;  // 1: one texture pixel is one world unit
  uint32_t extrude = 0;
  std::string name;

  // A sprite over the whole texture.
  static std::shared_ptr<Sprite> create(TexturePtr tex, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 1, std::string name = {});
  static std::shared_ptr<Sprite> create(TexturePtr tex, Rect rect, Vec2 pivot,
                                        float pixelsPerUnit = 1, std::string name = {});
  Vec2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};
using SpritePtr = std::shared_ptr<Sprite>;

// ---- geometry handed to the backend ----
// UVs are clamped to 0..1 when drawn: SDL does not repeat textures. Geometry over a texture
// with WrapMode::Repeat must therefore be split at the tile borders by whoever builds it, each
// piece with UVs inside one tile.
struct Vertex {
  Vec2 position;  // world units (or screen pixels for screen-space renderers)
  Vec2 uv;        // 0..1, v = 0 at the texture's bottom row
  Color32 color{255, 255, 255, 255};
};

enum class BlendMode {
  Alpha,     // src × a + dst × (1 − a)
  Opaque,    // src replaces dst
  Additive,  // src × a + dst
  Multiply,  // src × dst
};

struct DrawBatch {
  const Texture* texture = nullptr;  // nullptr: untextured (vertex colour only)
  BlendMode blend = BlendMode::Alpha;
  bool screenSpace = false;  // positions are screen pixels, not world units
  bool strokes = false;  // many thin triangles (lines): a software backend may draw them its way
  std::vector<Vertex> vertices;
  std::vector<int> indices;  // triangles
};

class DrawList {
 public:
  // Starts or continues a batch with this texture and blend mode.
  DrawBatch& batch(const Texture* texture, BlendMode blend, bool screenSpace = false,
                   bool strokes = false);
  // Two triangles over a quad given corner by corner: bottom-left, bottom-right, top-right,
  // top-left.
  void addQuad(const Texture* texture, const Vertex (&corners)[4],
               BlendMode blend = BlendMode::Alpha, bool screenSpace = false, bool strokes = false);
  // Another list's batches after these, joined as drawing them here would have joined them.
  void append(const DrawList& other);
  // A fingerprint of the triangles, their textures (contents included) and blending.
  uint64_t contentKey() const;
  const std::vector<DrawBatch>& batches() const { return batches_; }
  std::vector<DrawBatch>& batches() { return batches_; }
  void clear() { batches_.clear(); }

 private:
  std::vector<DrawBatch> batches_;
};

// Base of everything drawn. Subclasses emit their triangles in draw().
class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer&) = default;

  int sortingLayer() const { return sortingLayer_; }
  void setSortingLayer(int id) { sortingLayer_ = id; }
  std::string_view sortingLayerName() const;
  void setSortingLayerName(std::string_view name) { sortingLayer_ = sortingLayerFromName(name); }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  const Renderer* asRenderer() const final { return this; }
  virtual void draw(DrawList& out) const = 0;
  // A fingerprint of everything draw() emits (texture contents included): equal keys draw equal
  // pixels, which lets a frame keep finished content as pixels. Nothing: drawn fresh each frame.
  // kDrawsNothing when draw() emits nothing.
  virtual std::optional<uint64_t> contentKey() const { return std::nullopt; }
  static constexpr uint64_t kDrawsNothing = 0;

 private:
  int sortingLayer_ = sorting_layer::Default;
  int sortingOrder_ = 0;
};

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() = default;
  SpriteRenderer(const SpriteRenderer&) = default;

  const SpritePtr& sprite() const { return sprite_; }
  void setSprite(SpritePtr s) { sprite_ = std::move(s); }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  bool flipX() const { return flipX_; }
  void setFlipX(bool f) { flipX_ = f; }
  bool flipY() const { return flipY_; }
  void setFlipY(bool f) { flipY_ = f; }
  BlendMode blendMode() const { return blend_; }
  void setBlendMode(BlendMode b) { blend_ = b; }

  // The sprite's corners in world units.
  Rect worldBounds() const;
  std::optional<Rect> screenRect() const override;
  void draw(DrawList& out) const override;
  std::optional<uint64_t> contentKey() const override;

 private:
  SpritePtr sprite_;
  Color color_ = Color::white();
  bool flipX_ = false, flipY_ = false;
  BlendMode blend_ = BlendMode::Alpha;
};

class RenderTarget;

enum class CameraClear { SolidColor, Nothing };

// Orthographic camera looking down -z at its node's position.
class Camera : public Component {
 public:
  Camera() = default;
  Camera(const Camera&) = default;

  float orthographicSize() const { return orthographicSize_; }  // half of the view height
  void setOrthographicSize(float s) { orthographicSize_ = s; }
  uint32_t cullingMask() const { return cullingMask_; }
  void setCullingMask(uint32_t m) { cullingMask_ = m; }
  Color backgroundColor() const { return background_; }
  void setBackgroundColor(Color c) { background_ = c; }
  CameraClear clearFlags() const { return clear_; }
  void setClearFlags(CameraClear c) { clear_ = c; }
  float depth() const { return depth_; }  // lower depth renders first
  void setDepth(float d) { depth_ = d; }
  // Nothing: the screen.
  const std::shared_ptr<RenderTarget>& targetTexture() const { return target_; }
  void setTargetTexture(std::shared_ptr<RenderTarget> t) { target_ = std::move(t); }

  // Maps world to target pixels (origin bottom-left) for a target of this size. A camera that
  // maps one unit to one pixel without rotation snaps its offset to whole pixels, so textures
  // stay 1:1 on odd screen sizes and world (x, y) is pixel (x, y).
  Affine2 worldToPixels(int targetWidth, int targetHeight) const;
  Vec3 screenToWorldPoint(Vec3 screen, int screenWidth, int screenHeight) const;
  Vec3 worldToScreenPoint(Vec3 world, int screenWidth, int screenHeight) const;

  // Renders once, now, into the target (the screen's back buffer when there is none).
  void render();

 private:
  float orthographicSize_ = 5;
  uint32_t cullingMask_ = render_layer::kEverything;
  Color background_{0, 0, 0, 1};
  CameraClear clear_ = CameraClear::SolidColor;
  float depth_ = 0;
  std::shared_ptr<RenderTarget> target_;
};

// Off-screen render target; the backend owns its GPU side.
class RenderTarget {
 public:
  RenderTarget(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {}
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  static std::shared_ptr<RenderTarget> create(int width, int height) {
    return std::make_shared<RenderTarget>(width, height);
  }
  int width() const { return width_; }
  int height() const { return height_; }
  uint64_t id() const { return id_; }

  // The backend registers this to free its GPU side when a target goes.
  using ReleaseHook = void (*)(uint64_t id);
  static void setReleaseHook(ReleaseHook hook);

 private:
  int width_, height_;
  uint64_t id_ = nextId();
  static uint64_t nextId();
};

// The renderers a camera with this culling mask draws, back to front: enabled renderers on
// active nodes whose layer is in the mask, in hierarchy order, stable-sorted by sorting layer
// and then order within the layer.
std::vector<const Renderer*> visibleRenderers(const World& world, uint32_t cullingMask);

}  // namespace cb
