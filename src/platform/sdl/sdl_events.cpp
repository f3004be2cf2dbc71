#include "platform/sdl/sdl_events.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/graphics.h"
#include "platform/text/ascii_case.h"

namespace cb {

// ---- finger numbers ----

int FingerNumbers::acquire(int64_t touchId, int64_t fingerId) {
  if (int n = find(touchId, fingerId); n >= 0) return n;
  int number = 0;
  while (
      std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.number == number; }))
    ++number;
  slots_.push_back({touchId, fingerId, number});
  return number;
}

int FingerNumbers::find(int64_t touchId, int64_t fingerId) const {
  for (const Slot& s : slots_)
    if (s.touch == touchId && s.finger == fingerId) return s.number;
  return -1;
}

int FingerNumbers::release(int64_t touchId, int64_t fingerId) {
  for (auto it = slots_.begin(); it != slots_.end(); ++it) {
    if (it->touch == touchId && it->finger == fingerId) {
      const int n = it->number;
      slots_.erase(it);
      return n;
    }
  }
  return -1;
}

// ---- coordinates and key names ----

Vec2 mouseToScreen(int x, int y, int windowWidth, int windowHeight, int screenWidth,
                   int screenHeight) {
  // Window points may be larger than pixels (high-density displays): scale the point's centre
  // and take the pixel it falls in.
  const double sx = windowWidth > 0 ? static_cast<double>(screenWidth) / windowWidth : 1.0;
  const double sy = windowHeight > 0 ? static_cast<double>(screenHeight) / windowHeight : 1.0;
  const double px = std::floor((x + 0.5) * sx);
  const double row = std::floor((y + 0.5) * sy);
  return {static_cast<float>(px), static_cast<float>(screenHeight - 1 - row)};
}

float screenDpi(float displayDpi, int drawableWidth, int windowWidth) {
  if (std::isfinite(displayDpi) && displayDpi > 0) return displayDpi;
  // One pixel a unit tells nothing: the layouts' own defaults for an unknown density stay.
  if (drawableWidth <= windowWidth || windowWidth <= 0) return 0;
  return 96.0f * static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
}

Vec2 touchToScreen(float x, float y, int screenWidth, int screenHeight) {
  return {x * static_cast<float>(screenWidth),
          static_cast<float>(screenHeight) - y * static_cast<float>(screenHeight)};
}

std::string canonicalKeyName(std::string_view name) {
  if (name.empty()) return {};
  const SDL_Keycode key = SDL_GetKeyFromName(std::string(name).c_str());
  if (key == SDLK_UNKNOWN) return {};
  return asciiLower(SDL_GetKeyName(key));
}

size_t utf8Offset(std::string_view text, int chars) {
  size_t i = 0;
  for (; i < text.size() && chars > 0; --chars) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
      ++i;
  }
  return i;
}

// ---- the pump ----

PumpEvent translateSdlEvent(const SDL_Event& e, uint32_t windowId) {
  using K = PumpEvent::Kind;
  PumpEvent p;
  auto mouseAt = [&](uint32_t window, int x, int y) {
    p.x = x;
    p.y = y;
    if (SDL_Window* w = SDL_GetWindowFromID(window != 0 ? window : windowId))
      SDL_GetWindowSize(w, &p.windowWidth, &p.windowHeight);
  };
  auto finger = [&](K kind) {
    p.kind = kind;
    p.touchId = e.tfinger.touchId;
    p.fingerId = e.tfinger.fingerId;
    p.fx = e.tfinger.x;
    p.fy = e.tfinger.y;
  };
  switch (e.type) {
    case SDL_QUIT:
      p.kind = K::Quit;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      p.kind = K::Background;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      p.kind = K::Foreground;
      break;
    case SDL_WINDOWEVENT:
      if (windowId != 0 && e.window.windowID != windowId) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          p.kind = K::FocusGained;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          p.kind = K::FocusLost;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          p.kind = K::Minimised;
          break;
        case SDL_WINDOWEVENT_RESTORED:
          p.kind = K::Restored;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          p.kind = K::Resized;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          p.kind = K::Quit;
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION:
      p.kind = K::MouseMove;
      p.fromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
      mouseAt(e.motion.windowID, e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      p.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
      p.fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
      p.button = e.button.button;
      mouseAt(e.button.windowID, e.button.x, e.button.y);
      break;
    case SDL_MOUSEWHEEL:
      p.kind = K::Wheel;
      p.fromTouch = e.wheel.which == SDL_TOUCH_MOUSEID;
      p.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
      break;
    case SDL_FINGERDOWN:
      finger(K::FingerDown);
      break;
    case SDL_FINGERMOTION:
      finger(K::FingerMove);
      break;
    case SDL_FINGERUP:
      finger(K::FingerUp);
      break;
    case SDL_KEYDOWN: {
      p.kind = K::Key;
      p.key = SDL_GetKeyName(e.key.keysym.sym);
      const Uint16 mod = e.key.keysym.mod;
      p.ctrl = (mod & KMOD_CTRL) != 0;
      p.shift = (mod & KMOD_SHIFT) != 0;
      p.alt = (mod & KMOD_ALT) != 0;
      p.repeat = e.key.repeat != 0;
      break;
    }
    case SDL_TEXTINPUT:
      p.kind = K::Text;
      p.text = e.text.text;
      break;
    case SDL_TEXTEDITING:
    case SDL_TEXTEDITING_EXT: {
      p.kind = K::Editing;
      const bool ext = e.type == SDL_TEXTEDITING_EXT;
      p.text = ext ? (e.editExt.text != nullptr ? e.editExt.text : "") : e.edit.text;
      p.cursor = utf8Offset(p.text, ext ? e.editExt.start : e.edit.start);
      break;
    }
    case SDL_DROPFILE:
      if (windowId != 0 && e.drop.windowID != 0 && e.drop.windowID != windowId) break;
      p.kind = K::DropFile;
      p.text = e.drop.file != nullptr ? e.drop.file : "";
      break;
    default:
      break;
  }
  return p;
}

namespace {
SDL_Window* windowOf(const GraphicsDevice& device) {
  return device.windowId() != 0 ? SDL_GetWindowFromID(device.windowId()) : nullptr;
}
}  // namespace

EventPump::EventPump(GraphicsDevice& device) : device_(device) {
  // Some SDL builds leave drops off unless asked.
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
  if (SDL_Window* w = windowOf(device_)) SDL_GetWindowSize(w, &windowWidth_, &windowHeight_);
}

void EventPump::pump(World& world) {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    handle(world, translateSdlEvent(e, device_.windowId()));
    if (e.type == SDL_TEXTEDITING_EXT) SDL_free(e.editExt.text);  // ours to free
    if (e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT) SDL_free(e.drop.file);
  }
}

