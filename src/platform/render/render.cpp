#include "platform/render/render.h"

#include <array>
#include <atomic>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/graphics.h"
#include "platform/render/key_hash.h"

namespace cb {
namespace {

// The position in this array is the layer's id, and visibleRenderers() sorts by id, so the order
// here is also the drawing order: "Text" (4) goes under "UI" (5).
constexpr std::array<std::string_view, 6> kSortingLayerNames = {
    "Default", "Background", "ColoringPage", "Stamps", "Text", "UI"};

struct RenderLayerName {
  int layer;
  std::string_view name;
};
constexpr std::array<RenderLayerName, 9> kRenderLayerNames = {{
    {render_layer::Default, "Default"},
    {render_layer::TransparentFX, "TransparentFX"},
    {render_layer::IgnoreRaycast, "Ignore Raycast"},
    {render_layer::Water, "Water"},
    {render_layer::UI, "UI"},
    {render_layer::CreatedColoringPage, "CreatedColoringPage"},
    {render_layer::Stamp, "Stamp"},
    {render_layer::TextArea, "TextArea"},
    {render_layer::Capture, "Capture"},
}};

// Atomic, so one thread may set the hook while another destroys a target.
std::atomic<RenderTarget::ReleaseHook> gTargetReleaseHook{nullptr};
std::atomic<uint64_t> gNextTargetId{1};

// An inactive or destroyed node hides its whole subtree, whereas a node outside the mask hides
// just its own components and its children are still visited. Parents are appended before their
// children, an order the stable sort later keeps for ties.
void collectRenderers(const Node& n, uint32_t mask, std::vector<const Renderer*>& out) {
  if (n.destroyed() || !n.activeSelf()) return;
  if ((mask & layerBit(n.layer())) != 0) {
    for (const auto& c : n.components()) {
      if (c->destroyed() || !c->enabled()) continue;
      if (const Renderer* r = c->asRenderer()) out.push_back(r);
    }
  }
  // By index: a list of the children per node would be an allocation per node and frame.
  for (size_t i = 0; i < n.childCount(); ++i)
    collectRenderers(*n.child(i), mask, out);
}

}  // namespace

// ---- layers ----

int sortingLayerFromName(std::string_view name) {
  for (size_t i = 0; i < kSortingLayerNames.size(); ++i)
    if (kSortingLayerNames[i] == name) return static_cast<int>(i);
  // An unknown name falls back to the default layer, unlike renderLayerFromName(), which answers
  // -1.
  return sorting_layer::Default;
}

std::string_view sortingLayerName(int id) {
  if (id < 0 || id >= static_cast<int>(kSortingLayerNames.size())) return kSortingLayerNames[0];
  return kSortingLayerNames[static_cast<size_t>(id)];
}

int renderLayerFromName(std::string_view name) {
  for (const auto& l : kRenderLayerNames)
    if (l.name == name) return l.layer;
  return -1;
}

std::string_view renderLayerName(int layer) {
  for (const auto& l : kRenderLayerNames)
    if (l.layer == layer) return l.name;
  return {};
}

// ---- sprites ----

std::shared_ptr<Sprite> Sprite::create(TexturePtr tex, Vec2 pivot, float pixelsPerUnit,
                                       std::string name) {
  // The size is read before the texture is moved into the call below; without a texture the
  // rectangle stays empty.
  Rect r{};
  if (tex) r = {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
  return create(std::move(tex), r, pivot, pixelsPerUnit, std::move(name));
}

std::shared_ptr<Sprite> Sprite::create(TexturePtr tex, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       std::string name) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(tex);
  s->rect = rect;
  s->pivot = pivot;
  // A zero or negative density would make an infinite sprite.
  s->pixelsPerUnit = pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit) ? pixelsPerUnit : 1;
  s->name = std::move(name);
  return s;
}

// ---- draw lists ----

