// Scripted sessions: a plain-text script, one command a line, replayed frame by frame through
// the world's Input. The whole file is checked before the first frame, so a typo on line 90
// does not surface after a minute of replay. One table of commands (name, arguments, frames,
// what each frame does) serves both the parser and the player.
//
// Each frame the app calls beginFrame() after Input::beginFrame() (the command's input for
// this frame) and afterRender() once the frame is drawn (screenshots, quit). A `resize`
// changes world.screen() in beginFrame(): the app fits its cameras to it before the step. Commands
// that take no frame of their own (shot, quit) act on the frame drawn last.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/math.h"

namespace cb {

class World;
class GraphicsDevice;
class LogCapture;

// How long `until` waits for its line, in real seconds, before the run stops.
constexpr double kScriptUntilSeconds = 120;

// Frames a headless second has: `wait S` runs ceil(S × 30) frames.
constexpr int kScriptFramesPerSecond = 30;
constexpr int kScriptMaxFingerId = 31;
constexpr int kScriptMaxFrames = 1000000;

struct ScriptCommand {
  enum class Op {
    Down,
    Move,
    Up,
    Tap,
    Drag,
    Pinch,
    Key,
    Type,
    Frames,
    Wait,
    Press,
    Shot,
    Quit,
    Wheel,
    Focus,
    Pause,
    Until,
    Where,
    Drop,
    Resize,
  };
  Op op = Op::Frames;
  int line = 0;
  int finger = 0;             // down, move, up
  Vec2 from, to;              // down/move/tap: from; drag: from → to; pinch: from is the centre
  float d1 = 0, d2 = 0;       // pinch distances; wheel: d1 is the delta
  bool hasPoint = false;      // wheel: turned at `from` rather than the screen's centre
  int frames = 0;             // drag, pinch: the moving frames; frames, wait: the count
  bool on = false;            // focus, pause
  int width = 0, height = 0;  // resize
  KeyPress key;               // key
  // type: the text; press: the object's name; shot, drop: the file; until: the line
  std::string text;

  // Frames the command takes; 0 for the ones acting on the last drawn frame.
  int frameCount() const;
};

struct Script {
  std::string fileName;
  std::vector<ScriptCommand> commands;
};

struct ScriptParse {
  Script script;
  std::vector<std::string> errors;  // each "FILE:LINE: what is wrong"
  bool ok() const { return errors.empty(); }
};

ScriptParse parseScript(std::string_view source, std::string_view fileName);
// Reads and parses a script file; a file that cannot be read is one error.
ScriptParse loadScript(const std::string& path);

class ScriptPlayer {
 public:
  // Writes the current screen to a PNG file; false and the reason when it cannot.
  using ShotWriter = std::function<bool(const std::string& path, std::string* error)>;

  // Without a writer, shots read the screen of the world's device.
  explicit ScriptPlayer(Script script, ShotWriter shot = {});
  ~ScriptPlayer();

  // Feeds this frame's part of the current command into the world's input.
  void beginFrame(World& world);
  // Runs the commands that act on the frame just drawn; asks the world to quit at the end.
  void afterRender(World& world);

  bool finished() const { return index_ >= script_.commands.size(); }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }  // "FILE:LINE: what is wrong"

 private:
  void fail(const ScriptCommand& c, std::string_view what, World& world);

  Script script_;
  ShotWriter shot_;
  size_t index_ = 0;
  int step_ = 0;  // frames of the current command already played
  Vec2 pressAt_;
  std::string error_;
  // The log since the session began, for `until`: it looks from where the command before it
  // started, so a line that command caused is not missed.
  std::unique_ptr<LogCapture> log_;
  size_t commandMark_ = 0, previousMark_ = 0;
  size_t markedIndex_ = SIZE_MAX;
  double untilSince_ = 0;
  void markCommandStart();
};

// The device's screen as a PNG file; false and the reason without a device.
bool writeScreenPng(GraphicsDevice* device, const std::string& path, std::string* error);

}  // namespace cb
