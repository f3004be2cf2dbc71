// The drawing store. This part holds the canvas capture (an off-screen camera and render
// target, three capture rectangles and their textures, rebuilt at every canvas-size change)
// and reads created mandalas' pictures; saving and reopening drawings come later.
#pragma once

#include <memory>
#include <string>

#include "drawing/i_canvas_size_listener.h"
#include "page/i_drawing_store.h"
#include "platform/core/singleton.h"
#include "platform/render/render.h"
#include "platform/render/texture.h"

namespace cb {

class SaveLoad : public Singleton<SaveLoad>, public ICanvasSizeListener, public IDrawingStore {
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
  void canvasSizeChanged(int /*canvasHeight*/) override { handleCanvasSizeChange(); }
  void fetchTextureClean() override;
  void fetchTextureFullShare();
  void fetchTextureFullPuzzle();
  TexturePtr SavingTextureClean() const override { return savingTextureClean; }
  // A picture file below the data directory, in 32-bit ARGB; nothing when it cannot be read.
  TexturePtr GetTextureFromDisk(const std::string& FileNaam) override;
  // Reopening saved drawings is not built yet: this does nothing.
  void LoadSavedColoringPageWithStamps(const std::string& /*name*/) override {}

  // What the capture camera renders by default: everything but the user interface.
  static uint32_t defaultCaptureMask();

 private:
  void capture(const Rect& rect, Texture& into);
  Camera* ensureCamera();
};

}  // namespace cb