DrawBatch& DrawList::batch(const Texture* texture, BlendMode blend, bool screenSpace,
                           bool strokes) {
  // Just the last batch is a candidate, because joining an earlier one would draw the quad beneath
  // what came between. Textures A, B, A therefore make three batches.
  if (!batches_.empty()) {
    DrawBatch& last = batches_.back();
    if (last.texture == texture && last.blend == blend && last.screenSpace == screenSpace &&
        last.strokes == strokes)
      return last;
  }
  DrawBatch& b = batches_.emplace_back();
  b.texture = texture;
  b.blend = blend;
  b.screenSpace = screenSpace;
  b.strokes = strokes;
  return b;
}

void DrawList::append(const DrawList& other) {
  for (const DrawBatch& b : other.batches_) {
    DrawBatch& to = batch(b.texture, b.blend, b.screenSpace, b.strokes);
    const int base = static_cast<int>(to.vertices.size());
    to.vertices.insert(to.vertices.end(), b.vertices.begin(), b.vertices.end());
    to.indices.reserve(to.indices.size() + b.indices.size());
    for (const int i : b.indices)
      to.indices.push_back(base + i);
  }
}

uint64_t DrawList::contentKey() const {
  KeyHash h;
  h.add(static_cast<uint64_t>(batches_.size()));
  for (const DrawBatch& b : batches_) {
    if (const Texture* t = b.texture) {
      h.add(t->id()).add(t->version()).add(t->width()).add(t->height());
      h.add(static_cast<int>(t->filterMode())).add(static_cast<int>(t->wrapMode()));
    } else {
      h.add(uint64_t{0});
    }
    h.add(static_cast<int>(b.blend)).add(b.screenSpace).add(b.strokes);
    static_assert(sizeof(Vertex) == 20, "vertices are hashed as plain bytes");
    h.addBytes(b.vertices.data(), b.vertices.size() * sizeof(Vertex));
    h.addBytes(b.indices.data(), b.indices.size() * sizeof(int));
  }
  return h.value();
}

void DrawList::addQuad(const Texture* texture, const Vertex (&corners)[4], BlendMode blend,
                       bool screenSpace, bool strokes) {
  DrawBatch& b = batch(texture, blend, screenSpace, strokes);
  // Indices count from the start of the batch, so a second quad has base 4 and adds 4, 5, 6, 4, 6,
  // 7.
  const int base = static_cast<int>(b.vertices.size());
  b.vertices.insert(b.vertices.end(), std::begin(corners), std::end(corners));
  // Both triangles share the bottom-left/top-right diagonal: SDL's software renderer then
  // recognises an upright quad and copies it as a rectangle, texel for pixel.
  for (int i : {0, 1, 2, 0, 2, 3})
    b.indices.push_back(base + i);
}

// ---- renderers ----

std::string_view Renderer::sortingLayerName() const {
  // The qualifier is needed: inside the class the plain name finds this member, which takes no
  // argument, and hides the free function.
  return cb::sortingLayerName(sortingLayer_);
}

