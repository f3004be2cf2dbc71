#include "platform/sdl/sdl_graphics.h"

#include "platform/sdl/software_raster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/background_worker.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/resources.h"
#include "platform/render/key_hash.h"

namespace cb {

namespace {
// The app's icon in the task bar and the window switcher, as the menu shows it.
void setWindowIcon(SDL_Window* window) {
  const TexturePtr icon = resources().texture("AppIcon/64x64");
  if (!icon) return;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, icon->width(), icon->height(), 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  const size_t row = static_cast<size_t>(icon->width()) * 4;
  // The texture's rows run bottom first; a surface's from the top.
  for (int y = 0; y < icon->height(); ++y)
    std::copy_n(icon->data().data() + static_cast<size_t>(icon->height() - 1 - y) * row, row,
                static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

// Live devices, so the release hooks (called from any thread) can queue their ids. Never
// destroyed: textures held in statics may die after this file's globals would.
std::mutex& devicesLock() {
  static auto* m = new std::mutex;
  return *m;
}
std::vector<SdlGraphics*>& devices() {
  static auto* d = new std::vector<SdlGraphics*>;
  return *d;
}

// Byte order R, G, B, A on every platform: the layout of Texture's RGBA32.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_RGBA32;

constexpr SDL_Color kWhite{255, 255, 255, 255};
// Tinting in SDL's software blitters costs ~15 ns a pixel, a plain blended copy under 1: big
// tinted quads there draw from a copy of the texture with the tint baked in.
constexpr float kBakeTintArea = 128 * 128;

// Beyond this the software rasteriser's fixed-point arithmetic overflows.
constexpr float kMaxCoordinate = 1 << 22;

SDL_BlendMode sdlBlend(BlendMode b) {
  switch (b) {
    case BlendMode::Alpha:
      return SDL_BLENDMODE_BLEND;
    case BlendMode::Opaque:
      return SDL_BLENDMODE_NONE;
    case BlendMode::Additive:
      return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
      // MUL keeps the destination where the source is transparent.
      return SDL_BLENDMODE_MUL;
  }
  return SDL_BLENDMODE_BLEND;
}

// Texture rows to RGBA bytes, top row first (SDL's row order).
void convertForUpload(const Texture& tex, std::vector<uint8_t>& out) {
  const int w = tex.width(), h = tex.height();
  const int bpp = bytesPerPixel(tex.format());
  const uint8_t* src = tex.data().data();
  out.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int row = 0; row < h; ++row) {
    const uint8_t* s =
        src + static_cast<size_t>(h - 1 - row) * static_cast<size_t>(w) * static_cast<size_t>(bpp);
    uint8_t* d = out.data() + static_cast<size_t>(row) * static_cast<size_t>(w) * 4;
    switch (tex.format()) {
      case TextureFormat::RGBA32:
        std::copy(s, s + static_cast<size_t>(w) * 4, d);
        break;
      case TextureFormat::ARGB32:
        for (int x = 0; x < w; ++x, s += 4, d += 4)
          d[0] = s[1], d[1] = s[2], d[2] = s[3], d[3] = s[0];
        break;
      case TextureFormat::RGB24:
        for (int x = 0; x < w; ++x, s += 3, d += 4)
          d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
        break;
      case TextureFormat::Alpha8:
        // White with the alpha, so a tint gives its own colour.
        for (int x = 0; x < w; ++x, ++s, d += 4)
          d[0] = d[1] = d[2] = 255, d[3] = s[0];
        break;
    }
  }
}

// One row of RGBA bytes into a texture row of any format.
void storeRow(const uint8_t* s, int count, TextureFormat f, uint8_t* d) {
  switch (f) {
    case TextureFormat::RGBA32:
      std::copy(s, s + static_cast<size_t>(count) * 4, d);
      break;
    case TextureFormat::ARGB32:
      for (int x = 0; x < count; ++x, s += 4, d += 4)
        d[0] = s[3], d[1] = s[0], d[2] = s[1], d[3] = s[2];
      break;
    case TextureFormat::RGB24:
      for (int x = 0; x < count; ++x, s += 4, d += 3)
        d[0] = s[0], d[1] = s[1], d[2] = s[2];
      break;
    case TextureFormat::Alpha8:
      for (int x = 0; x < count; ++x, s += 4, ++d)
        d[0] = s[3];
      break;
  }
}

bool sameColor(const SDL_Color& a, const SDL_Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// An upright quad in one colour (as DrawList::addQuad makes them) is cut to the target, with
// its UVs cut alike, so huge quads (the canvas's white background) stay cheap and exact. It
// comes out top-left corner first, then clockwise: the order in which SDL's software renderer
// copies a quad as a rectangle correctly. That renderer cannot place a copy between pixels, so
// for it the edges are taken to whole pixels first, which keeps every copy texel for pixel.
// Answers false when the quad is not of that kind; `empty` when nothing of it is inside.
bool normaliseUprightQuad(SDL_Vertex (&q)[4], float w, float h, bool snap, bool& empty) {
  const SDL_Vertex &a = q[0], &b = q[1], &c = q[2], &d = q[3];
  const bool upright = a.position.y == b.position.y && c.position.y == d.position.y &&
                       a.position.x == d.position.x && b.position.x == c.position.x &&
                       a.tex_coord.y == b.tex_coord.y && c.tex_coord.y == d.tex_coord.y &&
                       a.tex_coord.x == d.tex_coord.x && b.tex_coord.x == c.tex_coord.x &&
                       sameColor(a.color, b.color) && sameColor(a.color, c.color) &&
                       sameColor(a.color, d.color);
  if (!upright) return false;
  const SDL_Color color = a.color;
  const bool aLeft = a.position.x <= b.position.x, aTop = a.position.y <= c.position.y;
  float x0 = aLeft ? a.position.x : b.position.x, x1 = aLeft ? b.position.x : a.position.x;
  float u0 = aLeft ? a.tex_coord.x : b.tex_coord.x, u1 = aLeft ? b.tex_coord.x : a.tex_coord.x;
  float y0 = aTop ? a.position.y : c.position.y, y1 = aTop ? c.position.y : a.position.y;
  float v0 = aTop ? a.tex_coord.y : c.tex_coord.y, v1 = aTop ? c.tex_coord.y : a.tex_coord.y;
  if (snap) {
    x0 = std::nearbyint(x0), x1 = std::nearbyint(x1);
    y0 = std::nearbyint(y0), y1 = std::nearbyint(y1);
  }
  auto cut = [](float& p0, float& p1, float& t0, float& t1, float lo, float hi) {
    if (!(p1 > p0) || p1 <= lo || p0 >= hi) return false;
    const float span = p1 - p0, dt = t1 - t0;
    if (p0 < lo) t0 += dt * (lo - p0) / span, p0 = lo;
    if (p1 > hi) t1 -= dt * (p1 - hi) / span, p1 = hi;
    return true;
  };
  empty = !cut(x0, x1, u0, u1, 0, w) || !cut(y0, y1, v0, v1, 0, h);
  if (empty) return true;
  q[0] = {{x0, y0}, color, {u0, v0}};
  q[1] = {{x1, y0}, color, {u1, v0}};
  q[2] = {{x1, y1}, color, {u1, v1}};
  q[3] = {{x0, y1}, color, {u0, v1}};
  return true;
}

// Whether two triangles lie on one upright rectangle's corners. SDL's software renderer copies
// such a pair, when it comes in a row in one call, as a rectangle between the UVs of two
// corners, which is wrong for a turned mapping: such pairs go to it in separate calls.
bool uprightPair(const SDL_Vertex* const (&p)[3], const SDL_Vertex* const (&q)[3]) {
  float xs[2] = {p[0]->position.x, p[0]->position.x};
  float ys[2] = {p[0]->position.y, p[0]->position.y};
  int nx = 1, ny = 1;
  auto fits = [](float v, float(&seen)[2], int& n) {
    if (v == seen[0] || (n == 2 && v == seen[1])) return true;
    if (n == 2) return false;
    seen[1] = v;
    n = 2;
    return true;
  };
  for (const auto* tri : {&p, &q})
    for (const SDL_Vertex* v : *tri)
      if (!fits(v->position.x, xs, nx) || !fits(v->position.y, ys, ny)) return false;
  return nx == 2 && ny == 2;
}

bool drawable(const SDL_Vertex& v) {
  return std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
         std::abs(v.position.x) < kMaxCoordinate && std::abs(v.position.y) < kMaxCoordinate;
}

}  // namespace

// ---- GraphicsDevice ----

GraphicsDevice* currentWorldGraphics() {
  return World::exists() ? World::current().graphics() : nullptr;
}

namespace {
constexpr int kMaxHeadlessSide = 16384;

// A memory screen of that size (clamped) with a software renderer over it; false, with the
// reason logged, when either cannot be made.
bool makeHeadlessScreen(int width, int height, SDL_Surface*& surface, SDL_Renderer*& renderer) {
  width = std::clamp(width, 1, kMaxHeadlessSide);
  height = std::clamp(height, 1, kMaxHeadlessSide);
  surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat);
  if (surface == nullptr) {
    logError(std::string("Graphics: no headless surface: ") + SDL_GetError());
    return false;
  }
  renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) {
    logError(std::string("Graphics: no software renderer: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    surface = nullptr;
    return false;
  }
  return true;
}
}  // namespace

std::unique_ptr<GraphicsDevice> GraphicsDevice::createHeadless(int width, int height) {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  if (!makeHeadlessScreen(width, height, surface, renderer)) return nullptr;
  return std::make_unique<SdlGraphics>(nullptr, renderer, surface, false);
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::createWindow(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    logError(std::string("Graphics: no video: ") + SDL_GetError());
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_SHOWN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(options.width, 1), std::max(options.height, 1), flags);
  if (window == nullptr) {
    logError(std::string("Graphics: no window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  setWindowIcon(window);
  if (options.resizable)
    SDL_SetWindowMinimumSize(window, kMinWindowSize.width, kMinWindowSize.height);
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (renderer == nullptr) {
    log(std::string("Graphics: no accelerated renderer (") + SDL_GetError() +
        "), using the software renderer");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (renderer == nullptr) {
    logError(std::string("Graphics: no renderer: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0)
    log(std::string("Graphics: renderer ") + (info.name != nullptr ? info.name : "?"));
  return std::make_unique<SdlGraphics>(window, renderer, nullptr, true);
}

// ---- SdlGraphics ----

SdlGraphics::SdlGraphics(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface,
                         bool ownsVideo)
    : window_(window), renderer_(renderer), surface_(surface), ownsVideo_(ownsVideo) {
  refreshSize();
  SDL_RendererInfo info{};
  software_ =
      SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  std::lock_guard<std::mutex> lock(devicesLock());
  devices().push_back(this);
  Texture::setReleaseHook(&SdlGraphics::onTextureReleased);
  RenderTarget::setReleaseHook(&SdlGraphics::onTargetReleased);
}

SdlGraphics::~SdlGraphics() {
  // Renders still queued finish first: files may be waiting for their pictures.
  offscreen_.reset();
  {
    std::lock_guard<std::mutex> lock(devicesLock());
    devices().erase(std::remove(devices().begin(), devices().end(), this), devices().end());
  }
  // A world that outlives its device renders nothing rather than through a dangling one.
  if (World::exists() && World::current().graphics() == this) World::current().setGraphics(nullptr);
  dropRendererCopies();
  SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlGraphics::dropRendererCopies() {
  if (renderer_ != nullptr) SDL_SetRenderTarget(renderer_, nullptr);
  for (auto& [id, t] : textures_) {
    if (t.texture != nullptr) SDL_DestroyTexture(t.texture);
    if (t.tinted != nullptr) SDL_DestroyTexture(t.tinted);
  }
  textures_.clear();
  for (auto& [id, t] : targets_)
    SDL_DestroyTexture(t.texture);
  targets_.clear();
  for (auto& [camera, cache] : screenCaches_)
    dropCheckpoints(cache, 0);
  screenCaches_.clear();
  for (SDL_Texture* t : spareCheckpoints_)
    SDL_DestroyTexture(t);
  spareCheckpoints_.clear();
  if (fxaaTexture_ != nullptr) SDL_DestroyTexture(fxaaTexture_);
  fxaaTexture_ = nullptr;
  if (lastFrame_ != nullptr) SDL_DestroyTexture(lastFrame_);
  lastFrame_ = nullptr;
  lastFrameKey_.reset();
}

// The off-screen renders draw with a device of their own, on their own thread: nothing of
// theirs lives in this renderer, so they go on untouched.
bool SdlGraphics::resize(int width, int height) {
  if (window_ != nullptr) return resizeWindow(width, height);
  const int w = std::clamp(width, 1, kMaxHeadlessSide);
  const int h = std::clamp(height, 1, kMaxHeadlessSide);
  if (w == width_ && h == height_) return true;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  if (!makeHeadlessScreen(w, h, surface, renderer)) {
    logError("Graphics: the headless screen stays " + std::to_string(width_) + "x" +
             std::to_string(height_) + ", not " + std::to_string(w) + "x" + std::to_string(h));
    return false;
  }
  releasePending();
  dropRendererCopies();
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
  renderer_ = renderer;
  surface_ = surface;
  refreshSize();
  return true;
}

// The size asked is in pixels, the window's in its own units: on a high-density display they
// differ by the display's scale.
bool SdlGraphics::resizeWindow(int width, int height) {
  auto size = [](int w, int h) { return std::to_string(w) + "x" + std::to_string(h); };
  if (fullscreen()) {
    logError("Graphics: the window fills the display; it cannot be made " + size(width, height));
    return false;
  }
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0) SDL_RestoreWindow(window_);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const double sx = ww > 0 && width_ > 0 ? static_cast<double>(ww) / width_ : 1.0;
  const double sy = wh > 0 && height_ > 0 ? static_cast<double>(wh) / height_ : 1.0;
  SDL_SetWindowSize(window_, std::max(1, static_cast<int>(std::lround(width * sx))),
                    std::max(1, static_cast<int>(std::lround(height * sy))));
  refreshSize();
  if (width_ == width && height_ == height) return true;
  int minW = 0, minH = 0;
  SDL_GetWindowMinimumSize(window_, &minW, &minH);
  logError("Graphics: the window is " + size(width_, height_) + ", not the " + size(width, height) +
           " asked (its smallest is " + size(minW, minH) + ")");
  return false;
}

bool SdlGraphics::setFullscreen(bool on) {
  if (window_ == nullptr) return false;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    logError(std::string("Graphics: no fullscreen: ") + SDL_GetError());
    return false;
  }
  refreshSize();
  return true;
}

bool SdlGraphics::fullscreen() const {
  return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlGraphics::onTextureReleased(uint64_t id) {
  std::lock_guard<std::mutex> lock(devicesLock());
  for (SdlGraphics* d : devices()) {
    std::lock_guard<std::mutex> l(d->pendingLock_);
    d->pendingTextures_.push_back(id);
  }
}

void SdlGraphics::onTargetReleased(uint64_t id) {
  std::lock_guard<std::mutex> lock(devicesLock());
  for (SdlGraphics* d : devices()) {
    std::lock_guard<std::mutex> l(d->pendingLock_);
    d->pendingTargets_.push_back(id);
  }
}

void SdlGraphics::releasePending() {
  std::vector<uint64_t> textures, targets;
  {
    std::lock_guard<std::mutex> lock(pendingLock_);
    textures.swap(pendingTextures_);
    targets.swap(pendingTargets_);
  }
  for (uint64_t id : textures) {
    auto it = textures_.find(id);
    if (it == textures_.end()) continue;
    SDL_DestroyTexture(it->second.texture);
    if (it->second.tinted != nullptr) SDL_DestroyTexture(it->second.tinted);
    textures_.erase(it);
  }
  for (uint64_t id : targets) {
    auto it = targets_.find(id);
    if (it == targets_.end()) continue;
    if (SDL_GetRenderTarget(renderer_) == it->second.texture)
      SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(it->second.texture);
    targets_.erase(it);
  }
}

uint32_t SdlGraphics::windowId() const {
  return window_ != nullptr ? SDL_GetWindowID(window_) : 0;
}

void SdlGraphics::refreshSize() {
  if (surface_ != nullptr) {
    width_ = surface_->w;
    height_ = surface_->h;
    return;
  }
  SDL_Texture* saved = SDL_GetRenderTarget(renderer_);
  if (saved != nullptr) SDL_SetRenderTarget(renderer_, nullptr);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
    width_ = w;
    height_ = h;
  }
  if (saved != nullptr) SDL_SetRenderTarget(renderer_, saved);
}

SDL_Texture* SdlGraphics::gpuTexture(const Texture& tex) {
  GpuTexture& g = textures_[tex.id()];
  if (g.version == tex.version()) return g.texture;  // nothing when it could not be made
  if (g.texture != nullptr && (g.width != tex.width() || g.height != tex.height())) {
    SDL_DestroyTexture(g.texture);
    g.texture = nullptr;
    if (g.tinted != nullptr) SDL_DestroyTexture(g.tinted);
    g.tinted = nullptr;
  }
  g.version = tex.version();
  if (g.texture == nullptr) {
    g.texture = SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_STATIC, tex.width(),
                                  tex.height());
    if (g.texture == nullptr) {
      logError("Graphics: cannot make a texture of " + std::to_string(tex.width()) + "x" +
               std::to_string(tex.height()) + ": " + SDL_GetError());
      return nullptr;
    }
    g.width = tex.width();
    g.height = tex.height();
  }
  convertForUpload(tex, pixelScratch_);
  SDL_UpdateTexture(g.texture, nullptr, pixelScratch_.data(), tex.width() * 4);
  SDL_SetTextureScaleMode(g.texture, tex.filterMode() == FilterMode::Point ? SDL_ScaleModeNearest
                                                                           : SDL_ScaleModeLinear);
  return g.texture;
}

SDL_Texture* SdlGraphics::gpuTarget(const RenderTarget& target) {
  GpuTarget& g = targets_[target.id()];
  if (g.texture != nullptr) return g.texture;
  g.texture = SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_TARGET, target.width(),
                                target.height());
  if (g.texture == nullptr) {
    logError("Graphics: cannot make a render target of " + std::to_string(target.width()) + "x" +
             std::to_string(target.height()) + ": " + SDL_GetError());
    targets_.erase(target.id());
    return nullptr;
  }
  g.width = target.width();
  g.height = target.height();
  // A new target starts transparent black.
  SDL_Texture* saved = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, g.texture);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_SetRenderTarget(renderer_, saved);
  return g.texture;
}

bool SdlGraphics::bindTarget(const RenderTarget* target, int& w, int& h) {
  SDL_Texture* t = nullptr;
  if (target != nullptr) {
    t = gpuTarget(*target);
    if (t == nullptr) return false;
    w = target->width();
    h = target->height();
  } else {
    w = width_;
    h = height_;
  }
  if (SDL_GetRenderTarget(renderer_) != t) SDL_SetRenderTarget(renderer_, t);
  return true;
}

// SDL_RenderGeometry calls for one batch, gathered so that a run of triangles with one texture
// goes to SDL in one call.
class SdlGraphics::GeometryQueue {
 public:
  GeometryQueue(SDL_Renderer* renderer, std::vector<SDL_Vertex>& vertices,
                std::vector<int>& indices, SDL_Texture* texture)
      : renderer_(renderer), vertices_(vertices), indices_(indices), texture_(texture) {
    indices_.clear();
  }
  ~GeometryQueue() { flush(); }
  GeometryQueue(const GeometryQueue&) = delete;
  GeometryQueue& operator=(const GeometryQueue&) = delete;

  void flush() {
    if (!indices_.empty())
      SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                         indices_.data(), static_cast<int>(indices_.size()));
    indices_.clear();
  }
  void use(SDL_Texture* t) {
    if (t == texture_) return;
    flush();
    texture_ = t;
  }
  void addQuad(const SDL_Vertex (&q)[4]) {
    lastWasTriangle_ = false;
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), std::begin(q), std::end(q));
    for (int k : {0, 1, 2, 0, 2, 3})
      indices_.push_back(base + k);
  }
  // With `splitUprightPairs`, a triangle that makes an upright rectangle with the one before
  // goes in a call of its own (see uprightPair).
  void addTriangle(const int* tri, bool splitUprightPairs) {
    if (splitUprightPairs && lastWasTriangle_ && indices_.size() >= 3) {
      const int* last = &indices_[indices_.size() - 3];
      if (uprightPair({&at(last[0]), &at(last[1]), &at(last[2])},
                      {&at(tri[0]), &at(tri[1]), &at(tri[2])}))
        flush();
    }
    indices_.insert(indices_.end(), tri, tri + 3);
    lastWasTriangle_ = true;
  }
  const SDL_Vertex& at(int i) const { return vertices_[static_cast<size_t>(i)]; }

 private:
  SDL_Renderer* renderer_;
  std::vector<SDL_Vertex>& vertices_;
  std::vector<int>& indices_;
  SDL_Texture* texture_;
  bool lastWasTriangle_ = false;
};

namespace {
// Whether triangle t and the next one are a quad from addQuad: (a, b, c) then (a, c, d).
bool quadPairAt(const std::vector<int>& idx, size_t t, size_t vertexCount) {
  if ((t + 2) * 3 > idx.size()) return false;
  const int* tri = &idx[t * 3];
  const int* nx = tri + 3;
  return nx[0] == tri[0] && nx[1] == tri[2] && nx[2] >= 0 &&
         static_cast<size_t>(nx[2]) < vertexCount;
}

}  // namespace

void SdlGraphics::submit(const DrawList& list, const Affine2& worldToPixels, int targetWidth,
                         int targetHeight) {
  for (const DrawBatch& batch : list.batches()) {
    if (batch.vertices.empty() || batch.indices.size() < 3) continue;
    SDL_Texture* tex = nullptr;
    if (!bindBatchTexture(batch, tex)) continue;
    toSdlVertices(batch, worldToPixels, static_cast<float>(targetHeight));
    if (rasterizeOnScreen(batch)) continue;
    drawTriangles(batch, tex, static_cast<float>(targetWidth), static_cast<float>(targetHeight));
  }
}

bool SdlGraphics::bindBatchTexture(const DrawBatch& batch, SDL_Texture*& tex) {
  tex = nullptr;
  if (batch.texture != nullptr) {
    tex = gpuTexture(*batch.texture);
    if (tex == nullptr) return false;
  }
  const SDL_BlendMode blend = sdlBlend(batch.blend);
  if (tex != nullptr) SDL_SetTextureBlendMode(tex, blend);
  SDL_SetRenderDrawBlendMode(renderer_, blend);
  return true;
}

void SdlGraphics::toSdlVertices(const DrawBatch& batch, const Affine2& worldToPixels,
                                float targetHeight) {
  // To SDL: pixels with y down, v = 0 at the top row (textures are uploaded top row first).
  const size_t n = batch.vertices.size();
  vertexScratch_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Vertex& v = batch.vertices[i];
    const Vec2 p = batch.screenSpace ? v.position : worldToPixels.apply(v.position);
    SDL_Vertex& s = vertexScratch_[i];
    s.position = {p.x, targetHeight - p.y};
    s.color = {v.color.r, v.color.g, v.color.b, v.color.a};
    s.tex_coord = {std::clamp(v.uv.x, 0.0f, 1.0f), 1.0f - std::clamp(v.uv.y, 0.0f, 1.0f)};
  }
}

// Quads from addQuad come as (a, b, c, a, c, d): those are cut to the target; every other
// triangle goes as it is. Triangles with bad indices or unusable positions are left out.
void SdlGraphics::drawTriangles(const DrawBatch& batch, SDL_Texture* tex, float targetWidth,
                                float targetHeight) {
  const size_t n = batch.vertices.size();
  GeometryQueue queue(renderer_, vertexScratch_, indexScratch_, tex);
  const auto& idx = batch.indices;
  const size_t triangles = idx.size() / 3;
  auto valid = [&](int i) { return i >= 0 && static_cast<size_t>(i) < n; };
  for (size_t t = 0; t < triangles; ++t) {
    const int* tri = &idx[t * 3];
    if (!valid(tri[0]) || !valid(tri[1]) || !valid(tri[2])) continue;
    if (quadPairAt(idx, t, n)) {
      SDL_Vertex q[4] = {queue.at(tri[0]), queue.at(tri[1]), queue.at(tri[2]), queue.at(tri[5])};
      bool empty = false;
      if (normaliseUprightQuad(q, targetWidth, targetHeight, software_, empty)) {
        if (!empty) drawUprightQuad(queue, batch, tex, q);
        ++t;
        continue;
      }
    }
    if (!drawable(queue.at(tri[0])) || !drawable(queue.at(tri[1])) || !drawable(queue.at(tri[2])))
      continue;
    queue.use(tex);
    queue.addTriangle(tri, software_);
  }
}

void SdlGraphics::drawUprightQuad(GeometryQueue& queue, const DrawBatch& batch, SDL_Texture* tex,
                                  SDL_Vertex (&q)[4]) {
  if (tex == nullptr) {
    // SDL's software renderer blends untextured quads whatever the blend mode; a filled
    // rectangle keeps it.
    queue.flush();
    const SDL_FRect rect{q[0].position.x, q[0].position.y, q[2].position.x - q[0].position.x,
                         q[2].position.y - q[0].position.y};
    SDL_SetRenderDrawColor(renderer_, q[0].color.r, q[0].color.g, q[0].color.b, q[0].color.a);
    SDL_RenderFillRectF(renderer_, &rect);
    return;
  }
  SDL_Texture* quadTex = tex;
  if (software_ && !sameColor(q[0].color, kWhite) &&
      (q[2].position.x - q[0].position.x) * (q[2].position.y - q[0].position.y) >= kBakeTintArea) {
    if (SDL_Texture* baked = tintedTexture(*batch.texture, q[0].color, sdlBlend(batch.blend))) {
      quadTex = baked;
      for (SDL_Vertex& v : q)
        v.color = kWhite;
    }
  }
  queue.use(quadTex);
  queue.addQuad(q);
}

// Brush strokes are thousands of thin triangles; on the headless screen they are drawn by our
// span rasteriser, which does not test every pixel of each triangle's bounding box.
bool SdlGraphics::rasterizeOnScreen(const DrawBatch& batch) {
  // Lines and their caps alike, so the seams between them follow one rule.
  if (!batch.strokes || !software_ || surface_ == nullptr || batch.screenSpace ||
      batch.texture == nullptr || batch.blend != BlendMode::Alpha ||
      SDL_GetRenderTarget(renderer_) != nullptr)
    return false;
  auto it = textures_.find(batch.texture->id());
  if (it == textures_.end()) return false;
  GpuTexture& g = it->second;
  if (g.texelsVersion != batch.texture->version() || g.texels.empty()) {
    g.texels = batch.texture->getPixels32();
    g.texelsVersion = batch.texture->version();
  }
  rasterPositions_.resize(vertexScratch_.size());
  for (size_t i = 0; i < vertexScratch_.size(); ++i)
    rasterPositions_[i] = {vertexScratch_[i].position.x, vertexScratch_[i].position.y};
  SDL_RenderFlush(renderer_);  // what SDL queued lies below
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return false;
  RasterTarget target{static_cast<uint8_t*>(surface_->pixels), surface_->w, surface_->h,
                      surface_->pitch};
  const RasterTexture texture{g.texels.data(), batch.texture->width(), batch.texture->height()};
  rasterizeTriangles(target, rasterPositions_, batch, texture);
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  return true;
}

SDL_Texture* SdlGraphics::tintedTexture(const Texture& tex, SDL_Color tint, SDL_BlendMode blend) {
  auto it = textures_.find(tex.id());
  if (it == textures_.end()) return nullptr;
  GpuTexture& g = it->second;
  if (g.tinted != nullptr && g.tintedVersion == tex.version() && sameColor(g.tint, tint)) {
    SDL_SetTextureBlendMode(g.tinted, blend);
    return g.tinted;
  }
  if (g.tinted == nullptr) {
    g.tinted =
        SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_STATIC, g.width, g.height);
    if (g.tinted == nullptr) return nullptr;
  }
  // The colour modulation of SDL's blitters, done once: channel × tint / 255.
  convertForUpload(tex, pixelScratch_);
  const uint8_t mod[4] = {tint.r, tint.g, tint.b, tint.a};
  for (size_t i = 0; i < pixelScratch_.size(); ++i)
    pixelScratch_[i] = static_cast<uint8_t>(pixelScratch_[i] * mod[i % 4] / 255);
  SDL_UpdateTexture(g.tinted, nullptr, pixelScratch_.data(), g.width * 4);
  SDL_SetTextureScaleMode(
      g.tinted, tex.filterMode() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(g.tinted, blend);
  g.tint = tint;
  g.tintedVersion = tex.version();
  return g.tinted;
}

void SdlGraphics::clearFor(const Camera& camera) {
  if (camera.clearFlags() == CameraClear::SolidColor) clearTo(camera.backgroundColor().to32());
}

void SdlGraphics::clearTo(Color32 colour) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
  SDL_RenderClear(renderer_);
}

// The steps of renderCamera without the frame cache, from a view taken earlier.
void SdlGraphics::drawView(const CameraView& view, const RenderTarget& target) {
  releasePending();
  int w = 0, h = 0;
  if (!bindTarget(&target, w, h)) return;
  SDL_RenderSetViewport(renderer_, nullptr);
  if (view.clear) clearTo(view.background);
  submit(view.list, view.worldToPixels, w, h);
  SDL_SetRenderTarget(renderer_, nullptr);
}

void SdlGraphics::drawRenderers(const std::vector<const Renderer*>& renderers, size_t from,
                                size_t to, const Affine2& worldToPixels, int w, int h) {
  if (from >= to) return;
  DrawList list;
  for (size_t i = from; i < to && i < renderers.size(); ++i) {
    // A list drawn for the frame's key is not drawn again.
    if (auto it = prepared_.find(renderers[i]); it != prepared_.end())
      list.append(it->second);
    else
      renderers[i]->draw(list);
  }
  submit(list, worldToPixels, w, h);
}

void SdlGraphics::renderCamera(World& world, const Camera& camera) {
  releasePending();
  // Drawn outside a frame: the screen is no longer the last frame's.
  if (camera.targetTexture() == nullptr) lastFrameKey_.reset();
  prepared_.clear();
  renderScreenCamera(camera, visibleRenderers(world, camera.cullingMask()));
}

void SdlGraphics::renderScreenCamera(const Camera& camera,
                                     const std::vector<const Renderer*>& renderers) {
  int w = 0, h = 0;
  if (!bindTarget(camera.targetTexture().get(), w, h)) return;
  SDL_RenderSetViewport(renderer_, nullptr);
  const Affine2 toPixels = camera.worldToPixels(w, h);
  // Only a camera that clears the screen draws the same pixels from the same items whatever
  // was there before.
  if (frameCache_ && camera.targetTexture() == nullptr &&
      camera.clearFlags() == CameraClear::SolidColor) {
    renderCached(camera, renderers, toPixels, w, h);
  } else {
    clearFor(camera);
    drawRenderers(renderers, 0, renderers.size(), toPixels, w, h);
  }
  SDL_SetRenderTarget(renderer_, nullptr);
}

namespace {
// The frame's items: the camera's clear first (its key covers everything that moves pixels),
// then its renderers up to the first one without a key. Renderers that draw nothing are left
// out of `drawn`, so that an empty line waiting for a stroke shifts no item when it moves.
std::vector<FrameCache::Item> frameItems(const Camera& camera,
                                         const std::vector<const Renderer*>& renderers,
                                         const Affine2& m, int w, int h,
                                         std::vector<const Renderer*>& drawn) {
  std::vector<FrameCache::Item> items;
  items.reserve(renderers.size() + 1);
  drawn.clear();
  drawn.reserve(renderers.size());
  const Color32 bg = camera.backgroundColor().to32();
  KeyHash key;
  key.add(w).add(h).add(m.a).add(m.b).add(m.c).add(m.d).add(m.tx).add(m.ty);
  key.add(uint64_t{bg.r} | uint64_t{bg.g} << 8 | uint64_t{bg.b} << 16 | uint64_t{bg.a} << 24);
  items.push_back({key.value(), std::numeric_limits<int>::min()});
  bool cacheable = true;
  for (const Renderer* r : renderers) {
    if (!cacheable) {
      drawn.push_back(r);
      continue;
    }
    const std::optional<uint64_t> k = r->contentKey();
    cacheable = k.has_value();
    if (k == Renderer::kDrawsNothing) continue;
    drawn.push_back(r);
    if (cacheable) items.push_back({*k, r->sortingLayer()});
  }
  return items;
}
}  // namespace

// The frame starts from the deepest checkpoint still valid, draws the items after it, keeping
// new checkpoints on the way, and then draws the rest. Every item is drawn onto the screen
// itself, in the same order as without the cache, and a checkpoint is a copy of the screen's
// pixels: so the pixels are the same, whichever rasteriser draws each item.
void SdlGraphics::renderCached(const Camera& camera, const std::vector<const Renderer*>& visible,
                               const Affine2& worldToPixels, int w, int h) {
  ScreenCache& cache = screenCaches_[&camera];
  cache.frame = frameNumber_;
  std::vector<const Renderer*> renderers;
  const FrameCache::Plan plan =
      cache.plan.plan(frameItems(camera, visible, worldToPixels, w, h, renderers));
  dropCheckpoints(cache, plan.kept);
  if (cache.checkpoints.empty()) {
    clearFor(camera);
  } else {
    SDL_RenderCopy(renderer_, cache.checkpoints.back(), nullptr, nullptr);
  }
  // Item n is renderer n − 1: item 0 is the clear.
  size_t next = plan.drawFrom > 0 ? plan.drawFrom - 1 : 0;
  for (const size_t items : plan.snapshots) {
    drawRenderers(renderers, next, items - 1, worldToPixels, w, h);
    next = items - 1;
    SDL_Texture* shot = snapshotScreen(w, h);
    if (shot == nullptr) {
      // Nothing kept, nothing lost: this frame and the next ones draw everything.
      cache.plan.reset();
      dropCheckpoints(cache, 0);
      break;
    }
    cache.checkpoints.push_back(shot);
  }
  // Nothing to drop when a snapshot failed: then nothing is kept.
  const auto drop =
      static_cast<std::ptrdiff_t>(std::min(plan.dropShallowest, cache.checkpoints.size()));
  spareCheckpoints_.insert(spareCheckpoints_.end(), cache.checkpoints.begin(),
                           cache.checkpoints.begin() + drop);
  cache.checkpoints.erase(cache.checkpoints.begin(), cache.checkpoints.begin() + drop);
  drawRenderers(renderers, next, renderers.size(), worldToPixels, w, h);
}

SDL_Texture* SdlGraphics::snapshotScreen(int w, int h) {
  SDL_Texture* t = nullptr;
  while (t == nullptr && !spareCheckpoints_.empty()) {
    t = spareCheckpoints_.back();
    spareCheckpoints_.pop_back();
    int tw = 0, th = 0;
    if (SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) != 0 || tw != w || th != h) {
      SDL_DestroyTexture(t);
      t = nullptr;
    }
  }
  if (t == nullptr) {
    t = SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (t == nullptr) {
      logError(std::string("Graphics: no frame cache: ") + SDL_GetError());
      return nullptr;
    }
    // A plain copy, texel for pixel.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  }
  void* pixels = nullptr;
  int pitch = 0;
  bool ok = SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0;
  if (ok) {
    ok = SDL_RenderReadPixels(renderer_, nullptr, kPixelFormat, pixels, pitch) == 0;
    SDL_UnlockTexture(t);
  }
  if (!ok) {
    logError(std::string("Graphics: frame cache read-back failed: ") + SDL_GetError());
    SDL_DestroyTexture(t);
    return nullptr;
  }
  return t;
}

void SdlGraphics::dropCheckpoints(ScreenCache& cache, size_t keep) {
  while (cache.checkpoints.size() > keep) {
    spareCheckpoints_.push_back(cache.checkpoints.back());
    cache.checkpoints.pop_back();
  }
}

void SdlGraphics::setFrameCache(bool on) {
  frameCache_ = on;
  for (auto& [camera, cache] : screenCaches_)
    dropCheckpoints(cache, 0);
  screenCaches_.clear();
}

std::optional<uint64_t> SdlGraphics::frameKey(const std::vector<const Camera*>& cameras) {
  KeyHash key;
  key.add(width_).add(height_).add(antiAliasing_).add(static_cast<uint64_t>(cameras.size()));
  for (size_t c = 0; c < cameras.size(); ++c) {
    const Camera& camera = *cameras[c];
    if (camera.targetTexture() != nullptr) return std::nullopt;
    const Affine2 m = camera.worldToPixels(width_, height_);
    const Color32 bg = camera.backgroundColor().to32();
    key.add(m.a).add(m.b).add(m.c).add(m.d).add(m.tx).add(m.ty);
    key.add(static_cast<int>(camera.clearFlags()));
    key.add(uint64_t{bg.r} | uint64_t{bg.g} << 8 | uint64_t{bg.b} << 16 | uint64_t{bg.a} << 24);
    key.add(static_cast<uint64_t>(frameRenderers_[c].size()));
    for (const Renderer* r : frameRenderers_[c]) {
      if (const std::optional<uint64_t> k = r->contentKey()) {
        key.add(*k);
        continue;
      }
      DrawList& list = prepared_[r];
      if (list.batches().empty()) r->draw(list);
      key.add(list.contentKey());
    }
  }
  return key.value();
}

bool SdlGraphics::reuseLastFrame(std::optional<uint64_t> key) {
  const bool same = key && key == lastFrameKey_;
  lastFrameKey_ = key;
  if (!same) {
    if (lastFrame_ != nullptr) spareCheckpoints_.push_back(lastFrame_);
    lastFrame_ = nullptr;
    return false;
  }
  // The memory screen still holds the frame. A window shows it already; its screen is gone
  // once presented, so the first unchanged frame is drawn and kept, for a read of the screen.
  if (window_ == nullptr) return true;
  if (lastFrame_ == nullptr) {
    keepFrame_ = true;
    return false;
  }
  frameShown_ = true;
  return true;
}

void SdlGraphics::renderFrame(World& world) {
  releasePending();
  ++frameNumber_;
  frameShown_ = false;
  // The world's cameras are looked up again only once it has new components.
  if (world.componentGeneration() != cameraGeneration_) {
    cameraGeneration_ = world.componentGeneration();
    worldCameras_.clear();
    for (Camera* c : world.findObjectsOfType<Camera>(true))
      worldCameras_.push_back(c->ref<Camera>());
  }
  std::vector<const Camera*> cameras;
  for (const Ref<Camera>& r : worldCameras_)
    if (const Camera* c = r.get(); c != nullptr && c->isActiveAndEnabled()) cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  frameRenderers_.resize(cameras.size());
  for (size_t c = 0; c < cameras.size(); ++c)
    frameRenderers_[c] = visibleRenderers(world, cameras[c]->cullingMask());
  prepared_.clear();
  // With the cache on, a frame that would draw what the last one drew is not drawn again.
  if (reuseLastFrame(frameCache_ ? frameKey(cameras) : std::nullopt)) {
    for (auto& [camera, cache] : screenCaches_)
      cache.frame = frameNumber_;
    prepared_.clear();
    return;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  for (size_t c = 0; c < cameras.size(); ++c) {
    releasePending();
    renderScreenCamera(*cameras[c], frameRenderers_[c]);
  }
  prepared_.clear();
  // A camera that drew nothing this frame may be gone: its pixels go to the spares.
  for (auto it = screenCaches_.begin(); it != screenCaches_.end();) {
    if (it->second.frame == frameNumber_) {
      ++it;
      continue;
    }
    dropCheckpoints(it->second, 0);
    it = screenCaches_.erase(it);
  }
  // Spares beyond a screen's worth of checkpoints are memory held for nothing.
  while (spareCheckpoints_.size() > 2) {
    SDL_DestroyTexture(spareCheckpoints_.back());
    spareCheckpoints_.pop_back();
  }
  if (antiAliasing_) smoothScreen();
  // A window's frame that did not change is kept for the frames that show it again.
  if (keepFrame_) lastFrame_ = snapshotScreen(width_, height_);
  keepFrame_ = false;
}

// The screen is read back, smoothed on the CPU (SDL's renderers have no multisampling of their
// own, and the software one has no shaders), and put back: headless straight into the memory
// screen, in the window through a streaming texture copied over the whole screen.
void SdlGraphics::smoothScreen() {
  const int w = width_, h = height_;
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  fxaaSource_.resize(bytes);
  auto fail = [&](const char* what) {
    if (!fxaaFailed_) logError(std::string("Graphics: no anti-aliasing: ") + what + SDL_GetError());
    fxaaFailed_ = true;
  };
  if (SDL_RenderReadPixels(renderer_, nullptr, kPixelFormat, fxaaSource_.data(), w * 4) != 0)
    return fail("read-back failed: ");
  if (surface_ != nullptr && surface_->format->format == kPixelFormat && surface_->w == w &&
      surface_->h == h) {
    fxaa_.apply(fxaaSource_.data(), w * 4, static_cast<uint8_t*>(surface_->pixels), surface_->pitch,
                w, h);
    return;
  }
  int tw = 0, th = 0;
  if (fxaaTexture_ != nullptr &&
      (SDL_QueryTexture(fxaaTexture_, nullptr, nullptr, &tw, &th) != 0 || tw != w || th != h)) {
    SDL_DestroyTexture(fxaaTexture_);
    fxaaTexture_ = nullptr;
  }
  if (fxaaTexture_ == nullptr) {
    fxaaTexture_ = SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (fxaaTexture_ == nullptr) return fail("");
    SDL_SetTextureBlendMode(fxaaTexture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(fxaaTexture_, SDL_ScaleModeNearest);
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(fxaaTexture_, nullptr, &pixels, &pitch) != 0) return fail("");
  fxaa_.apply(fxaaSource_.data(), w * 4, static_cast<uint8_t*>(pixels), pitch, w, h);
  SDL_UnlockTexture(fxaaTexture_);
  SDL_RenderCopy(renderer_, fxaaTexture_, nullptr, nullptr);
}

void SdlGraphics::present() {
  if (window_ != nullptr && !frameShown_) SDL_RenderPresent(renderer_);
}

bool SdlGraphics::readPixels(const RenderTarget* target, RectInt rect, Texture& dst, int dstX,
                             int dstY) {
  releasePending();
  if (target != nullptr && targets_.find(target->id()) == targets_.end()) {
    // Never rendered: it reads as transparent black, like a fresh target.
    if (gpuTarget(*target) == nullptr) return false;
  }
  if (target == nullptr && frameShown_ && lastFrame_ != nullptr) {
    // The window shows the kept frame; its screen holds nothing until that is put back.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderCopy(renderer_, lastFrame_, nullptr, nullptr);
    frameShown_ = false;
  }
  const int64_t sw = target != nullptr ? target->width() : width_;
  const int64_t sh = target != nullptr ? target->height() : height_;
  // Source pixels (x, y) land in dst at (dstX + x − rect.x, dstY + y − rect.y).
  const int64_t offX = int64_t{dstX} - rect.x, offY = int64_t{dstY} - rect.y;
  const int64_t x0 = std::max({int64_t{rect.x}, int64_t{0}, -offX});
  const int64_t y0 = std::max({int64_t{rect.y}, int64_t{0}, -offY});
  const int64_t x1 = std::min({int64_t{rect.x} + std::max(rect.width, 0), sw, dst.width() - offX});
  const int64_t y1 =
      std::min({int64_t{rect.y} + std::max(rect.height, 0), sh, dst.height() - offY});
  if (x1 <= x0 || y1 <= y0) return false;
  const int w = static_cast<int>(x1 - x0), h = static_cast<int>(y1 - y0);

  int tw = 0, th = 0;
  SDL_Texture* saved = SDL_GetRenderTarget(renderer_);
  if (!bindTarget(target, tw, th)) return false;
  const SDL_Rect r{static_cast<int>(x0), static_cast<int>(sh - y1), w, h};
  pixelScratch_.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  const int rc = SDL_RenderReadPixels(renderer_, &r, kPixelFormat, pixelScratch_.data(), w * 4);
  SDL_SetRenderTarget(renderer_, saved);
  if (rc != 0) {
    logError(std::string("Graphics: read-back failed: ") + SDL_GetError());
    return false;
  }
  const size_t bpp = static_cast<size_t>(bytesPerPixel(dst.format()));
  const auto dw = static_cast<size_t>(dst.width());
  uint8_t* out = dst.mutableData().data();
  for (int row = 0; row < h; ++row) {
    // SDL rows run top-down: row 0 is source y = y1 − 1.
    const auto dy = static_cast<size_t>(y1 - 1 - row + offY);
    const auto dx = static_cast<size_t>(x0 + offX);
    storeRow(pixelScratch_.data() + static_cast<size_t>(row) * static_cast<size_t>(w) * 4, w,
             dst.format(), out + (dy * dw + dx) * bpp);
  }
  return true;
}

// A headless device of its own on a thread of its own: what it draws never waits for the
// screen, nor the screen for it.
class SdlGraphics::Offscreen {
 public:
  Offscreen() = default;
  ~Offscreen() { worker_.waitIdle(); }
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;

  OffscreenPictures render(std::vector<OffscreenPass> passes) {
    auto promise = std::make_shared<std::promise<std::vector<TexturePtr>>>();
    OffscreenPictures pictures = promise->get_future().share();
    auto job = std::make_shared<std::vector<OffscreenPass>>(std::move(passes));
    worker_.post([this, promise, job] {
      std::vector<TexturePtr> drawn;
      std::exception_ptr failure;
      try {
        drawn = draw(*job);
      } catch (...) {
        failure = std::current_exception();
      }
      // The held textures go, and their copies in the device with them, before anyone waiting
      // for the pictures goes on.
      job->clear();
      if (device_ != nullptr) device_->releasePending();
      if (failure) {
        promise->set_exception(failure);
      } else {
        promise->set_value(std::move(drawn));
      }
    });
    return pictures;
  }

 private:
  std::vector<TexturePtr> draw(const std::vector<OffscreenPass>& passes) {
    std::vector<TexturePtr> out;
    out.reserve(passes.size());
    for (const OffscreenPass& p : passes)
      out.push_back(Texture::create(p.width, p.height, TextureFormat::RGBA32));
    if (passes.empty()) return out;
    if (device_ == nullptr) {
      headless_ = GraphicsDevice::createHeadless(1, 1);
      device_ = static_cast<SdlGraphics*>(headless_.get());
      if (device_ == nullptr) return out;
    }
    const CameraView& first = passes.front().view;
    if (!target_ || target_->width() != first.width || target_->height() != first.height)
      target_ = RenderTarget::create(first.width, first.height);
    for (size_t i = 0; i < passes.size(); ++i) {
      device_->drawView(passes[i].view, *target_);
      device_->readPixels(target_.get(), passes[i].read, *out[i], 0, 0);
    }
    return out;
  }

  // Used on the worker's thread only; the worker goes first.
  std::unique_ptr<GraphicsDevice> headless_;
  SdlGraphics* device_ = nullptr;
  std::shared_ptr<RenderTarget> target_;
  BackgroundWorker worker_{1};
};

OffscreenPictures SdlGraphics::renderOffscreen(std::vector<OffscreenPass> passes) {
  if (!offscreen_) offscreen_ = std::make_unique<Offscreen>();
  return offscreen_->render(std::move(passes));
}

TexturePtr SdlGraphics::readScreen() {
  auto t = Texture::create(width_, height_, TextureFormat::RGBA32);
  readPixels(nullptr, {0, 0, width_, height_}, *t, 0, 0);
  return t;
}

}  // namespace cb
