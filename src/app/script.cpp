#include "app/script.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/core/world.h"
#include "platform/formats/image_codec.h"
#include "platform/io/files.h"
#include "platform/render/graphics.h"
#include "platform/sdl/sdl_events.h"

namespace cb {

int ScriptCommand::frameCount() const {
  switch (op) {
    case Op::Down:
    case Op::Move:
    case Op::Up:
    case Op::Key:
    case Op::Type:
    case Op::Wheel:
    case Op::Focus:
    case Op::Pause:
      return 1;
    case Op::Tap:
    case Op::Press:
      return 3;  // down, held, up
    case Op::Drag:
    case Op::Pinch:
      return frames + 2;  // down, the moving frames, up
    case Op::Frames:
    case Op::Wait:
      return frames;
    case Op::Shot:
    case Op::Quit:
      return 0;
  }
  return 0;
}

// ---- parsing ----

namespace {

using Op = ScriptCommand::Op;

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
    s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
    s.remove_suffix(1);
  return s;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& ch : out)
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// A blank followed by '#' starts a trailing comment.
std::string_view stripComment(std::string_view s) {
  for (size_t i = 1; i < s.size(); ++i)
    if (s[i] == '#' && std::isspace(static_cast<unsigned char>(s[i - 1]))) return s.substr(0, i);
  return s;
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
      ++i;
    const size_t start = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])))
      ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// A failed line: the message after "FILE:LINE: ".
struct LineError {
  std::string what;
};

float number(std::string_view w) {
  float v = 0;
  const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v))
    throw LineError{"'" + std::string(w) + "' is not a number"};
  return v;
}

int wholeNumber(std::string_view w, int lo, int hi, std::string_view what) {
  int v = 0;
  const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  if (ec != std::errc() || end != w.data() + w.size() || v < lo || v > hi)
    throw LineError{std::string(what) + " must be a whole number from " + std::to_string(lo) +
                    " to " + std::to_string(hi) + ", not '" + std::string(w) + "'"};
  return v;
}

KeyPress keyPress(std::string_view text) {
  KeyPress k;
  std::string rest = lower(text);
  // Modifiers come first, each followed by '+'; what is left is the key ("ctrl++" is '+').
  for (bool more = true; more;) {
    more = false;
    for (auto [prefix, flag] : {std::pair<std::string_view, bool*>{"ctrl+", &k.ctrl},
                                {"shift+", &k.shift},
                                {"alt+", &k.alt}}) {
      if (rest.size() > prefix.size() && rest.starts_with(prefix)) {
        *flag = true;
        rest.erase(0, prefix.size());
        more = true;
      }
    }
  }
  k.key = canonicalKeyName(rest);
  if (k.key.empty()) throw LineError{"key: unknown key '" + rest + "'"};
  return k;
}

struct Parser {
  std::string_view file;
  std::vector<std::string>* errors;
  std::bitset<kScriptMaxFingerId + 1> down;  // fingers held at this point of the script

  void error(int line, std::string_view what) {
    errors->push_back(std::string(file) + ":" + std::to_string(line) + ": " + std::string(what));
  }

  static void arity(const std::vector<std::string_view>& w, size_t lo, size_t hi,
                    std::string_view usage) {
    if (w.size() - 1 < lo || w.size() - 1 > hi)
      throw LineError{std::string(w[0]) + " expects " + std::string(usage)};
  }

  void needUp(int finger) const {
    if (down.test(static_cast<size_t>(finger)))
      throw LineError{"finger " + std::to_string(finger) + " is already down"};
  }
  void needDown(int finger) const {
    if (!down.test(static_cast<size_t>(finger)))
      throw LineError{"finger " + std::to_string(finger) + " is not down"};
  }