namespace {
struct SpriteQuad {
  Vec2 pos[4];  // world corners: bottom-left, bottom-right, top-right, top-left
  float u0, v0, u1, v1;
};

// Works out the corners and texture coordinates that draw(), worldBounds() and screenRect() share.
// False means there is no sprite or texture, and q is then left untouched.
bool spriteQuad(const SpriteRenderer& r, SpriteQuad& q) {
  const Sprite* s = r.sprite().get();
  if (s == nullptr || !s->texture) return false;
  const Vec2 size = s->size();
  float x0 = -s->pivot.x * size.x, y0 = -s->pivot.y * size.y;
  const auto tw = static_cast<float>(s->texture->width());
  const auto th = static_cast<float>(s->texture->height());
  q.u0 = s->rect.x / tw;
  q.u1 = s->rect.xMax() / tw;
  q.v0 = s->rect.y / th;
  q.v1 = s->rect.yMax() / th;
  // A flip mirrors the sprite about its pivot.
  if (r.flipX()) {
    // With width 2 and pivot 0.25 the sprite spans -0.5 to 1.5; flipped it spans -1.5 to 0.5. The
    // corners keep their order and the texture coordinates swap instead.
    x0 = -(x0 + size.x);
    std::swap(q.u0, q.u1);
  }
  if (r.flipY()) {
    y0 = -(y0 + size.y);
    std::swap(q.v0, q.v1);
  }
  const Affine2 m = r.node().localToWorld();
  q.pos[0] = m.apply({x0, y0});
  q.pos[1] = m.apply({x0 + size.x, y0});
  q.pos[2] = m.apply({x0 + size.x, y0 + size.y});
  q.pos[3] = m.apply({x0, y0 + size.y});
  return true;
}

// Gives the upright box around the corners, which for a rotated sprite is larger than the sprite
// itself.
Rect boundsOf(const Vec2 (&p)[4]) {
  float xMin = p[0].x, xMax = p[0].x, yMin = p[0].y, yMax = p[0].y;
  for (const Vec2& v : p) {
    xMin = std::min(xMin, v.x), xMax = std::max(xMax, v.x);
    yMin = std::min(yMin, v.y), yMax = std::max(yMax, v.y);
  }
  return {xMin, yMin, xMax - xMin, yMax - yMin};
}
}  // namespace

Rect SpriteRenderer::worldBounds() const {
  SpriteQuad q{};
  if (!spriteQuad(*this, q)) {
    // With nothing to draw, the bounds shrink to an empty rectangle at the node's position.
    const Vec3 p = node().position();
    return {p.x, p.y, 0, 0};
  }
  return boundsOf(q.pos);
}

std::optional<Rect> SpriteRenderer::screenRect() const {
  SpriteQuad q{};
  if (!isActiveAndEnabled() || !spriteQuad(*this, q)) return std::nullopt;
  // Through the first on-screen camera that sees this layer; the canvas camera maps world
  // units to pixels one to one, which is also the answer without a camera.
  const Screen& screen = world().screen();
  for (const Camera* cam : world().findObjectsOfType<Camera>()) {
    if (!cam->isActiveAndEnabled() || cam->targetTexture() ||
        (cam->cullingMask() & layerBit(node().layer())) == 0)
      continue;
    for (Vec2& p : q.pos)
      p = cam->worldToScreenPoint(Vec3(p), screen.width, screen.height).xy();
    // The corners were overwritten with pixels, so a second camera would transform them twice.
    break;
  }
  return boundsOf(q.pos);
}

void SpriteRenderer::draw(DrawList& out) const {
  SpriteQuad q{};
  if (!spriteQuad(*this, q)) return;
  const Color32 c = color_.to32();
  // Corners run from bottom-left through bottom-right and top-right to top-left, the order
  // addQuad() relies on for its shared diagonal.
  const Vertex corners[4] = {{q.pos[0], {q.u0, q.v0}, c},
                             {q.pos[1], {q.u1, q.v0}, c},
                             {q.pos[2], {q.u1, q.v1}, c},
                             {q.pos[3], {q.u0, q.v1}, c}};
  out.addQuad(sprite_->texture.get(), corners, blend_);
}

// Covers what draw() depends on: texture identity and version, rectangle, pivot, density, flips,
// colour, blend mode and placement. Any new input to draw() has to be added here too, or the frame
// cache would go on showing old pixels.
std::optional<uint64_t> SpriteRenderer::contentKey() const {
  const Sprite* s = sprite_.get();
  if (s == nullptr || !s->texture) return kDrawsNothing;
  KeyHash h;
  h.add(s->texture->id()).add(s->texture->version()).add(s->texture->width());
  h.add(s->texture->height()).add(s->rect.x).add(s->rect.y).add(s->rect.width).add(s->rect.height);
  h.add(s->pivot.x).add(s->pivot.y).add(s->pixelsPerUnit).add(flipX_).add(flipY_);
  const Color32 c = color_.to32();
  // Packs the four channels into one value, so the colour costs a single mixing step; opaque red
  // becomes 0xFF0000FF.
  h.add(uint64_t{c.r} | uint64_t{c.g} << 8 | uint64_t{c.b} << 16 | uint64_t{c.a} << 24);
  return h.add(static_cast<int>(blend_)).addPlacement(node()).value();
}

