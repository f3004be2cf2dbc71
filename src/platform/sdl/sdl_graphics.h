// The SDL2 graphics device. Headless it draws with the software renderer into an in-memory
// surface; in a window with an accelerated renderer. Both go through the same drawing code.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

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

  void renderFrame(World& world) override;
  void renderCamera(World& world, const Camera& camera) override;
  void present() override;

  bool readPixels(const RenderTarget* target, RectInt rect, Texture& dst, int dstX,
                  int dstY) override;
  TexturePtr readScreen() override;

  SDL_Renderer* sdlRenderer() const { return renderer_; }
  SDL_Window* sdlWindow() const { return window_; }

  // Draws a list into the current SDL target, world positions mapped by `worldToPixels`.
  void submit(const DrawList& list, const Affine2& worldToPixels, int targetWidth,
              int targetHeight);

 private:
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

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Surface* surface_;
  bool ownsVideo_;
  bool software_ = true;  // SDL's software renderer: quads go to whole pixels
  int width_ = 0, height_ = 0;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  std::unordered_map<uint64_t, GpuTarget> targets_;
  std::vector<SDL_Vertex> vertexScratch_;
  std::vector<Vec2> rasterPositions_;
  std::vector<int> indexScratch_;
  std::vector<uint8_t> pixelScratch_;

  // Textures and targets may die on any thread; their GPU copies go on the next draw.
  std::mutex pendingLock_;
  std::vector<uint64_t> pendingTextures_, pendingTargets_;
};

}  // namespace cb
