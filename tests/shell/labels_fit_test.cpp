// Every label with words, on every screen and in every popup (open or not), in English and in
// each language with a catalogue, at a narrow and a wide window: its text stays inside its box,
// no word breaks in two, no badge of its button lies over it, every character has a glyph, and
// where the language has a translation the label shows it rather than the English text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/drawer_main.h"
#include "objects/text_object.h"
#include "page/coloring.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "platform/io/resources.h"
#include "platform/render/graphics.h"
#include "platform/text/fonts.h"
#include "platform/text/scoped_language.h"
#include "platform/ui/button.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "shell/canvas_scene.h"
#include "shell/window_manager.h"
#include "storage/init_coloringpage_index.h"
#include "temp_dir.h"

namespace cb {
namespace {

using Screen = WindowManager::ScreenType;

// Rounding of the picture to whole pixels.
constexpr float kTolerance = 1.5f;

struct WindowSize {
  int width, height;
};
constexpr WindowSize kWindows[] = {{450, 800}, {1280, 800}};

std::string sizeName(WindowSize s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// The node's names from its root, a sibling of the same name told apart by its place.
std::string pathOf(const Node& n) {
  std::string path;
  for (const Node* at = &n; at != nullptr; at = at->parent()) {
    std::string part = at->name();
    if (const Node* parent = at->parent()) {
      int same = 0, index = 0;
      for (const Node* c : parent->children()) {
        if (c == at) index = same;
        if (c->name() == at->name()) ++same;
      }
      if (same > 1) part += "[" + std::to_string(index) + "]";
    }
    path = path.empty() ? part : part + "/" + path;
  }
  return path;
}

const Node& rootOf(const Node& n) {
  const Node* at = &n;
  while (at->parent() != nullptr)
    at = at->parent();
  return *at;
}

bool onTheCanvas(const Node& n) {
  for (const Node* at = &n; at != nullptr; at = at->parent())
    if (at->getComponent<TextObject>() != nullptr) return true;
  return false;
}

// The app's scene as a start without a page builds it, headless, in one language.
class AppScene {
 public:
  explicit AppScene(SystemLanguage language)
      : shown_(language),
        device_(GraphicsDevice::createHeadless(kWindows[0].width, kWindows[0].height)) {
    setLogEcho(false);
    setDataDirectory(dir_.path);
    // Seen already: it would open over the first page.
    preferences().setInt("ZoomExplainShown", 1);
    resources().setRoot(CB_TEST_ASSET_DIR);
    w.device().language = language;
    w.screen() = {kWindows[0].width, kWindows[0].height, 0};
    w.setGraphics(device_.get());
    buildCanvasScene(w, {});
  }
  ~AppScene() {
    w.destroyAll();
    w.setGraphics(nullptr);
    preferences().deleteAll();
    setDataDirectory("");
  }
  AppScene(const AppScene&) = delete;
  AppScene& operator=(const AppScene&) = delete;

  void resize(WindowSize s) {
    ASSERT_TRUE(device_->resize(s.width, s.height));
    w.screen().width = s.width;
    w.screen().height = s.height;
  }

  // Goes to the screen the way its button does and waits until it is ready.
  bool show(Screen s) {
    WindowManager* wm = WindowManager::instance();
    if (s == Screen::canvas)
      Coloring::Instance()->ShowClearCanvas();
    else if (s == Screen::MandalCreator)
      Coloring::Instance()->ShowCreatorCanvas();
    else
      wm->SwitchToPage(s);
    for (int frame = 0; frame < 900; ++frame) {
      w.input().beginFrame();
      w.stepFixed();
      if (wm->ActiveScreen == s && !wm->isNavigating() && ready(s)) return true;
    }
    return false;
  }

  World w;

 private:
  bool ready(Screen s) const {
    const auto* catalogue = InitColoringpageIndex::instance();
    const DrawerMain* drawer = DrawerMain::Instance();
    const Coloring* coloring = Coloring::Instance();
    switch (s) {
      case Screen::canvas:
      case Screen::MandalCreator:
        return drawer->drawingEnabled && !coloring->BusyLoadingColoringPage();
      case Screen::index:
      case Screen::selectcoloringpage:
        return catalogue->thumbnailsLoaded();
      case Screen::selectsaveddrawingpage:
        return catalogue->savedDrawingsLoaded;
    }
    return false;
  }

  const ScopedLanguage shown_;
  TempDir dir_{"cb-labels-fit"};
  std::unique_ptr<GraphicsDevice> device_;
};

// What every label of one language showed, and what was wrong with it.
class Inspection {
 public:
  Inspection(SystemLanguage language, const std::map<std::string, std::string>* english)
      : language_(language), english_(english) {}

  // Every label with words under the canvases now shown, hidden parts of them included (a
  // closed popup, a tile's mark, a template): they show as they are laid out.
  void look(World& w, Screen screen, WindowSize size) {
    const std::string on(WindowManager::screenTypeName(screen));
    for (Label* l : w.findObjectsOfType<Label>(true)) {
      const Node& n = l->node();
      if (!rootOf(n).activeSelf() || l->fontName() == "Material Icons" || onTheCanvas(n)) continue;
      if (l->parsedText().empty()) continue;
      const std::string path = pathOf(n);
      texts[on + " " + path] = l->text();
      check(*l, on, path, sizeName(size));
    }
  }

  void fault(const std::string& message) { faults.emplace(message, message); }

  std::map<std::string, std::string> texts;  // by screen and path
  // By what is wrong: a tile's copies, or a popup that two screens hold, are one fault.
  std::map<std::string, std::string> faults;

 private:
  void check(const Label& l, const std::string& screen, const std::string& path,
             const std::string& size) {
    const std::string what =
        "(" + std::string(languageName(language_)) + ", " + size + ") '" + l.text() + "': ";
    const auto report = [&](const std::string& problem) {
      faults.emplace(what + problem, path + " on the " + screen + " screen " + what + problem);
    };
    const Vec2 drawn = l.renderedSize();
    const Vec2 box = rectOf(l.node()).size();
    if (drawn.x > box.x + kTolerance || drawn.y > box.y + kTolerance)
      report("drawn " + dims(drawn) + " in a box of " + dims(box));
    if (l.wordWrap())
      if (const std::string word = brokenWord(l, box.x); !word.empty())
        report("the word '" + word + "' breaks in two in a box " + dims(box));
    if (const std::string control = coveringControl(l, drawn); !control.empty())
      report("the control '" + control + "' lies over the words");
    if (const std::string missing = missingGlyphs(l); !missing.empty())
      report("no installed font has " + missing);
    if (english_ != nullptr) {
      const auto it = english_->find(screen + " " + path);
      const char* translated = it != english_->end() ? tr(it->second.c_str()) : nullptr;
      if (translated != nullptr && it->second == l.text() && it->second != translated)
        report("left in English; the catalogue has '" + std::string(translated) + "'");
    }
  }

  static std::string dims(Vec2 v) {
    return std::to_string(static_cast<int>(std::lround(v.x))) + "x" +
           std::to_string(static_cast<int>(std::lround(v.y)));
  }

  // A word of the text (between spaces; Chinese and Japanese break anywhere) wider than the
  // box at the size it is drawn, which the lines must then cut.
  std::string brokenWord(const Label& l, float width) {
    const FontPtr& font = l.font();
    if (font == nullptr) return {};
    TextSettings s;
    s.size = l.effectiveFontSize();
    s.style = l.fontStyle();
    s.look = l.look();
    s.outlineWidth = l.outlineWidth();
    std::istringstream words(l.parsedText());
    for (std::string word; words >> word;) {
      const std::vector<char32_t> cs = decodeUtf8(word);
      if (std::any_of(cs.begin(), cs.end(), [](char32_t c) { return c >= 0x2E80 && c < 0xAC00; }))
        continue;
      const std::string cacheKey = font->family() + " " + std::to_string(s.size) + " " +
                                   std::to_string(s.style) + " " + word;
      auto it = wordWidths_.find(cacheKey);
      if (it == wordWidths_.end())
        it = wordWidths_.emplace(cacheKey, font->measure(word, s).x).first;
      if (it->second > width + kTolerance) return word;
    }
    return {};
  }

  // A control inside the one that holds the label (a badge on a card) that lies over the words
  // as they are drawn in the box.
  static std::string coveringControl(const Label& l, Vec2 drawn) {
    const Selectable* holder = l.node().getComponentInParent<Selectable>();
    if (holder == nullptr) return {};
    const Rect box = rectOf(l.node()).rect();
    const int column = static_cast<int>(l.alignment()) % 3,
              row = static_cast<int>(l.alignment()) / 3;
    const Vec2 from{box.x + static_cast<float>(column) * (box.width - drawn.x) / 2,
                    box.y + static_cast<float>(2 - row) * (box.height - drawn.y) / 2};
    const Rect words = bounds(l.node().localToWorld(), {from.x, from.y, drawn.x, drawn.y});
    for (const Selectable* c : holder->node().getComponentsInChildren<Selectable>(true)) {
      const Node& n = c->node();
      if (c == holder || !shownWithin(n, holder->node())) continue;
      const auto* r = n.getComponent<RectTransform>();
      if (r == nullptr) continue;
      const Rect over = bounds(n.localToWorld(), r->rect());
      if (over.x < words.xMax() - kTolerance && words.x < over.xMax() - kTolerance &&
          over.y < words.yMax() - kTolerance && words.y < over.yMax() - kTolerance)
        return n.name();
    }
    return {};
  }

  static Rect bounds(const Affine2& m, Rect r) {
    const Vec2 a = m.apply({r.x, r.y}), b = m.apply({r.xMax(), r.yMax()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }

  static bool shownWithin(const Node& n, const Node& top) {
    for (const Node* at = &n; at != nullptr && at != &top; at = at->parent())
      if (!at->activeSelf()) return false;
    return true;
  }

  std::string missingGlyphs(const Label& l) {
    const FontPtr& font = l.font();
    if (font == nullptr) return "the font " + l.fontName();
    const std::string cacheKey = font->family() + " " + l.parsedText();
    if (!checkedGlyphs_.insert(cacheKey).second) return {};
    std::string out;
    for (char32_t c : font->missingCharacters(l.parsedText())) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X ", static_cast<unsigned>(c));
      out += code;
    }
    return out;
  }

  SystemLanguage language_;
  const std::map<std::string, std::string>* english_;
  std::map<std::string, float> wordWidths_;
  std::set<std::string> checkedGlyphs_;
};

// Every screen in turn, at each window size, and the on-screen keyboard over the last.
Inspection inspect(SystemLanguage language, const std::map<std::string, std::string>* english) {
  Inspection seen(language, english);
  AppScene scene(language);
  for (const WindowSize size : kWindows) {
    scene.resize(size);
    for (const Screen s : {Screen::index, Screen::selectcoloringpage,
                           Screen::selectsaveddrawingpage, Screen::canvas, Screen::MandalCreator}) {
      if (!scene.show(s)) {
        seen.fault("the " + std::string(WindowManager::screenTypeName(s)) + " screen (" +
                   std::string(languageName(language)) + ", " + sizeName(size) +
                   ") never became ready");
        continue;
      }
      seen.look(scene.w, s, size);
    }
    const std::shared_ptr<OnScreenKeyboard> keyboard = OnScreenKeyboard::open(scene.w, "");
    scene.w.input().beginFrame();
    scene.w.stepFixed();
    seen.look(scene.w, Screen::MandalCreator, size);
    keyboard->cancel();
  }
  return seen;
}

TEST(LabelsFit, EveryLabelFitsAndIsTranslatedInEveryLanguageAtBothSizes) {
  const Inspection english = inspect(SystemLanguage::English, nullptr);
  // A scene without its labels would pass every check.
  ASSERT_GT(english.texts.size(), 100u);
  for (const auto& [what, fault] : english.faults)
    ADD_FAILURE() << fault;
  for (const CatalogueLanguage& c : kCatalogueLanguages) {
    const Inspection seen = inspect(c.language, &english.texts);
    for (const auto& [what, fault] : seen.faults)
      ADD_FAILURE() << fault;
  }
}

}  // namespace
}  // namespace cb