std::vector<const Renderer*> visibleRenderers(const World& world, uint32_t cullingMask) {
  std::vector<const Renderer*> out;
  for (const Node* root : world.roots())
    collectRenderers(*root, cullingMask, out);
  // Sorts by layer first and by order within the layer. Stability matters: renderers equal in both
  // keep their tree order, so overlapping ones do not swap from frame to frame.
  std::stable_sort(out.begin(), out.end(), [](const Renderer* a, const Renderer* b) {
    if (a->sortingLayer() != b->sortingLayer()) return a->sortingLayer() < b->sortingLayer();
    return a->sortingOrder() < b->sortingOrder();
  });
  return out;
}

// ---- camera ----

Affine2 Camera::worldToPixels(int targetWidth, int targetHeight) const {
  const Vec3 pos = node().position();
  const float rot = node().rotation();
  // The orthographic size is half the visible height in world units: a 960 pixel target with size
  // 5 gives 96 pixels per unit. A size that is not positive and finite gives scale 0, which puts
  // every point at the target's centre.
  const float k = orthographicSize_ > 0 && std::isfinite(orthographicSize_)
                      ? static_cast<float>(targetHeight) / (2 * orthographicSize_)
                      : 0.0f;
  // pixels = centre + k · R(−rot) · (world − pos)
  const Affine2 view = Affine2::trs({}, -rot, {k, k}) * Affine2{1, 0, 0, 1, -pos.x, -pos.y};
  Affine2 m =
      Affine2{
          1, 0, 0, 1, static_cast<float>(targetWidth) / 2, static_cast<float>(targetHeight) / 2} *
      view;
  // At a scale of one without rotation, the offset is rounded to whole pixels so that texels line
  // up with pixels. A target 541 wide with the camera at x = 0 would otherwise have an offset of
  // 270.5.
  constexpr float kEps = 1e-6f;
  if (std::abs(m.b) < kEps && std::abs(m.c) < kEps && std::abs(m.a - 1) < kEps &&
      std::abs(m.d - 1) < kEps) {
    m = {1, 0, 0, 1, static_cast<float>(roundToInt(m.tx)), static_cast<float>(roundToInt(m.ty))};
  }
  return m;
}

// Inverts the same matrix drawing uses, rounding included, so a picked point matches what is on
// the screen. screen.z is the distance from the camera along z: with the camera at -10, a value of
// 10 gives world z 0, and worldToScreenPoint() reverses this.
Vec3 Camera::screenToWorldPoint(Vec3 screen, int screenWidth, int screenHeight) const {
  const Vec2 w = worldToPixels(screenWidth, screenHeight).inverse().apply(screen.xy());
  return {w.x, w.y, node().position().z + screen.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world, int screenWidth, int screenHeight) const {
  const Vec2 s = worldToPixels(screenWidth, screenHeight).apply(world.xy());
  return {s.x, s.y, world.z - node().position().z};
}

void Camera::render() {
  GraphicsDevice* device = world().graphics();
  if (device == nullptr) {
    static bool logged = false;
    if (!logged) logWarning("Camera: no graphics device, nothing rendered");
    logged = true;
    return;
  }
  device->renderCamera(world(), *this);
}

// ---- render targets ----

RenderTarget::~RenderTarget() {
  // The hook is loaded once into a local, so clearing it on another thread cannot turn it null
  // between the test and the call.
  if (auto hook = gTargetReleaseHook.load()) hook(id_);
}

void RenderTarget::setReleaseHook(ReleaseHook hook) {
  gTargetReleaseHook.store(hook);
}

uint64_t RenderTarget::nextId() {
  // The atomic increment gives concurrent callers different ids. The first is 1, since the old
  // value is returned.
  return gNextTargetId++;
}

}  // namespace cb
