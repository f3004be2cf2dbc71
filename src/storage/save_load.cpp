#include "storage/save_load.h"

#include <algorithm>
#include <string>

#include "drawing/canvas_background.h"
#include "platform/core/log.h"
#include "platform/render/graphics.h"
#include "storage/veltro_io.h"

namespace cb {
namespace {
float nearest(float v) {
  return static_cast<float>(roundToInt(v));
}
}  // namespace

uint32_t SaveLoad::defaultCaptureMask() {
  return render_layer::kEverything & ~layerBit(render_layer::UI);
}

TexturePtr SaveLoad::GetTextureFromDisk(const std::string& FileNaam) {
  return VeltroIO::ImportImageToTexture(FileNaam, VeltroIO::ImageEncoding::Any,
                                        TextureFormat::ARGB32);
}

Camera* SaveLoad::ensureCamera() {
  if (Camera* c = savingCamera.get()) return c;
  Node* n = world().createNode("SavingCamera", &node());
  auto* cam = n->addComponent<Camera>();
  cam->setBackgroundColor(Color::white());
  cam->setCullingMask(defaultCaptureMask());
  cam->setEnabled(false);
  savingCamera = cam->ref<Camera>();
  return cam;
}

void SaveLoad::handleCanvasSizeChange() {
  log("SaveLoad: handleCanvasSizeChange");
  CanvasBackground* bg = CanvasBackground::Instance();
  const int screenW = world().screen().width;
  const int screenH = world().screen().height;
  canvasMinY = bg != nullptr ? bg->canvasMinY : 0;
  canvasSizeY = bg != nullptr ? bg->canvasHeight : screenH;
  canvasSizeX = screenW;
  canvasMinX = 0;
  const float w = static_cast<float>(screenW), h = static_cast<float>(screenH);
  const float minY = static_cast<float>(canvasMinY);
  const float sx = static_cast<float>(canvasSizeX), sy = static_cast<float>(canvasSizeY);

  CanvasRectangle = {0, minY, sx, sy};
  if (world().device().operatingSystem.rfind("Windows", 0) == 0) CanvasRectangle.y = -1;
  CanvasShareRectangle = {nearest(0.02f * sx), minY, nearest(0.96f * w),
                          nearest(0.973f * h - minY)};
  if (sy < sx) {
    const float m = std::min(0.02f * sx, 0.5f * (sx - sy));
    CanvasPuzzleRectangle = {nearest(m), minY, nearest(w - 2 * m), h - minY};
  } else if (sy / sx < 1.05f) {
    const float m = std::min(0.02f * h, sy - sx);
    CanvasPuzzleRectangle = {0, minY, w, sy - nearest(m)};
  } else {
    CanvasPuzzleRectangle = {0, minY + nearest(0.01f * h), w, sy - nearest(0.04f * h)};
  }

  savingTextureClean = Texture::create(canvasSizeX, std::max(canvasSizeY, 1), TextureFormat::RGB24);
  savingTextureClean->setFilterMode(FilterMode::Point);
  sharingTexture = Texture::create(roundToInt(CanvasShareRectangle.width),
                                   roundToInt(CanvasShareRectangle.height), TextureFormat::RGB24);
  puzzleTexture = Texture::create(roundToInt(CanvasPuzzleRectangle.width),
                                  roundToInt(CanvasPuzzleRectangle.height), TextureFormat::RGB24);
  renderTexture = RenderTarget::create(screenW, screenH);
  ensureCamera()->setTargetTexture(renderTexture);
}

void SaveLoad::capture(const Rect& rect, Texture& into) {
  Camera* cam = ensureCamera();
  GraphicsDevice* device = GraphicsDevice::current();
  if (device == nullptr || !renderTexture) return;
  // Look exactly where the canvas camera looks.
  if (Node* main = world().find("Main Camera", true)) {
    if (auto* mainCam = main->getComponent<Camera>()) {
      cam->node().setPosition(main->position());
      cam->setOrthographicSize(mainCam->orthographicSize());
    }
  }
  cam->setTargetTexture(renderTexture);
  cam->setEnabled(true);
  cam->render();
  device->readPixels(
      renderTexture.get(),
      {roundToInt(rect.x), roundToInt(rect.y), roundToInt(rect.width), roundToInt(rect.height)},
      into, 0, 0);
  into.apply();
  cam->setEnabled(false);
}

void SaveLoad::fetchTextureClean() {
  if (savingTextureClean) capture(CanvasRectangle, *savingTextureClean);
}

void SaveLoad::fetchTextureFullShare() {
  if (sharingTexture) capture(CanvasShareRectangle, *sharingTexture);
}

void SaveLoad::fetchTextureFullPuzzle() {
  if (puzzleTexture) capture(CanvasPuzzleRectangle, *puzzleTexture);
}

}  // namespace cb
