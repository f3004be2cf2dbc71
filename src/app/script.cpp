#include "app/script.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "app/app_options.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/formats/image_codec.h"
#include "platform/io/files.h"
#include "platform/render/graphics.h"
#include "platform/sdl/sdl_events.h"
#include "platform/text/ascii_case.h"
#include "platform/ui/touch_reach.h"

namespace cb {

namespace {

using Op = ScriptCommand::Op;

// ---- reading words ----

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
    s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
    s.remove_suffix(1);
  return s;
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

// A token in a message, in quotes: a mistaken paste of a whole paragraph still gives a line
// that fits a terminal. Cut at a character boundary so the message stays valid UTF-8.
constexpr size_t kQuotedBytes = 80;
std::string quoted(std::string_view token) {
  size_t cut = token.size();
  if (cut > kQuotedBytes) {
    cut = kQuotedBytes;
    while (cut > 0 && (static_cast<unsigned char>(token[cut]) & 0xC0) == 0x80)
      --cut;
  }
  std::string out;
  out.reserve(cut + 5);
  out += '\'';
  out.append(token.substr(0, cut));
  if (cut < token.size()) out += "...";
  out += '\'';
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
    throw LineError{quoted(w) + " is not a number"};
  return v;
}

int wholeNumber(std::string_view w, int lo, int hi, std::string_view what) {
  int v = 0;
  const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  if (ec != std::errc() || end != w.data() + w.size() || v < lo || v > hi)
    throw LineError{std::string(what) + " must be a whole number from " + std::to_string(lo) +
                    " to " + std::to_string(hi) + ", not " + quoted(w)};
  return v;
}

KeyPress keyPress(std::string_view text) {
  KeyPress k;
  std::string rest = asciiLower(text);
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
  if (k.key.empty()) throw LineError{"key: unknown key " + quoted(rest)};
  return k;
}

// ---- one line's arguments, and the fingers the script holds down at that point ----

using Fingers = std::bitset<kScriptMaxFingerId + 1>;

struct Args {
  std::string name;                 // the command, in lower case
  std::vector<std::string_view> w;  // w[0] is the command as written
  std::string_view rest;            // after the command, comment stripped
  std::string_view rawRest;         // after the command, taken literally (`type`)
  Fingers& down;

