// The graphics device: turns the world into pixels through SDL2's renderer. Headless it
// renders with the software renderer into memory; in the window it renders accelerated.
// The same code path serves both. The software renderer cannot draw between pixels: there an
// upright quad's edges go to the nearest whole pixel (so a copy shifted by less than half a
// pixel lands on the original), and the result is the same on every run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/camera_view.h"
#include "platform/render/render.h"
#include "platform/render/texture.h"

namespace cb {

class World;
class GraphicsDevice;

// The device of the current world: nothing without a world, or in one that renders nothing.
// For code that is not handed its world.
GraphicsDevice* currentWorldGraphics();

struct WindowSize {
  int width = 0, height = 0;
};

// The smallest window, in window units, at which every control of the app can be reached.
constexpr WindowSize kMinWindowSize{360, 480};

struct WindowOptions {
  std::string title = "Coloring Book";
  int width = 540;  // portrait by default
  int height = 960;
  bool resizable = true;
  // Drawn in the display's own pixels on high-density screens.
  bool highDpi = true;
};

class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;

  // Headless: a software renderer over an in-memory screen of this size.
  static std::unique_ptr<GraphicsDevice> createHeadless(int width, int height);
  // A window with an accelerated renderer (software when no GPU is available); nothing and a
  // logged reason when no window can be made.
  static std::unique_ptr<GraphicsDevice> createWindow(const WindowOptions& options);

  virtual bool headless() const = 0;
  // Screen size in pixels (the window's drawable size).
  virtual int width() const = 0;
  virtual int height() const = 0;
  // The SDL window id, 0 headless: the event pump uses it.
  virtual uint32_t windowId() const = 0;
  // Picks up a new window size after a resize.
  virtual void refreshSize() = 0;
  // Changes the screen size between frames, in pixels. Headless it gets a new memory screen
  // (clamped as createHeadless does) and every copy the old renderer held is made again on
  // demand; the window is asked for that size. False, with the reason logged, when the screen
  // could not be made that size.
  virtual bool resize(int width, int height) = 0;
  // The window only: fills the display (fullscreen on the desktop's resolution) or goes back.
  virtual bool setFullscreen(bool on) = 0;
  virtual bool fullscreen() const = 0;

  // Renders every active camera of the world into its target, lowest depth first; the
  // screen is cleared to black first.
  virtual void renderFrame(World& world) = 0;
  // Renders one camera now (Camera::render()).
  virtual void renderCamera(World& world, const Camera& camera) = 0;
  // Shows the frame; a window that already shows it is left as it is.
  virtual void present() = 0;
  // The window's pixels were lost (uncovered, restored): the next frame is drawn and shown.
  virtual void invalidateFrame() = 0;
  // The frame cache, on by default: a camera drawing onto the screen keeps the unchanged start
  // of its draw list (the finished strokes and fills) as pixels and draws only what follows,
  // and a frame that draws what the last one drew is not drawn again.
  // The pixels are the same either way; off, every frame draws everything.
  virtual void setFrameCache(bool on) = 0;
  virtual bool frameCache() const = 0;
  // The anti-aliasing post effect (an FXAA pass over the finished screen), off by default. Only
  // the screen gets it: render targets (captures, saved drawings) are never smoothed.
  virtual void setAntiAliasing(bool on) = 0;
  virtual bool antiAliasing() const = 0;

  // Copies a rectangle (pixels, origin bottom-left) of a render target, or of the screen when
  // target is nothing, into `dst` at (dstX, dstY). Parts of the rectangle outside the source
  // or the destination are left out; answers false when nothing could be read.
  virtual bool readPixels(const RenderTarget* target, RectInt rect, Texture& dst, int dstX,
                          int dstY) = 0;
  // The whole screen as an RGBA32 texture.
  virtual TexturePtr readScreen() = 0;

  // Draws the passes in order onto one off-screen target of the first view's size and reads
  // each pass's rectangle once it is drawn: on a thread of the device's own, so the caller does
  // not wait for the pixels. It draws as the headless device does, so the pictures are the same
  // whatever the screen is drawn with.
  virtual OffscreenPictures renderOffscreen(std::vector<OffscreenPass> passes) = 0;
};

}  // namespace cb
