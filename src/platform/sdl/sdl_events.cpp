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
  // A finger that is already down keeps its number, so a repeated down event takes no second slot.
  if (int n = find(touchId, fingerId); n >= 0) return n;
  int number = 0;
  // Tries 0, 1, 2 and so on until no slot holds the number: with 0 and 2 taken, the next finger
  // gets 1. A slot's position in the list says nothing about its number.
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
      // Copied out first, because erase invalidates the iterator.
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
  // With a window of 800 x 600 points on 1600 x 1200 pixels, both scales are 2: x = 10 gives
  // floor(10.5 * 2) = 21, and y = 0 gives row 1, which flips to 1200 - 1 - 1 = 1198.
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

// Unlike the mouse conversion this neither rounds nor subtracts 1: y = 0 gives screenHeight itself
// and y = 1 gives 0.
Vec2 touchToScreen(float x, float y, int screenWidth, int screenHeight) {
  return {x * static_cast<float>(screenWidth),
          static_cast<float>(screenHeight) - y * static_cast<float>(screenHeight)};
}

std::string canonicalKeyName(std::string_view name) {
  if (name.empty()) return {};
  // The trip through SDL's key code ends in SDL's own spelling, lower-cased as handle does for
  // pressed keys, so the two can be compared. The copy into a string supplies the terminating zero
  // that a string_view need not have.
  const SDL_Keycode key = SDL_GetKeyFromName(std::string(name).c_str());
  if (key == SDLK_UNKNOWN) return {};
  return asciiLower(SDL_GetKeyName(key));
}

size_t utf8Offset(std::string_view text, int chars) {
  size_t i = 0;
  for (; i < text.size() && chars > 0; --chars) {
    // Steps over a lead byte, then over its continuation bytes (10xxxxxx). In "éa", where é takes
    // two bytes, chars = 1 gives 2 and chars = 2 gives 3. Zero or a negative count gives 0.
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
      ++i;
  }
  return i;
}

// ---- the pump ----

namespace {

using Kind = PumpEvent::Kind;

// The window events the pump uses; None for the others.
Kind windowEventKind(Uint8 event) {
  switch (event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return Kind::FocusGained;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return Kind::FocusLost;
    case SDL_WINDOWEVENT_MINIMIZED:
      return Kind::Minimised;
    case SDL_WINDOWEVENT_RESTORED:
      return Kind::Restored;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      return Kind::Resized;
    case SDL_WINDOWEVENT_CLOSE:
      return Kind::Quit;
    case SDL_WINDOWEVENT_EXPOSED:
      return Kind::Exposed;
    default:
      return Kind::None;
  }
}

// A mouse position comes with the size of its window (ours when SDL names none): a position
// maps with the size it was made in.
void placeMouse(PumpEvent& p, uint32_t window, uint32_t windowId, int x, int y) {
  p.x = x;
  p.y = y;
  if (SDL_Window* w = SDL_GetWindowFromID(window != 0 ? window : windowId))
    SDL_GetWindowSize(w, &p.windowWidth, &p.windowHeight);
}

void readFinger(const SDL_TouchFingerEvent& f, Kind kind, PumpEvent& p) {
  p.kind = kind;
  p.touchId = f.touchId;
  p.fingerId = f.fingerId;
  p.fx = f.x;
  p.fy = f.y;
}

void readKey(const SDL_KeyboardEvent& k, PumpEvent& p) {
  p.kind = Kind::Key;
  p.key = SDL_GetKeyName(k.keysym.sym);
  const Uint16 mod = k.keysym.mod;
  p.ctrl = (mod & KMOD_CTRL) != 0;
  p.shift = (mod & KMOD_SHIFT) != 0;
  p.alt = (mod & KMOD_ALT) != 0;
  p.repeat = k.repeat != 0;
}

// The extended event carries texts too long for the plain one.
void readEditing(const SDL_Event& e, PumpEvent& p) {
  p.kind = Kind::Editing;
  const bool ext = e.type == SDL_TEXTEDITING_EXT;
  p.text = ext ? (e.editExt.text != nullptr ? e.editExt.text : "") : e.edit.text;
  p.cursor = utf8Offset(p.text, ext ? e.editExt.start : e.edit.start);
}

}  // namespace