  Vec2 point(size_t i) const { return {cb::number(w[i]), cb::number(w[i + 1])}; }
  float number(size_t i) const { return cb::number(w[i]); }
  int frames(size_t i, int lo, std::string_view what) const {
    return wholeNumber(w[i], lo, kScriptMaxFrames, what);
  }
  // Finger 0 unless the word is there.
  int finger(size_t i) const {
    return w.size() > i ? wholeNumber(w[i], 0, kScriptMaxFingerId, "the finger id") : 0;
  }
  bool onOff(std::string_view usage) const {
    const std::string v = asciiLower(w[1]);
    if (v != "on" && v != "off") throw LineError{name + " expects " + std::string(usage)};
    return v == "on";
  }
  void needUp(int finger) const {
    if (down.test(static_cast<size_t>(finger)))
      throw LineError{"finger " + std::to_string(finger) + " is already down"};
  }
  void needDown(int finger) const {
    if (!down.test(static_cast<size_t>(finger)))
      throw LineError{"finger " + std::to_string(finger) + " is not down"};
  }
};

// ---- one frame of a command while playing ----

struct Play {
  World& world;
  Input& in;
  int step;       // frames of the command already played
  Vec2& pressAt;  // where `press` found its object, kept over its frames
  const ScriptPlayer::ShotWriter& shot;
  bool endSession = false;
  bool hold = false;  // the command takes another frame (until)
  std::string error;  // what went wrong; the run stops with it
};

float lerp(float a, float b, int i, int n) {
  return i >= n ? b : static_cast<float>(a + (static_cast<double>(b) - a) * i / n);
}

// Finger 0 down, held for a frame, up.
void tapAt(Play& p, Vec2 at) {
  if (p.step == 0) p.in.touchDown(0, at);
  if (p.step == 2) p.in.touchUp(0);
}

// The centre of the named object's first on-screen rectangle, when a person could touch it
// there: active, not in a faded or untouchable group, on the screen, and the topmost element
// of the interface at that point is the object or a part of it (an object outside the
// interface must have no interface over it). "NAME*" is the first object whose name begins
// with NAME. Nothing, and the error set, when it cannot be reached.
std::optional<Vec2> targetCentre(Play& p, const std::string& name, std::string_view command) {
  Node* node = name.size() > 1 && name.back() == '*'
                   ? p.world.findNamePrefix(std::string_view(name).substr(0, name.size() - 1))
                   : p.world.find(name);
  const std::string what = std::string(command) + ": " + quoted(name);
  if (node == nullptr) {
    p.error = std::string(command) + ": no active object named " + quoted(name);
    return std::nullopt;
  }
  const TouchReach reach = touchReach(p.world, *node);
  switch (reach.reach) {
    case Reach::Touchable:
      return reach.at;
    case Reach::NothingShown:
      p.error = what + " has nothing on the screen" + (command == "press" ? " to tap" : "");
      break;
    case Reach::Hidden:
      p.error = what + " is hidden";
      break;
    case Reach::NoTouch:
      p.error = what + " takes no touch";
      break;
    case Reach::OffScreen:
      // A finger cannot reach what a bar has slid off the screen.
      p.error = what + " is off the screen";
      break;
    case Reach::Covered:
      p.error = what + " is under " + quoted(reach.cover->name());
      break;
  }
  return std::nullopt;
}

// The screen takes its new size between two frames, through the world's device, and the
// gesture in progress ends as it does when the window loses focus.
void resizeScreen(Play& p, const ScriptCommand& c) {
  GraphicsDevice* device = p.world.graphics();
  const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
  if (device == nullptr) {
    p.error = "resize: there is no screen to make " + size;
    return;
  }
  if (!device->resize(c.width, c.height)) {
    p.error = "resize: the screen could not be made " + size;
    return;
  }
  p.in.releaseAll();
  Screen& screen = p.world.screen();
  screen.width = device->width();
  screen.height = device->height();
}

// ---- the commands ----

// How a command takes its arguments: words counted against its usage, or the rest of the line
// (which must not be empty) without a trailing comment or literally, '#' and all.
enum class Takes { Words, Rest, Literal };

using ReadFn = void (*)(const Args&, ScriptCommand&);
using PlayFn = void (*)(Play&, const ScriptCommand&);

struct CommandDef {
  std::string_view name;
  Op op;
  Takes takes;
  size_t minWords, maxWords;  // words after the name, for Takes::Words
  std::string_view usage;     // "NAME expects USAGE" when they do not fit
  // Frames: fixedFrames, plus the command's own count when it has one (drag, frames, wait).
  int fixedFrames;
  bool addsCount;
  ReadFn read;
  PlayFn play;  // each of its frames; commands of no frames act on the frame drawn last
};

constexpr double kMaxWaitSeconds = static_cast<double>(kScriptMaxFrames) / kScriptFramesPerSecond;

const std::array kCommands = {
    CommandDef{"down", Op::Down, Takes::Words, 2, 3, "X Y [ID]", 1, false,
               [](const Args& a, ScriptCommand& c) {
                 c.from = a.point(1);
                 c.finger = a.finger(3);
                 a.needUp(c.finger);
                 a.down.set(static_cast<size_t>(c.finger));
               },
               [](Play& p, const ScriptCommand& c) { p.in.touchDown(c.finger, c.from); }},
    CommandDef{"move", Op::Move, Takes::Words, 2, 3, "X Y [ID]", 1, false,
               [](const Args& a, ScriptCommand& c) {
                 c.from = a.point(1);
                 c.finger = a.finger(3);
                 a.needDown(c.finger);
               },
               [](Play& p, const ScriptCommand& c) { p.in.touchMove(c.finger, c.from); }},
    CommandDef{"up", Op::Up, Takes::Words, 0, 1, "[ID]", 1, false,
               [](const Args& a, ScriptCommand& c) {
                 c.finger = a.finger(1);
                 a.needDown(c.finger);
                 a.down.reset(static_cast<size_t>(c.finger));
               },
               [](Play& p, const ScriptCommand& c) { p.in.touchUp(c.finger); }},
    CommandDef{"tap", Op::Tap, Takes::Words, 2, 2, "X Y", 3, false,
               [](const Args& a, ScriptCommand& c) {
                 c.from = a.point(1);
                 a.needUp(0);
               },
               [](Play& p, const ScriptCommand& c) { tapAt(p, c.from); }},
    CommandDef{"drag", Op::Drag, Takes::Words, 5, 5, "X1 Y1 X2 Y2 FRAMES", 2, true,
               [](const Args& a, ScriptCommand& c) {
                 c.from = a.point(1);
                 c.to = a.point(3);
                 c.frames = a.frames(5, 1, "FRAMES");
                 a.needUp(0);
               },
               [](Play& p, const ScriptCommand& c) {
                 if (p.step == 0) {
                   p.in.touchDown(0, c.from);
                 } else if (p.step <= c.frames) {
                   p.in.touchMove(0, {lerp(c.from.x, c.to.x, p.step, c.frames),
                                      lerp(c.from.y, c.to.y, p.step, c.frames)});
                 } else {
                   p.in.touchUp(0);
                 }
               }},
    CommandDef{"pinch", Op::Pinch, Takes::Words, 5, 5, "CX CY D1 D2 FRAMES", 2, true,
               [](const Args& a, ScriptCommand& c) {
                 c.from = a.point(1);
                 c.d1 = a.number(3);
                 c.d2 = a.number(4);
                 if (c.d1 < 0 || c.d2 < 0) throw LineError{"pinch distances must not be negative"};
                 c.frames = a.frames(5, 1, "FRAMES");
                 a.needUp(0);
                 a.needUp(1);
               },
               [](Play& p, const ScriptCommand& c) {
                 const float half = (p.step == 0 ? c.d1 : lerp(c.d1, c.d2, p.step, c.frames)) / 2;
                 const Vec2 left{c.from.x - half, c.from.y}, right{c.from.x + half, c.from.y};
                 if (p.step == 0) {
                   p.in.touchDown(0, left);
                   p.in.touchDown(1, right);
                 } else if (p.step <= c.frames) {
                   p.in.touchMove(0, left);
                   p.in.touchMove(1, right);
                 } else {
                   p.in.touchUp(0);
                   p.in.touchUp(1);
                 }
               }},
    CommandDef{"key", Op::Key, Takes::Rest, 0, 0, "NAME, such as escape or ctrl+z", 1, false,
               [](const Args& a, ScriptCommand& c) { c.key = keyPress(a.rest); },
               [](Play& p, const ScriptCommand& c) { p.in.key(c.key); }},
    CommandDef{"type", Op::Type, Takes::Literal, 0, 0, "the TEXT to type", 1, false,
               [](const Args& a, ScriptCommand& c) { c.text = std::string(a.rawRest); },
               [](Play& p, const ScriptCommand& c) { p.in.text(c.text); }},
    CommandDef{"frames", Op::Frames, Takes::Words, 1, 1, "N", 0, true,
               [](const Args& a, ScriptCommand& c) { c.frames = a.frames(1, 0, "N"); },
               [](Play&, const ScriptCommand&) {}},
    CommandDef{"wait", Op::Wait, Takes::Words, 1, 1, "SECONDS", 0, true,
               [](const Args& a, ScriptCommand& c) {
                 const float s = a.number(1);
                 if (s < 0 || s > kMaxWaitSeconds)
                   throw LineError{"SECONDS must be from 0 to " +
                                   std::to_string(static_cast<int>(kMaxWaitSeconds))};
                 // The small allowance keeps 0.1 × 30 at 3 frames despite binary fractions.
                 c.frames = static_cast<int>(
                     std::ceil(static_cast<double>(s) * kScriptFramesPerSecond - 1e-6));
               },
               [](Play&, const ScriptCommand&) {}},
    CommandDef{"press", Op::Press, Takes::Rest, 0, 0, "the NAME of an object", 3, false,
               [](const Args& a, ScriptCommand& c) {
                 c.text = std::string(a.rest);
                 a.needUp(0);
               },
               [](Play& p, const ScriptCommand& c) {
                 // The object is looked up once, as the finger goes down.
                 if (p.step == 0) {
                   const std::optional<Vec2> at = targetCentre(p, c.text, "press");
                   if (!at) return;
                   p.pressAt = *at;
                 }
                 tapAt(p, p.pressAt);
               }},
    // Logs where the named object is, in window pixels from the top left, for those who drive a
    // window of the same size from outside.
    CommandDef{"where", Op::Where, Takes::Rest, 0, 0, "the NAME of an object", 0, false,
               [](const Args& a, ScriptCommand& c) { c.text = std::string(a.rest); },
               [](Play& p, const ScriptCommand& c) {
                 const std::optional<Vec2> at = targetCentre(p, c.text, "where");
                 if (!at) return;
                 const int x = static_cast<int>(std::lround(at->x));
                 const int y = p.world.screen().height - 1 - static_cast<int>(std::lround(at->y));
                 log("Script: where " + c.text + " " + std::to_string(x) + " " + std::to_string(y));
               }},
    CommandDef{"shot", Op::Shot, Takes::Rest, 0, 0, "FILE.png", 0, false,
               [](const Args& a, ScriptCommand& c) {
                 if (a.rest.size() < 5 || asciiLower(a.rest.substr(a.rest.size() - 4)) != ".png")
                   throw LineError{"shot: the file name must end in .png, not " + quoted(a.rest)};
                 c.text = std::string(a.rest);
               },
               [](Play& p, const ScriptCommand& c) {
                 std::string why;
                 const bool written = p.shot ? p.shot(c.text, &why)
                                             : writeScreenPng(p.world.graphics(), c.text, &why);
                 if (!written) p.error = "shot: cannot write " + quoted(c.text) + ": " + why;
               }},
    CommandDef{"quit", Op::Quit, Takes::Words, 0, 0, "no arguments", 0, false,
               [](const Args&, ScriptCommand&) {},
               [](Play& p, const ScriptCommand&) { p.endSession = true; }},
    // The wheel turns where the mouse is, which it moves there first: at (X, Y), or at the
    // screen's centre (as it is when the command plays).
    CommandDef{"wheel", Op::Wheel, Takes::Words, 1, 3, "DELTA [X Y]", 1, false,
               [](const Args& a, ScriptCommand& c) {
                 c.d1 = a.number(1);
                 if (a.w.size() == 3) throw LineError{std::string(a.w[0]) + " expects DELTA [X Y]"};
                 c.hasPoint = a.w.size() == 4;
                 if (c.hasPoint) c.from = a.point(2);
               },
               [](Play& p, const ScriptCommand& c) {
                 const Screen& s = p.world.screen();
                 p.in.mouseMove(c.hasPoint ? c.from
                                           : Vec2{static_cast<float>(s.width) / 2,
                                                  static_cast<float>(s.height) / 2});
                 p.in.wheel(c.d1);
               }},
    CommandDef{"focus", Op::Focus, Takes::Words, 1, 1, "on or off", 1, false,
               [](const Args& a, ScriptCommand& c) {
                 c.on = a.onOff("on or off");
                 if (!c.on) a.down.reset();  // losing focus lifts every finger
               },
               [](Play& p, const ScriptCommand& c) {
                 if (!c.on) p.in.releaseAll();
                 p.world.sendApplicationFocus(c.on);
               }},
    // Frames pass until the app logs a line containing the text; the run stops when it does not
    // within kScriptUntilSeconds of real time. The player does the looking.
    CommandDef{"until", Op::Until, Takes::Rest, 0, 0, "a TEXT the app logs", 1, false,
               [](const Args& a, ScriptCommand& c) { c.text = std::string(a.rest); },
               [](Play&, const ScriptCommand&) {}},
    // A file dropped onto the window, as SDL hands it over: its path (relative to the current
    // folder, as `shot`'s).
    CommandDef{"drop", Op::Drop, Takes::Rest, 0, 0, "the FILE to drop", 1, false,
               [](const Args& a, ScriptCommand& c) { c.text = std::string(a.rest); },
               [](Play& p, const ScriptCommand& c) { p.in.dropFile(c.text); }},
    CommandDef{"resize", Op::Resize, Takes::Words, 2, 2, "W H", 1, false,
               [](const Args& a, ScriptCommand& c) {
                 c.width = wholeNumber(a.w[1], 1, kMaxScreenSide, "W");
                 c.height = wholeNumber(a.w[2], 1, kMaxScreenSide, "H");
                 a.down.reset();  // a resize lifts every finger
               },
               resizeScreen},
    CommandDef{"pause", Op::Pause, Takes::Words, 1, 1, "on or off", 1, false,
               [](const Args& a, ScriptCommand& c) { c.on = a.onOff("on or off"); },
               [](Play& p, const ScriptCommand& c) { p.world.sendApplicationPause(c.on); }},
};

const CommandDef* commandNamed(std::string_view name) {
  for (const CommandDef& s : kCommands)
    if (s.name == name) return &s;
  return nullptr;
}

const CommandDef& commandOf(Op op) {
  for (const CommandDef& s : kCommands)
    if (s.op == op) return s;
  return kCommands.front();  // every Op has its entry
}

// One line, blank-trimmed and not a comment, into a command.
ScriptCommand parseLine(std::string_view line, Fingers& down) {
  const std::string_view body = trim(stripComment(line));
  std::vector<std::string_view> w = words(body);
  Args a{asciiLower(w[0]), std::move(w), {}, {}, down};
  const CommandDef* def = commandNamed(a.name);
  if (def == nullptr) throw LineError{"unknown command " + quoted(a.w[0])};
  a.rest = trim(body.substr(a.w[0].size()));
  a.rawRest = line.substr(a.w[0].size());
  while (!a.rawRest.empty() && (a.rawRest.front() == ' ' || a.rawRest.front() == '\t'))
    a.rawRest.remove_prefix(1);

  const size_t count = a.w.size() - 1;
  switch (def->takes) {
    case Takes::Words:
      if (count < def->minWords || count > def->maxWords)
        throw LineError{std::string(a.w[0]) + " expects " + std::string(def->usage)};
      break;
    case Takes::Rest:
    case Takes::Literal:
      if ((def->takes == Takes::Rest ? a.rest : a.rawRest).empty())
        throw LineError{std::string(def->name) + " expects " + std::string(def->usage)};
      break;
  }
  ScriptCommand c;
  c.op = def->op;
  def->read(a, c);
  return c;
}

// Past this many bad lines the rest are only counted: a wrong file fills no screen.
constexpr size_t kMaxListedErrors = 20;

}  // namespace

int ScriptCommand::frameCount() const {
  const CommandDef& s = commandOf(op);
  return s.fixedFrames + (s.addsCount ? frames : 0);
}

// ---- parsing ----

ScriptParse parseScript(std::string_view source, std::string_view fileName) {
  ScriptParse out;
  out.script.fileName = std::string(fileName);
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);
  Fingers down;
  size_t badLines = 0;
  int lineNo = 0;
  while (!source.empty()) {
    const size_t nl = source.find('\n');
    std::string_view line = source.substr(0, nl);
    source.remove_prefix(nl == std::string_view::npos ? source.size() : nl + 1);
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view t = trim(line);
    if (t.empty() || t.front() == '#') continue;
    try {
      ScriptCommand c = parseLine(t, down);
      c.line = lineNo;
      out.script.commands.push_back(std::move(c));
    } catch (const LineError& e) {
      if (++badLines <= kMaxListedErrors)
        out.errors.push_back(std::string(fileName) + ":" + std::to_string(lineNo) + ": " + e.what);
    }
  }
  if (badLines > kMaxListedErrors) {
    const size_t more = badLines - kMaxListedErrors;
    out.errors.push_back(std::string(fileName) + ": " + std::to_string(more) + " more bad line" +
                         (more == 1 ? "" : "s") + " not listed");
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

bool writeScreenPng(GraphicsDevice* device, const std::string& path, std::string* error) {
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
    : script_(std::move(script)), shot_(std::move(shot)), log_(std::make_unique<LogCapture>()) {}

ScriptPlayer::~ScriptPlayer() = default;

void ScriptPlayer::markCommandStart() {
  if (markedIndex_ == index_) return;
  markedIndex_ = index_;
  previousMark_ = commandMark_;
  commandMark_ = log_->size();
  untilSince_ = monotonicSeconds();
}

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
  markCommandStart();
  Play p{world, world.input(), step_, pressAt_, shot_, false, false, {}};
  if (c.op == Op::Until && !log_->containsSince(previousMark_, c.text)) {
    if (monotonicSeconds() - untilSince_ > kScriptUntilSeconds)
      return fail(c,
                  "until: no line with " + quoted(c.text) + " within " +
                      std::to_string(static_cast<int>(kScriptUntilSeconds)) + " s",
                  world);
    p.hold = true;
  }
  commandOf(c.op).play(p, c);
  if (!p.error.empty()) return fail(c, p.error, world);
  if (!p.hold && ++step_ >= c.frameCount()) {
    ++index_;
    step_ = 0;
  }
}

void ScriptPlayer::afterRender(World& world) {
  while (!failed() && !finished() && script_.commands[index_].frameCount() == 0) {
    const ScriptCommand& c = script_.commands[index_];
    markCommandStart();
    Play p{world, world.input(), 0, pressAt_, shot_, false, false, {}};
    commandOf(c.op).play(p, c);
    if (!p.error.empty()) return fail(c, p.error, world);
    if (p.endSession) {
      index_ = script_.commands.size();
      break;
    }
    ++index_;
  }
  if (finished()) world.requestQuit();
}

}  // namespace cb
