#include "platform/core/input.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace cb {

// ---- Input ----

Vec3 Input::mousePosition() const {
  // A touch that ended this frame is still listed, so the pointer stays at the place of release
  // while mouseButtonUp() is true.
  if (!touches_.empty()) return {touches_.front().position.x, touches_.front().position.y, 0};
  return {mouse_.x, mouse_.y, 0};
}

bool Input::keyDown(std::string_view key) const {
  return std::any_of(keys_.begin(), keys_.end(), [&](const KeyPress& k) { return k.key == key; });
}

bool Input::keyDown(std::string_view key, bool ctrl, bool shift) const {
  return std::any_of(keys_.begin(), keys_.end(), [&](const KeyPress& k) {
    return k.key == key && k.ctrl == ctrl && k.shift == shift;
  });
}

void Input::beginFrame() {
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  buttonDown_ = false;
  buttonUp_ = false;
  canceled_ = false;
  wheel_ = 0;
  keys_.clear();
  backButton_ = false;
  text_.clear();
  dropped_.clear();
}

void Input::text(std::string_view t) {
  text_ += t;
  composition_.clear();
  compositionCursor_ = 0;
}

void Input::compose(std::string_view t, size_t cursor) {
  composition_ = t;
  // A cursor past the end is clamped: 9 in a composition of 4 bytes becomes 4.
  compositionCursor_ = std::min(cursor, composition_.size());
}

// Finds live touches only, since a finger id can return in the same frame in which its earlier
// touch ended. The pointer goes into touches_ and holds only until that list changes.
Touch* Input::find(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
      return &t;
  return nullptr;
}

bool Input::anyFingerDown() const {
  return std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
  });
}

bool Input::hasFinger(int fingerId) const {
  return std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) {
    return t.fingerId == fingerId && t.phase != TouchPhase::Ended &&
           t.phase != TouchPhase::Canceled;
  });
}

// The touches drive the primary button: held while a finger is down.
void Input::syncButtonFromTouches() {
  // A second finger landing, or one lifting while another stays down, makes no new edge. A button
  // held by the mouse is not released here.
  const bool down = anyFingerDown();
  if (down && !buttonHeld_) {
    buttonDown_ = true;
    buttonHeld_ = true;
    touchDrivesButton_ = true;
  } else if (!down && buttonHeld_ && touchDrivesButton_) {
    buttonHeld_ = false;
    buttonUp_ = true;
    touchDrivesButton_ = false;
  }
}

void Input::touchDown(int fingerId, Vec2 p) {
  if (Touch* t = find(fingerId)) {
    // A repeated down for a live finger counts as a move, so a finger has at most one live entry.
    touchMove(fingerId, p);
    (void)t;
    return;
  }
  touches_.push_back({fingerId, p, {}, TouchPhase::Began});
  syncButtonFromTouches();
}

void Input::touchMove(int fingerId, Vec2 p) {
  Touch* t = find(fingerId);
  if (t == nullptr) return;
  // Moves within a frame add up: from x 10 to 14 and on to 20 leaves a delta of 10.
  t->deltaPosition += p - t->position;
  t->position = p;
  // Began outlasts a move in the same frame, or the app would miss the start of the touch.
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::touchUp(int fingerId) {
  // The touch must be marked before the sync, which counts the fingers still down.
  if (Touch* t = find(fingerId)) t->phase = TouchPhase::Ended;
  syncButtonFromTouches();
}

void Input::touchCancel(int fingerId) {
  // A cancel also gives the button's up edge; only the phase tells it from a lift.
  if (Touch* t = find(fingerId)) t->phase = TouchPhase::Canceled;
  syncButtonFromTouches();
}

void Input::mouseDown(Vec2 p) {
  mouse_ = p;
  mouseHeld_ = true;
  // While a finger holds the button, a mouse press adds no second down edge and the touches keep
  // control.
  if (!buttonHeld_) {
    buttonDown_ = true;
    buttonHeld_ = true;
    touchDrivesButton_ = false;
  }
}

void Input::mouseUp(Vec2 p) {
  mouse_ = p;
  mouseHeld_ = false;
  if (buttonHeld_ && !touchDrivesButton_) {
    // A finger still down keeps the gesture going: the touches drive the button from here.
    if (anyFingerDown()) {
      // Example: the mouse is pressed, a finger lands, the mouse lets go. No up edge comes now;
      // the lift of the last finger gives it through syncButtonFromTouches().
      touchDrivesButton_ = true;
      return;
    }
    buttonHeld_ = false;
    buttonUp_ = true;
  }
}

void Input::releaseAll() {
  canceled_ =
      canceled_ || buttonHeld_ || std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) {
        return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
      });
  for (Touch& t : touches_)
    if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
  if (buttonHeld_) {
    buttonHeld_ = false;
    buttonUp_ = true;
  }
  mouseHeld_ = false;
  touchDrivesButton_ = false;
}