  ScriptCommand parseLine(std::string_view body, std::string_view rawRest) {
    ScriptCommand c;
    const std::vector<std::string_view> w = words(body);
    const std::string name = lower(w[0]);
    const std::string_view rest = trim(body.substr(w[0].size()));
    auto point = [&](size_t i) { return Vec2{number(w[i]), number(w[i + 1])}; };
    auto finger = [&](size_t i) {
      return w.size() > i ? wholeNumber(w[i], 0, kScriptMaxFingerId, "the finger id") : 0;
    };
    auto onOff = [&](std::string_view usage) {
      arity(w, 1, 1, usage);
      const std::string v = lower(w[1]);
      if (v != "on" && v != "off") throw LineError{name + " expects " + std::string(usage)};
      return v == "on";
    };

    if (name == "down" || name == "move") {
      arity(w, 2, 3, "X Y [ID]");
      c.op = name == "down" ? Op::Down : Op::Move;
      c.from = point(1);
      c.finger = finger(3);
      if (c.op == Op::Down) {
        needUp(c.finger);
        down.set(static_cast<size_t>(c.finger));
      } else {
        needDown(c.finger);
      }
    } else if (name == "up") {
      arity(w, 0, 1, "[ID]");
      c.op = Op::Up;
      c.finger = finger(1);
      needDown(c.finger);
      down.reset(static_cast<size_t>(c.finger));
    } else if (name == "tap") {
      arity(w, 2, 2, "X Y");
      c.op = Op::Tap;
      c.from = point(1);
      needUp(0);
    } else if (name == "drag") {
      arity(w, 5, 5, "X1 Y1 X2 Y2 FRAMES");
      c.op = Op::Drag;
      c.from = point(1);
      c.to = point(3);
      c.frames = wholeNumber(w[5], 1, kScriptMaxFrames, "FRAMES");
      needUp(0);
    } else if (name == "pinch") {
      arity(w, 5, 5, "CX CY D1 D2 FRAMES");
      c.op = Op::Pinch;
      c.from = point(1);
      c.d1 = number(w[3]);
      c.d2 = number(w[4]);
      if (c.d1 < 0 || c.d2 < 0) throw LineError{"pinch distances must not be negative"};
      c.frames = wholeNumber(w[5], 1, kScriptMaxFrames, "FRAMES");
      needUp(0);
      needUp(1);
    } else if (name == "key") {
      if (rest.empty()) throw LineError{"key expects NAME, such as escape or ctrl+z"};
      c.op = Op::Key;
      c.key = keyPress(rest);
    } else if (name == "type") {
      if (rawRest.empty()) throw LineError{"type expects the TEXT to type"};
      c.op = Op::Type;
      c.text = std::string(rawRest);
    } else if (name == "frames") {
      arity(w, 1, 1, "N");
      c.op = Op::Frames;
      c.frames = wholeNumber(w[1], 0, kScriptMaxFrames, "N");
    } else if (name == "wait") {
      arity(w, 1, 1, "SECONDS");
      c.op = Op::Wait;
      const float s = number(w[1]);
      constexpr double kMaxSeconds = static_cast<double>(kScriptMaxFrames) / kScriptFramesPerSecond;
      if (s < 0 || s > kMaxSeconds)
        throw LineError{"SECONDS must be from 0 to " +
                        std::to_string(static_cast<int>(kMaxSeconds))};
      // The small allowance keeps 0.1 × 30 at 3 frames despite binary fractions.
      c.frames =
          static_cast<int>(std::ceil(static_cast<double>(s) * kScriptFramesPerSecond - 1e-6));
    } else if (name == "press") {
      if (rest.empty()) throw LineError{"press expects the NAME of an object"};
      c.op = Op::Press;
      c.text = std::string(rest);
      needUp(0);
    } else if (name == "shot") {
      if (rest.empty()) throw LineError{"shot expects FILE.png"};
      if (rest.size() < 5 || lower(rest.substr(rest.size() - 4)) != ".png")
        throw LineError{"shot: the file name must end in .png, not '" + std::string(rest) + "'"};
      c.op = Op::Shot;
      c.text = std::string(rest);
    } else if (name == "quit") {
      arity(w, 0, 0, "no arguments");
      c.op = Op::Quit;
    } else if (name == "wheel") {
      arity(w, 1, 1, "DELTA");
      c.op = Op::Wheel;
      c.d1 = number(w[1]);
    } else if (name == "focus") {
      c.op = Op::Focus;
      c.on = onOff("on or off");
      if (!c.on) down.reset();  // losing focus lifts every finger
    } else if (name == "pause") {
      c.op = Op::Pause;
      c.on = onOff("on or off");
    } else {
      throw LineError{"unknown command '" + std::string(w[0]) + "'"};
    }
    return c;
  }
};

}  // namespace

ScriptParse parseScript(std::string_view source, std::string_view fileName) {
  ScriptParse out;
  out.script.fileName = std::string(fileName);
  Parser p{fileName, &out.errors, {}};
  int lineNo = 0;
  while (!source.empty()) {
    const size_t nl = source.find('\n');
    std::string_view line = source.substr(0, nl);
    source.remove_prefix(nl == std::string_view::npos ? source.size() : nl + 1);
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view t = trim(line);
    if (t.empty() || t.front() == '#') continue;
    // `type` takes its text literally to the end of the line, '#' included.
    const std::vector<std::string_view> first = words(t);
    std::string_view rawRest;
    if (lower(first[0]) == "type") {
      rawRest = t.substr(first[0].size());
      while (!rawRest.empty() && (rawRest.front() == ' ' || rawRest.front() == '\t'))
        rawRest.remove_prefix(1);
    }
    const std::string_view body = trim(stripComment(t));
    try {
      ScriptCommand c = p.parseLine(body, rawRest);
      c.line = lineNo;
      out.script.commands.push_back(std::move(c));
    } catch (const LineError& e) {
      p.error(lineNo, e.what);
    }
  }
  return out;
}

