// Input state for one frame: touches, the mouse (primary button merged with touch 0), keys,
// text, the wheel. The backends (SDL window, scripted sessions) feed it between frames.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace cb {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// Keys are named as SDL names them, lower case ("escape", "z", "return", "+", "f1").
struct KeyPress {
  std::string key;
  bool ctrl = false, shift = false, alt = false;
};

class Input {
 public:
  // ---- what the app reads ----
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }

  // The pointer: touch 0 when a touch is present, else the mouse.
  Vec3 mousePosition() const;
  // Primary button, driven by the mouse's left button and by touch 0.
  bool mouseButtonDown() const { return buttonDown_; }  // went down this frame
  bool mouseButton() const { return buttonHeld_; }      // is held
  bool mouseButtonUp() const { return buttonUp_; }      // went up this frame
  // This frame's ups were not the user's: the window changed or lost its focus (no tap).
  bool gestureCanceled() const { return canceled_; }
  float wheelDelta() const { return wheel_; }  // positive: away from the user

  bool keyDown(std::string_view key) const;  // pressed this frame, any modifiers
  bool keyDown(std::string_view key, bool ctrl, bool shift = false) const;
  const std::vector<KeyPress>& keysDown() const { return keys_; }
  // Escape, or the mouse's back button.
  bool backKey() const { return backButton_ || keyDown("escape"); }
  const std::string& textInput() const { return text_; }  // text typed this frame
  // The text an input method is composing and not yet typed, with its cursor (a byte index
  // into it). It lasts from frame to frame until the method changes it or types it.
  const std::string& composition() const { return composition_; }
  size_t compositionCursor() const { return compositionCursor_; }
  // Files dropped onto the window this frame, by their paths, in the order they came.
  const std::vector<std::string>& droppedFiles() const { return dropped_; }

  // ---- what the backends call ----
  void beginFrame();  // ages last frame's state: ended touches go, Began becomes Stationary
  void touchDown(int fingerId, Vec2 p);
  void touchMove(int fingerId, Vec2 p);
  void touchUp(int fingerId);
  void touchCancel(int fingerId);
  void mouseMove(Vec2 p) { mouse_ = p; }
  void mouseDown(Vec2 p);
  void mouseUp(Vec2 p);
  void wheel(float delta) { wheel_ += delta; }
  void key(KeyPress k) { keys_.push_back(std::move(k)); }
  void backButton() { backButton_ = true; }
  void text(std::string_view t);  // typed: a composition ends in it
  void compose(std::string_view t, size_t cursor);
  void dropFile(std::string path) { dropped_.push_back(std::move(path)); }
  bool anyFingerDown() const;
  bool hasFinger(int fingerId) const;
  // Lifts everything (focus lost): no gesture survives.
  void releaseAll();

 private:
  Touch* find(int fingerId);
  void syncButtonFromTouches();

  std::vector<Touch> touches_;
  Vec2 mouse_;
  bool mouseHeld_ = false;  // the real mouse button
  bool buttonDown_ = false, buttonHeld_ = false, buttonUp_ = false, canceled_ = false;
  bool backButton_ = false;
  bool touchDrivesButton_ = false;
  float wheel_ = 0;
  std::vector<KeyPress> keys_;
  std::string text_;
  std::string composition_;
  size_t compositionCursor_ = 0;
  std::vector<std::string> dropped_;
};

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

// The device's language, as the platform reports it; only the general Chinese value is used
// for all Chinese variants.
enum class SystemLanguage {
  Unknown,
  Arabic,
  Chinese,
  Czech,
  Danish,
  Dutch,
  English,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese
};
SystemLanguage languageFromLocale(std::string_view locale);  // "nl_NL.UTF-8" -> Dutch
std::string_view languageName(SystemLanguage lang);
SystemLanguage languageFromName(std::string_view name);  // "Dutch" -> Dutch, else Unknown

// Screen and device facts.
struct Screen {
  int width = 1080;
  int height = 1920;
  float dpi = 0;  // 0 when unknown
};

struct SystemInfo {
  SystemLanguage language = SystemLanguage::English;
  int systemMemoryMB = 0;
  std::string operatingSystem;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};

// What this machine reports (locale from the environment, memory, uname, interfaces).
SystemInfo queryDeviceInfo();

}  // namespace cb