// ---- languages ----

namespace {
// Read in both directions, by languageName() and languageFromName(). A new language needs an entry
// here and a larger array size.
constexpr std::array<std::pair<SystemLanguage, std::string_view>, 28> kLanguageNames{{
    {SystemLanguage::Unknown, "Unknown"},     {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Chinese, "Chinese"},     {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Danish, "Danish"},       {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::English, "English"},     {SystemLanguage::Finnish, "Finnish"},
    {SystemLanguage::French, "French"},       {SystemLanguage::German, "German"},
    {SystemLanguage::Greek, "Greek"},         {SystemLanguage::Hebrew, "Hebrew"},
    {SystemLanguage::Hungarian, "Hungarian"}, {SystemLanguage::Indonesian, "Indonesian"},
    {SystemLanguage::Italian, "Italian"},     {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},       {SystemLanguage::Norwegian, "Norwegian"},
    {SystemLanguage::Polish, "Polish"},       {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Romanian, "Romanian"},   {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::Spanish, "Spanish"},     {SystemLanguage::Swedish, "Swedish"},
    {SystemLanguage::Thai, "Thai"},           {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Ukrainian, "Ukrainian"}, {SystemLanguage::Vietnamese, "Vietnamese"},
}};

// Unknown has no code, hence one entry fewer than in the names.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 27> kLocaleCodes{{
    {"ar", SystemLanguage::Arabic},     {"zh", SystemLanguage::Chinese},
    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},      {"en", SystemLanguage::English},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},     {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},     {"hu", SystemLanguage::Hungarian},
    {"id", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
    {"nb", SystemLanguage::Norwegian},  {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},    {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
}};
}  // namespace

SystemLanguage languageFromLocale(std::string_view locale) {
  std::string code;
  // Takes the leading letters, lowered: "pt_BR.UTF-8" gives "pt".
  for (char ch : locale) {
    if (!std::isalpha(static_cast<unsigned char>(ch))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  // "C" and "POSIX" name the default locale rather than a language; they count as English, as does
  // a text without a leading letter.
  if (code == "c" || code == "posix" || code.empty()) return SystemLanguage::English;
  // The table knows Norwegian only as "nb", so its two other codes are handled before the search.
  if (code == "no" || code == "nn") return SystemLanguage::Norwegian;
  for (const auto& [c, lang] : kLocaleCodes)
    if (c == code) return lang;
  return SystemLanguage::Unknown;
}

std::string_view languageName(SystemLanguage lang) {
  for (const auto& [l, n] : kLanguageNames)
    if (l == lang) return n;
  return "Unknown";
}

SystemLanguage languageFromName(std::string_view name) {
  // Sizes are compared first because std::equal walks name by the length of n and would run past a
  // shorter one. Case is ignored, so "dutch" finds Dutch.
  for (const auto& [l, n] : kLanguageNames)
    if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        }))
      return l;
  return SystemLanguage::Unknown;
}

// ---- device facts ----

namespace {
std::string osRelease() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; substr then skips the 12 characters of the prefix.
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      std::string v = line.substr(12);
      // Strips a pair of quotes around the value; the size check keeps a lone quote from counting
      // as both ends.
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      return v;
    }
  }
  return {};
}

// Looks only at the local interfaces and contacts no host: one that is up, has an address and is
// not loopback is enough. A failed query counts as not reachable.
NetworkReachability probeNetwork() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    if (a->ifa_addr == nullptr) continue;
    if ((a->ifa_flags & IFF_UP) == 0 || (a->ifa_flags & IFF_LOOPBACK) != 0) continue;
    up = true;
    break;
  }
  // The list is ours to free, so the loop leaves by break rather than by returning.
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
}  // namespace

SystemInfo queryDeviceInfo() {
  // The language is the app's to choose, from the desktop's wishes and its catalogues.
  SystemInfo d;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0)
    d.systemMemoryMB = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024LL * 1024));
  utsname u{};
  if (uname(&u) == 0) {
    d.operatingSystem = std::string(u.sysname) + " " + u.release;
    const std::string pretty = osRelease();
    if (!pretty.empty()) d.operatingSystem += " " + pretty;
    d.operatingSystem += std::string(" ") + u.machine;
  }
  d.reachability = probeNetwork();
  return d;
}

}  // namespace cb
