// The window's event pump: SDL events into the world's Input and its focus, pause, size and
// quit notifications. The header keeps SDL out of the callers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

union SDL_Event;

namespace cb {

class GraphicsDevice;
class Input;
class World;

// SDL gives fingers large ids; the app, like a phone, numbers its touches 0, 1, 2, ... A
// lifted finger's number goes to the next finger that comes down.
class FingerNumbers {
 public:
  int acquire(int64_t touchId, int64_t fingerId);     // smallest free number
  int find(int64_t touchId, int64_t fingerId) const;  // -1 when unknown
  int release(int64_t touchId, int64_t fingerId);     // its number, -1 when unknown
  void clear() { slots_.clear(); }
  size_t size() const { return slots_.size(); }

 private:
  struct Slot {
    int64_t touch, finger;
    int number;
  };
  std::vector<Slot> slots_;
};

// SDL's coordinates run from the top-left in window points; the app's from the bottom-left
// in drawable pixels. A mouse position in SDL row r lands in pixel row height − 1 − r.
Vec2 mouseToScreen(int x, int y, int windowWidth, int windowHeight, int screenWidth,
                   int screenHeight);
// The screen's density: the display's own (SDL's answer, 0 when it has none), else, on a
// high-density display, 96 dpi for each drawable pixel a window unit has (two pixels a unit is
// 192 dpi); 0 (unknown) otherwise.
float screenDpi(float displayDpi, int drawableWidth, int windowWidth);
// Touch positions come normalised (0..1 from the top-left).
Vec2 touchToScreen(float x, float y, int screenWidth, int screenHeight);

// The app's name for a key: SDL's name in lower case ("escape", "z", "keypad enter"), or empty
// when SDL knows no such key.
std::string canonicalKeyName(std::string_view name);

// The byte index of the character `chars` characters into UTF-8 text (its end when it has
// fewer): SDL counts an input method's cursor in characters.
size_t utf8Offset(std::string_view text, int chars);

// What the pump takes from an SDL event, without SDL's types.
struct PumpEvent {
  enum class Kind {
    None,
    Quit,
    FocusGained,
    FocusLost,
    Minimised,
    Restored,
    Background,
    Foreground,
    Resized,
    Exposed,
    MouseMove,
    MouseDown,
    MouseUp,
    Wheel,
    FingerDown,
    FingerMove,
    FingerUp,
    Key,
    Text,
    Editing,   // an input method's composition changed
    DropFile,  // a file dropped onto the window: its path in `text`
  };
  Kind kind = Kind::None;
  // Mouse: the position in window points, the window's size in points, the button (1 is the
  // left one, 4 the back button), and whether SDL made the event up from a touch.
  int x = 0, y = 0, windowWidth = 0, windowHeight = 0, button = 1;
  bool fromTouch = false;
  // Fingers: SDL's ids and the normalised position.
  int64_t touchId = 0, fingerId = 0;
  float fx = 0, fy = 0;
  float wheel = 0;  // positive: away from the user
  std::string key;  // SDL's name of the key
  bool ctrl = false, shift = false, alt = false, repeat = false;
  std::string text;
  size_t cursor = 0;  // Editing: the composition's cursor, a byte index into the text
};

// The pump's reading of one SDL event (Kind::None for events it does not use or for another
// window).
PumpEvent translateSdlEvent(const SDL_Event& event, uint32_t windowId);

class EventPump {
 public:
  // Asks SDL for the files dropped onto the window.
  explicit EventPump(GraphicsDevice& device);

  // Reads every waiting event into the world.
  void pump(World& world);
  void handle(World& world, const PumpEvent& event);

  // Dots per inch of the window's display (see screenDpi), 0 when unknown.
  float dpi() const;

  // The key that fills the display with the window or gives it back its size; it never
  // reaches the world.
  static constexpr const char* kFullscreenKey = "f11";

  // Monotonic seconds and a sleep, through SDL.
  static double seconds();
  static void sleep(double seconds);

 private:
  // Quitting, focus, pausing and the window's size.
  void handleWindow(World& world, PumpEvent::Kind kind);
  void handleButton(Input& in, const PumpEvent& e);
  void handleFinger(Input& in, const PumpEvent& e);
  void handleKey(World& world, const PumpEvent& e);
  void setPaused(World& world, bool paused);
  // A mouse event's position on the world's screen.
  Vec2 mousePosition(const PumpEvent& e) const;
  void lift(World& world);
  // The world's screen as the device has it now; the gesture in progress ends when its size
  // changed.
  void takeScreenSize(World& world);
  void toggleFullscreen(World& world);

  GraphicsDevice& device_;
  // The window's size in its own units when the device's pixel size was last read: mouse
  // events that SDL queued before a resize still map with the sizes they were made in.
  int windowWidth_ = 0, windowHeight_ = 0;
  FingerNumbers fingers_;
  bool paused_ = false;
};

}  // namespace cb