void EventPump::lift(World& world) {
  world.input().releaseAll();
  fingers_.clear();
}

void EventPump::takeScreenSize(World& world) {
  device_.refreshSize();
  if (SDL_Window* w = windowOf(device_)) SDL_GetWindowSize(w, &windowWidth_, &windowHeight_);
  Screen& screen = world.screen();
  // A stroke or a drag begun in the old layout would go on in the new one somewhere else.
  if (screen.width != device_.width() || screen.height != device_.height()) lift(world);
  screen.width = device_.width();
  screen.height = device_.height();
  screen.dpi = dpi();
}

void EventPump::toggleFullscreen(World& world) {
  const bool on = !device_.fullscreen();
  if (!device_.setFullscreen(on)) return;
  log(on ? "Window: fullscreen" : "Window: fullscreen off");
  takeScreenSize(world);
}

void EventPump::handle(World& world, const PumpEvent& e) {
  using K = PumpEvent::Kind;
  Input& in = world.input();
  const int width = device_.width(), height = device_.height();
  auto mouse = [&] {
    const int ww = windowWidth_ > 0 ? windowWidth_ : e.windowWidth;
    const int wh = windowHeight_ > 0 ? windowHeight_ : e.windowHeight;
    return mouseToScreen(e.x, e.y, ww > 0 ? ww : width, wh > 0 ? wh : height, width, height);
  };
  auto touch = [&] { return touchToScreen(e.fx, e.fy, width, height); };
  auto setPaused = [&](bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    world.sendApplicationPause(paused);
  };

  // SDL copies touches into mouse events; the touches arrive as finger events themselves.
  if (e.fromTouch) return;
  switch (e.kind) {
    case K::None:
      break;
    case K::Quit:
      world.requestQuit();
      break;
    case K::FocusGained:
      world.sendApplicationFocus(true);
      break;
    case K::FocusLost:
      lift(world);  // no gesture survives losing the window
      world.sendApplicationFocus(false);
      break;
    case K::Minimised:
    case K::Background:
      lift(world);
      setPaused(true);
      break;
    case K::Restored:
    case K::Foreground:
      setPaused(false);
      break;
    case K::Resized:
      takeScreenSize(world);
      break;
    case K::MouseMove:
      in.mouseMove(mouse());
      break;
    case K::MouseDown:
    case K::MouseUp:
      if (e.button == SDL_BUTTON_X1 && e.kind == K::MouseDown) {
        in.mouseMove(mouse());
        in.backButton();
      } else if (e.button != 1)
        in.mouseMove(mouse());
      else if (e.kind == K::MouseDown)
        in.mouseDown(mouse());
      else
        in.mouseUp(mouse());
      break;
    case K::Wheel:
      in.wheel(e.wheel);
      break;
    case K::FingerDown:
      in.touchDown(fingers_.acquire(e.touchId, e.fingerId), touch());
      break;
    case K::FingerMove:
      if (const int n = fingers_.find(e.touchId, e.fingerId); n >= 0) in.touchMove(n, touch());
      break;
    case K::FingerUp:
      if (const int n = fingers_.release(e.touchId, e.fingerId); n >= 0) {
        in.touchMove(n, touch());
        in.touchUp(n);
      }
      break;
    case K::Key: {
      std::string name = asciiLower(e.key);
      // A held back key must not walk back through several screens.
      if (name.empty() || (e.repeat && name == "escape")) break;
      if (name == kFullscreenKey) {
        if (!e.repeat) toggleFullscreen(world);
        break;
      }
      in.key({std::move(name), e.ctrl, e.shift, e.alt});
      break;
    }
    case K::Text:
      in.text(e.text);
      break;
    case K::Editing:
      in.compose(e.text, e.cursor);
      break;
    case K::DropFile:
      if (!e.text.empty()) in.dropFile(e.text);
      break;
  }
}

float EventPump::dpi() const {
  SDL_Window* w = SDL_GetWindowFromID(device_.windowId());
  if (w == nullptr) return 0;
  const int display = SDL_GetWindowDisplayIndex(w);
  float ddpi = 0;
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) ddpi = 0;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  return screenDpi(ddpi, device_.width(), ww);
}

double EventPump::seconds() {
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

void EventPump::sleep(double seconds) {
  if (seconds <= 0) return;
  SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

}  // namespace cb