PumpEvent translateSdlEvent(const SDL_Event& e, uint32_t windowId) {
  PumpEvent p;
  switch (e.type) {
    case SDL_QUIT:
      p.kind = Kind::Quit;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      p.kind = Kind::Background;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      p.kind = Kind::Foreground;
      break;
    case SDL_WINDOWEVENT:
      if (windowId != 0 && e.window.windowID != windowId) break;
      p.kind = windowEventKind(e.window.event);
      break;
    case SDL_MOUSEMOTION:
      p.kind = Kind::MouseMove;
      p.fromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
      placeMouse(p, e.motion.windowID, windowId, e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      p.kind = e.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp;
      p.fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
      p.button = e.button.button;
      placeMouse(p, e.button.windowID, windowId, e.button.x, e.button.y);
      break;
    case SDL_MOUSEWHEEL:
      p.kind = Kind::Wheel;
      p.fromTouch = e.wheel.which == SDL_TOUCH_MOUSEID;
      p.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
      break;
    case SDL_FINGERDOWN:
      readFinger(e.tfinger, Kind::FingerDown, p);
      break;
    case SDL_FINGERMOTION:
      readFinger(e.tfinger, Kind::FingerMove, p);
      break;
    case SDL_FINGERUP:
      readFinger(e.tfinger, Kind::FingerUp, p);
      break;
    case SDL_KEYDOWN:
      readKey(e.key, p);
      break;
    case SDL_TEXTINPUT:
      p.kind = Kind::Text;
      p.text = e.text.text;
      break;
    case SDL_TEXTEDITING:
    case SDL_TEXTEDITING_EXT:
      readEditing(e, p);
      break;
    case SDL_DROPFILE:
      if (windowId != 0 && e.drop.windowID != 0 && e.drop.windowID != windowId) break;
      p.kind = Kind::DropFile;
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
    // Dropped text is translated to None, yet its string still has to be freed here.
    if (e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT) SDL_free(e.drop.file);
  }
}

void EventPump::lift(World& world) {
  // The two go together: with the numbers gone, a finger still on the glass is unknown to find and
  // release, so its later motion and lift are ignored until it comes down again.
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
  // SDL copies touches into mouse events; the touches arrive as finger events themselves.
  if (e.fromTouch) return;
  Input& in = world.input();
  switch (e.kind) {
    case Kind::None:
      break;
    case Kind::Quit:
    case Kind::FocusGained:
    case Kind::FocusLost:
    case Kind::Minimised:
    case Kind::Background:
    case Kind::Restored:
    case Kind::Foreground:
    case Kind::Resized:
    case Kind::Exposed:
      handleWindow(world, e.kind);
      break;
    case Kind::MouseMove:
      in.mouseMove(mousePosition(e));
      break;
    case Kind::MouseDown:
    case Kind::MouseUp:
      handleButton(in, e);
      break;
    case Kind::Wheel:
      in.wheel(e.wheel);
      break;
    case Kind::FingerDown:
    case Kind::FingerMove:
    case Kind::FingerUp:
      handleFinger(in, e);
      break;
    case Kind::Key:
      handleKey(world, e);
      break;
    case Kind::Text:
      in.text(e.text);
      break;
    case Kind::Editing:
      in.compose(e.text, e.cursor);
      break;
    case Kind::DropFile:
      if (!e.text.empty()) in.dropFile(e.text);
      break;
  }
}

void EventPump::handleWindow(World& world, PumpEvent::Kind kind) {
  switch (kind) {
    case Kind::Quit:
      world.requestQuit();
      break;
    case Kind::FocusGained:
      log("Window: focus gained");
      world.sendApplicationFocus(true);
      break;
    case Kind::FocusLost:
      log("Window: focus lost");
      lift(world);  // no gesture survives losing the window
      world.sendApplicationFocus(false);
      break;
    case Kind::Minimised:
    case Kind::Background:
      lift(world);
      setPaused(world, true);
      break;
    case Kind::Restored:
    case Kind::Foreground:
      setPaused(world, false);
      break;
    case Kind::Resized:
      takeScreenSize(world);
      break;
    case Kind::Exposed:
      device_.invalidateFrame();
      break;
    default:
      break;
  }
}

void EventPump::setPaused(World& world, bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  world.sendApplicationPause(paused);
}

Vec2 EventPump::mousePosition(const PumpEvent& e) const {
  const int width = device_.width(), height = device_.height();
  const int ww = windowWidth_ > 0 ? windowWidth_ : e.windowWidth;
  const int wh = windowHeight_ > 0 ? windowHeight_ : e.windowHeight;
  return mouseToScreen(e.x, e.y, ww > 0 ? ww : width, wh > 0 ? wh : height, width, height);
}

void EventPump::handleButton(Input& in, const PumpEvent& e) {
  // The back button goes back; a button other than the left one only moves the pointer.
  if (e.button == SDL_BUTTON_X1 && e.kind == Kind::MouseDown) {
    in.mouseMove(mousePosition(e));
    in.backButton();
  } else if (e.button != 1)
    in.mouseMove(mousePosition(e));
  else if (e.kind == Kind::MouseDown)
    in.mouseDown(mousePosition(e));
  else
    in.mouseUp(mousePosition(e));
}

void EventPump::handleFinger(Input& in, const PumpEvent& e) {
  const Vec2 at = touchToScreen(e.fx, e.fy, device_.width(), device_.height());
  switch (e.kind) {
    case Kind::FingerDown:
      in.touchDown(fingers_.acquire(e.touchId, e.fingerId), at);
      break;
    case Kind::FingerMove:
      if (const int n = fingers_.find(e.touchId, e.fingerId); n >= 0) in.touchMove(n, at);
      break;
    case Kind::FingerUp:
      if (const int n = fingers_.release(e.touchId, e.fingerId); n >= 0) {
        in.touchMove(n, at);
        in.touchUp(n);
      }
      break;
    default:
      break;
  }
}

void EventPump::handleKey(World& world, const PumpEvent& e) {
  std::string name = asciiLower(e.key);
  // A held back key must not walk back through several screens.
  if (name.empty() || (e.repeat && name == "escape")) return;
  if (name == kFullscreenKey) {
    if (!e.repeat) toggleFullscreen(world);
    return;
  }
  world.input().key({std::move(name), e.ctrl, e.shift, e.alt});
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
  // The counter's frequency is fixed while the program runs, so one read is enough. The counter
  // has no meaningful zero; use differences between two results.
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

void EventPump::sleep(double seconds) {
  if (seconds <= 0) return;
  // The cast drops fractions of a millisecond: 0.0166 s asks for 16 ms, and anything under 0.001 s
  // asks for 0.
  SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

}  // namespace cb
