// The SDL2 graphics device. Headless it draws with the software renderer into an in-memory
// surface; in a window with an accelerated renderer. Both go through the same drawing code.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/render/frame_cache.h"
#include "platform/render/fxaa_pass.h"
#include "platform/render/graphics.h"

namespace cb {

class SdlGraphics final : public GraphicsDevice {
 public:
  // Takes ownership of all three (window and surface may be null).
  SdlGraphics(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface, bool ownsVideo);
  ~SdlGraphics() override;
  SdlGraphics(const SdlGraphics&) = delete;
  SdlGraphics& operator=(const SdlGraphics&) = delete;

  bool headless() const override { return window_ == nullptr; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  uint32_t windowId() const override;
  void refreshSize() override;
  bool resize(int width, int height) override;
  bool setFullscreen(bool on) override;
  bool fullscreen() const override;

  void renderFrame(World& world) override;
  void renderCamera(World& world, const Camera& camera) override;
  void present() override;
  void invalidateFrame() override { lastFrameKey_.reset(); }
  void setFrameCache(bool on) override;
  bool frameCache() const override { return frameCache_; }
  void setAntiAliasing(bool on) override { antiAliasing_ = on; }
  bool antiAliasing() const override { return antiAliasing_; }

  bool readPixels(const RenderTarget* target, RectInt rect, Texture& dst, int dstX,
                  int dstY) override;
  TexturePtr readScreen() override;
  OffscreenPictures renderOffscreen(std::vector<OffscreenPass> passes) override;

  SDL_Renderer* sdlRenderer() const { return renderer_; }
  SDL_Window* sdlWindow() const { return window_; }

  // Draws a list into the current SDL target, world positions mapped by `worldToPixels`.
  void submit(const DrawList& list, const Affine2& worldToPixels, int targetWidth,
              int targetHeight);

 private:
  class GeometryQueue;
  class Offscreen;
  struct GpuTexture {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int width = 0, height = 0;
    // Software renderer only: a copy with a tint baked in (see tintedTexture).
    SDL_Texture* tinted = nullptr;
    SDL_Color tint{255, 255, 255, 255};
    uint64_t tintedVersion = 0;
    // Software renderer only: the texels for rasterising strokes ourselves.
    std::vector<Color32> texels;
    uint64_t texelsVersion = 0;
  };
  struct GpuTarget {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  // A screen camera's kept pixels: one copy of the screen per checkpoint of its plan.
  struct ScreenCache {
    FrameCache plan;
    std::vector<SDL_Texture*> checkpoints;
    uint64_t frame = 0;  // the last frame it was used in
  };

  // Destroys every copy made by the renderer (textures, targets, frame-cache pixels, the
  // smoothed screen): they are made again on demand.
  void dropRendererCopies();
  bool resizeWindow(int width, int height);

  static void onTextureReleased(uint64_t id);
  static void onTargetReleased(uint64_t id);
  void releasePending();
  SDL_Texture* gpuTexture(const Texture& tex);
  SDL_Texture* tintedTexture(const Texture& tex, SDL_Color tint, SDL_BlendMode blend);
  SDL_Texture* gpuTarget(const RenderTarget& target);
  // Headless screen only: draws a batch of many triangles with our own span rasteriser.
  bool rasterizeOnScreen(const DrawBatch& batch);
  // Makes the target (nothing: the screen) current and answers its size.
  bool bindTarget(const RenderTarget* target, int& w, int& h);

  // The steps of submit, batch by batch.
  bool bindBatchTexture(const DrawBatch& batch, SDL_Texture*& tex);
  void toSdlVertices(const DrawBatch& batch, const Affine2& worldToPixels, float targetHeight);
  void drawTriangles(const DrawBatch& batch, SDL_Texture* tex, float targetWidth,
                     float targetHeight);
  void drawUprightQuad(GeometryQueue& queue, const DrawBatch& batch, SDL_Texture* tex,
                       SDL_Vertex (&q)[4]);

  // The steps of a camera's frame.
  void clearFor(const Camera& camera);
  void clearTo(Color32 colour);
  // A view taken earlier, drawn into the target.
  void drawView(const CameraView& view, const RenderTarget& target);
  void drawRenderers(const std::vector<const Renderer*>& renderers, size_t from, size_t to,
                     const Affine2& worldToPixels, int w, int h);
  void renderScreenCamera(const Camera& camera, const std::vector<const Renderer*>& renderers);
  // The whole frame's fingerprint: its cameras and everything they draw, the renderers without
  // a key of their own by their draw lists (kept in prepared_ for the drawing); nothing when a
  // camera draws into a texture.
  std::optional<uint64_t> frameKey(const std::vector<const Camera*>& cameras);
  // Whether the frame's pixels are the last frame's: then they are on the screen again.
  bool reuseLastFrame(std::optional<uint64_t> key);
  void renderCached(const Camera& camera, const std::vector<const Renderer*>& renderers,
                    const Affine2& worldToPixels, int w, int h);
  // The screen's pixels now, as a texture that copies back exactly; nothing when it fails.
  SDL_Texture* snapshotScreen(int w, int h);
  void dropCheckpoints(ScreenCache& cache, size_t keep);
  // The post effect over the screen as it stands.
  void smoothScreen();

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Surface* surface_;
  bool ownsVideo_;
  bool software_ = true;  // SDL's software renderer: quads go to whole pixels
  int width_ = 0, height_ = 0;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  std::unordered_map<uint64_t, GpuTarget> targets_;
  bool frameCache_ = true;
  uint64_t frameNumber_ = 0;
  std::unordered_map<const Camera*, ScreenCache> screenCaches_;
  std::vector<SDL_Texture*> spareCheckpoints_;
  // The last frame: its key, and in a window (whose screen is gone once presented) its pixels.
  std::optional<uint64_t> lastFrameKey_;
  SDL_Texture* lastFrame_ = nullptr;
  bool keepFrame_ = false;   // this frame is the last one again: its pixels are kept
  bool frameShown_ = false;  // in a window: the frame is the one it shows, nothing was drawn
  std::vector<std::vector<const Renderer*>> frameRenderers_;  // per camera, this frame
  uint64_t cameraGeneration_ = 0;  // the world's component generation they were found in
  std::vector<Ref<Camera>> worldCameras_;
  std::unordered_map<const Renderer*, DrawList> prepared_;
  std::vector<SDL_Vertex> vertexScratch_;
  std::vector<Vec2> rasterPositions_;
  std::vector<int> indexScratch_;
  std::vector<uint8_t> pixelScratch_;
  bool antiAliasing_ = false;
  FxaaPass fxaa_;
  std::vector<uint8_t> fxaaSource_;
  SDL_Texture* fxaaTexture_ = nullptr;  // the window's smoothed screen, copied back
  bool fxaaFailed_ = false;             // said once

  // Off-screen renders: made with the first one, gone before the device.
  std::unique_ptr<Offscreen> offscreen_;

  // Textures and targets may die on any thread; their GPU copies go on the next draw.
  std::mutex pendingLock_;
  std::vector<uint64_t> pendingTextures_, pendingTargets_;
};

}  // namespace cb
