// The drawing store. This part holds the canvas capture: an off-screen camera and render
// target, three capture rectangles and their textures, rebuilt at every canvas-size change.
#pragma once

#include <memory>

#include "platform/core/singleton.h"
#include "platform/render/render.h"
#include "platform/render/texture.h"

namespace cb {

class SaveLoad : public Singleton<SaveLoad> {
 public:
  SaveLoad() = default;
  SaveLoad(const SaveLoad&) = default;

  int canvasMinY = 0, canvasMinX = 0, canvasSizeX = 0, canvasSizeY = 0;
  std::shared_ptr<RenderTarget> renderTexture;
  Ref<Camera> savingCamera;
  TexturePtr savingTextureClean;
  TexturePtr sharingTexture;
  TexturePtr puzzleTexture;
  Rect CanvasRectangle;
  Rect CanvasShareRectangle;
  Rect CanvasPuzzleRectangle;

  void handleCanvasSizeChange();
  void fetchTextureClean();
  void fetchTextureFullShare();
  void fetchTextureFullPuzzle();
  const TexturePtr& SavingTextureClean() const { return savingTextureClean; }

  // What the capture camera renders by default: everything but the user interface.
  static uint32_t defaultCaptureMask();

  void awake() override;

 private:
  void capture(const Rect& rect, Texture& into);
  Camera* ensureCamera();
};

}  // namespace cb