ScriptParse loadScript(const std::string& path) {
  std::string why;
  const auto bytes = readFile(path, &why);
  if (!bytes) {
    ScriptParse out;
    out.script.fileName = path;
    out.errors.push_back(path + ": cannot read the script" + (why.empty() ? "" : ": " + why));
    return out;
  }
  return parseScript(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                     path);
}

// ---- playing ----

bool writeScreenPng(const std::string& path, std::string* error) {
  GraphicsDevice* device = GraphicsDevice::current();
  if (device == nullptr) {
    if (error != nullptr) *error = "there is no screen to read";
    return false;
  }
  TexturePtr screen = device->readScreen();
  if (!screen) {
    if (error != nullptr) *error = "the screen could not be read";
    return false;
  }
  const std::vector<uint8_t> png = encodePng(*screen);
  if (png.empty()) {
    if (error != nullptr) *error = "the screen could not be encoded";
    return false;
  }
  return writeFileAtomic(path, png, error);
}

ScriptPlayer::ScriptPlayer(Script script, ShotWriter shot)
    : script_(std::move(script)), shot_(shot ? std::move(shot) : ShotWriter(writeScreenPng)) {}

void ScriptPlayer::fail(const ScriptCommand& c, std::string_view what, World& world) {
  error_ = script_.fileName + ":" + std::to_string(c.line) + ": " + std::string(what);
  index_ = script_.commands.size();
  world.requestQuit();
}

void ScriptPlayer::beginFrame(World& world) {
  if (failed()) return;
  // Commands of no frames wait for afterRender(): this frame is then an empty one.
  if (finished() || script_.commands[index_].frameCount() == 0) return;
  const ScriptCommand& c = script_.commands[index_];
  apply(c, world);
  if (failed()) return;
  if (++step_ >= c.frameCount()) {
    ++index_;
    step_ = 0;
  }
}

void ScriptPlayer::apply(const ScriptCommand& c, World& world) {
  Input& in = world.input();
  const int k = step_;
  auto lerp = [](float a, float b, int i, int n) {
    return i >= n ? b : static_cast<float>(a + (static_cast<double>(b) - a) * i / n);
  };
  switch (c.op) {
    case Op::Down:
      in.touchDown(c.finger, c.from);
      break;
    case Op::Move:
      in.touchMove(c.finger, c.from);
      break;
    case Op::Up:
      in.touchUp(c.finger);
      break;
    case Op::Press:
      if (k == 0) {
        Node* node = world.find(c.text);
        if (node == nullptr)
          return fail(c, "press: no active object named '" + c.text + "'", world);
        std::optional<Rect> rect;
        for (const auto& comp : node->components()) {
          if (comp->destroyed()) continue;
          if ((rect = comp->screenRect())) break;
        }
        if (!rect)
          return fail(c, "press: '" + c.text + "' has nothing on the screen to tap", world);
        pressAt_ = rect->center();
      }
      [[fallthrough]];
    case Op::Tap: {
      const Vec2 at = c.op == Op::Press ? pressAt_ : c.from;
      if (k == 0) in.touchDown(0, at);
      if (k == 2) in.touchUp(0);
      break;
    }
    case Op::Drag:
      if (k == 0) {
        in.touchDown(0, c.from);
      } else if (k <= c.frames) {
        in.touchMove(0, {lerp(c.from.x, c.to.x, k, c.frames), lerp(c.from.y, c.to.y, k, c.frames)});
      } else {
        in.touchUp(0);
      }
      break;
    case Op::Pinch: {
      const float half = (k == 0 ? c.d1 : lerp(c.d1, c.d2, k, c.frames)) / 2;
      const Vec2 left{c.from.x - half, c.from.y}, right{c.from.x + half, c.from.y};
      if (k == 0) {
        in.touchDown(0, left);
        in.touchDown(1, right);
      } else if (k <= c.frames) {
        in.touchMove(0, left);
        in.touchMove(1, right);
      } else {
        in.touchUp(0);
        in.touchUp(1);
      }
      break;
    }
    case Op::Key:
      in.key(c.key);
      break;
    case Op::Type:
      in.text(c.text);
      break;
    case Op::Wheel:
      in.wheel(c.d1);
      break;
    case Op::Focus:
      if (!c.on) in.releaseAll();
      world.sendApplicationFocus(c.on);
      break;
    case Op::Pause:
      world.sendApplicationPause(c.on);
      break;
    case Op::Frames:
    case Op::Wait:
    case Op::Shot:
    case Op::Quit:
      break;
  }
}

void ScriptPlayer::afterRender(World& world) {
  while (!failed() && !finished() && script_.commands[index_].frameCount() == 0) {
    const ScriptCommand& c = script_.commands[index_];
    if (c.op == Op::Shot) {
      std::string why;
      if (!shot_(c.text, &why))
        return fail(c, "shot: cannot write '" + c.text + "': " + why, world);
    } else if (c.op == Op::Quit) {
      index_ = script_.commands.size();
      break;
    }
    ++index_;
  }
  if (finished()) world.requestQuit();
}

}  // namespace cb
