#include "shell/index_screen.h"

#include <algorithm>

#include "page/coloring.h"
#include "platform/core/world.h"
#include "platform/text/translate.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_canvas.h"
#include "shell/coloring_screen.h"
#include "shell/popup_manager.h"
#include "shell/settings_theme.h"
#include "shell/ui_parts.h"
#include "shell/window_manager.h"

namespace cb {
namespace {

using namespace ui_parts;

// The column of entries, in layout units; it stays this wide on a landscape screen.
constexpr float kColumnW = 410;
constexpr float kTabBarH = 76;

struct IndexBuilder {
  World& world;
  Node* root;

  // A card: a rounded face with its shadow, an icon and a caption; a button. A caption beside
  // its icon keeps `badgeRoom` free at the right end for a badge.
  Button* card(const std::string& name, Node* parent, Vec2 pos, Vec2 size, Color face, Color ink,
               const char* glyph, int glyphSize, const std::string& text, bool iconAbove,
               float badgeRoom = 0) {
    Node* n = shadowed(world, name, parent, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, pos, size, 28);
    Image* bg = image(n, face, 28);
    auto* b = n->addComponent<Button>();
    b->setTargetGraphic(bg);
    Node* glyphArea = world.createNode("glyph", n);
    Node* textArea = world.createNode("text", n);
    if (iconAbove) {
      rectOf(*glyphArea).set({0, 0.42f}, {1, 1}, {0.5f, 0.5f}, {0, -4}, {0, 0});
      rectOf(*textArea).set({0, 0}, {1, 0.42f}, {0.5f, 0.5f}, {0, 8}, {-20, 0});
    } else {
      rectOf(*glyphArea).set({0, 0}, {0, 1}, {0, 0.5f}, {18, 0}, {size.y - 20, 0});
      rectOf(*textArea).set({0, 0}, {1, 1}, {0, 0.5f}, {size.y, 0}, {-size.y - 16 - badgeRoom, 0});
    }
    icon(world, glyphArea, glyph, glyphSize, ink);
    Label& l = caption(world, textArea, text, "Quicksand", 26, ink);
    if (!iconAbove) l.setAlignment(TextAnchor::MiddleLeft);
    return b;
  }

  // A round button of 48 units on a card's corner or edge: over the card, it takes the press.
  Button* badge(const std::string& name, Node* card, Vec2 anchor, Vec2 pos, const char* glyph) {
    return roundButton(world, name, card, anchor, pos, 48, glyph, kLit, kAccent, kShadow);
  }

  // A low pill with an icon and a caption side by side.
  Button* pill(const std::string& name, Node* parent, Vec2 pos, Vec2 size, const char* glyph,
               const std::string& text) {
    Node* n = shadowed(world, name, parent, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, pos, size, size.y / 2);
    Image* bg = image(n, kPanel, size.y / 2);
    auto* b = n->addComponent<Button>();
    b->setTargetGraphic(bg);
    Node* glyphArea = node(world, "glyph", n, {0, 0}, {0, 1}, {0, 0.5f}, {14, 0}, {36, 0});
    icon(world, glyphArea, glyph, 28, kAccent);
    // Clear of the rounded ends, should a long caption take two lines.
    Node* textArea = node(world, "text", n, {0, 0}, {1, 1}, {0, 0.5f}, {54, 0}, {-62, -8});
    caption(world, textArea, text, "Quicksand", 22, kAccent).setAlignment(TextAnchor::MiddleLeft);
    return b;
  }

  // Makes a tab whose `lit` child is the toggle's graphic, the mark of being on. The background is
  // fully transparent and is there to give the toggle a target graphic over its whole area; `lit`
  // takes no raycasts. The caller sets the final place.
  Toggle* tab(const std::string& name, Node* bar, ToggleGroup* group, const char* glyph,
              const std::string& text) {
    Node* n = world.createNode(name, bar);
    rectOf(*n).setSizeDelta({150, kTabBarH - 16});
    Image* bg = image(n, {1, 1, 1, 0}, 30);
    Node* lit = world.createNode("lit", n);
    rectOf(*lit).stretch();
    Image* hl = image(lit, kLit, 30);
    hl->setRaycastTarget(false);
    Node* glyphArea = node(world, "glyph", n, {0, 0}, {0, 1}, {0, 0.5f}, {14, 0}, {40, 0});
    icon(world, glyphArea, glyph, 32, kAccent);
    Node* textArea = node(world, "text", n, {0, 0}, {1, 1}, {0, 0.5f}, {56, 0}, {-62, 0});
    caption(world, textArea, text, "Quicksand", 22, kAccent).setAlignment(TextAnchor::MiddleLeft);
    auto* t = n->addComponent<Toggle>();
    t->setTargetGraphic(bg);
    t->setGraphic(hl);
    t->setGroup(group);
    return t;
  }

  // The entries' top and the width of a half-width card.
  static constexpr float kTop = -120;
  static constexpr float kHalf = (kColumnW - 16) / 2;

  void build(WindowManager* wm) {
    // The picture fills the screen behind everything.
    Node* bg = world.createNode("indexBackgroundImage", root);
    rectOf(*bg).stretch();
    Image* bgImage = image(bg, Color::white());
    bgImage->setRaycastTarget(true);  // nothing under the index takes a touch
    wm->indexBackgroundImage = bgImage->ref<Image>();

    Node* column =
        node(world, "IndexColumn", root, {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {kColumnW, 0});

    // The title on a pill.
    Node* title = shadowed(world, "IndexTitle", column, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -28},
                           {kColumnW - 40, 64}, 32);
    image(title, kPanel, 32)->setRaycastTarget(false);
    caption(world, title, SettingsTheme::AppName(), "Quicksand", 34, kInk);
    entries(column, wm);
    offers(column);
    tabs(column, wm);
  }

  // The entries, top down: the pages, the blank and the mystery page, the creator.
  void entries(Node* column, WindowManager* wm) {
    Button* pages = card("selectcoloringpage", column, {0, kTop}, {kColumnW, 200}, kAccent,
                         Color::white(), "palette", 88, tr("Coloring pages"), true);
    pages->onClick.add([] {
      if (WindowManager* w = WindowManager::instance())
        w->SwitchToPage(ScreenType::selectcoloringpage);
    });
    Button* blank = card("BlankPage", column, {-(kHalf + 16) / 2, kTop - 220}, {kHalf, 160}, kPanel,
                         kAccent, "edit", 64, tr("Blank page"), true);
    blank->onClick.add([] {
      if (Coloring* c = Coloring::Instance()) c->ShowClearCanvas();
    });
    Button* mystery = card("MysteryPage", column, {(kHalf + 16) / 2, kTop - 220}, {kHalf, 160},
                           kPanel, kAccent, "auto_fix_normal", 64, tr("Mystery page"), true);
    mystery->onClick.add([] {
      if (Coloring* c = Coloring::Instance()) c->ShowMysteryCanvas();
    });
    // What a mystery page is: a question mark on the card's corner.
    badge("MysteryQuestionButton", &mystery->node(), {1, 1}, {-8, -8}, "help_outline")
        ->onClick.add([] {
          if (PopupManager* p = PopupManager::instance()) p->ShowMysteryPopup(true);
        });
    // A long name stops short of the video's badge.
    Button* design = card("MandalCreator", column, {0, kTop - 400}, {kColumnW, 96}, kPanel, kAccent,
                          "local_florist", 52, tr("Mandala creator"), false, 64);
    design->onClick.add([] {
      if (Coloring* c = Coloring::Instance()) c->ShowCreatorCanvas();
    });
    wm->designButton = design->node().ref();
    // An example of drawing a mandala, as a video.
    badge("ExampleYoutubeButton", &design->node(), {1, 0.5f}, {-24, 0}, "smart_display")
        ->onClick.add([] {
          if (PopupManager* p = PopupManager::instance()) p->ShowExampleYoutubePopup(true);
        });
  }

  // The maker's other apps and the rating, side by side below the entries.
  void offers(Node* column) {
    Button* more = pill("MoreAppsButton", column, {-(kHalf + 16) / 2, kTop - 514}, {kHalf, 52},
                        "apps", tr("More apps"));
    more->onClick.add([] {
      if (PopupManager* p = PopupManager::instance()) p->ShowMorePopup(true);
    });
    Button* rate = pill("RateButton", column, {(kHalf + 16) / 2, kTop - 514}, {kHalf, 52}, "star",
                        tr("Rate us"));
    rate->onClick.add([] {
      if (PopupManager* p = PopupManager::instance()) p->ShowReviewClean();
    });
  }

  // The tabs along the bottom.
  void tabs(Node* column, WindowManager* wm) {
    Node* bar = shadowed(world, "IndexTabBar", column, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 18},
                         {2 * 150 + 8 + 16, kTabBarH}, kTabBarH / 2);
    image(bar, kPanel, kTabBarH / 2);
    Node* row = world.createNode("tabs", bar);
    rectOf(*row).stretch(8, 8, 8, 8);
    auto* group = row->addComponent<ToggleGroup>();
    group->setAllowSwitchOff(true);
    Toggle* home = tab("index", row, group, "home", tr("Home"));
    Toggle* gallery = tab("selectsaveddrawingpage", row, group, "photo_library", tr("Gallery"));
    rectOf(home->node()).set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {150, kTabBarH - 16});
    rectOf(gallery->node()).set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {150, kTabBarH - 16});
    home->setIsOnWithoutNotify(true);
    // Toggle handlers act on "on" only.
    home->onValueChanged.add([](bool on) {
      if (!on) return;
      if (WindowManager* w = WindowManager::instance()) w->SwitchToPage(ScreenType::index);
    });
    gallery->onValueChanged.add([](bool on) {
      if (!on) return;
      if (WindowManager* w = WindowManager::instance())
        w->SwitchToPage(ScreenType::selectsaveddrawingpage);
    });
    wm->homeButtonToggle = home->ref<Toggle>();
    wm->galleryButtonToggle = gallery->ref<Toggle>();
    wm->galleryButton = gallery->node().ref();
  }
};

}  // namespace

void IndexScreen::update() {
  const Screen& s = world().screen();
  const float scale = ColoringScreen::scaleFor(s.width, s.height);
  if (s.width != width_ || s.height != height_) {
    width_ = s.width;
    height_ = s.height;
    if (UICanvas* c = canvas.get()) c->setScaleFactor(scale);
    // Forces a new cut for the new shape even though the sprite is the same.
    croppedFrom_ = nullptr;
  }
  // The middle of the picture in the screen's shape.
  Image* img = background.get();
  // A missing sprite leaves the mark as it is, so the cut is made once a picture comes; the size
  // test also prevents a division by zero.
  if (img == nullptr || img->sprite() == nullptr || s.width <= 0 || s.height <= 0) return;
  const SpritePtr& sp = img->sprite();
  // The mark is the last cut made here: a different pointer means that another picture has been
  // set since.
  if (croppedFrom_ == sp.get()) return;
  const float tw = static_cast<float>(sp->texture->width());
  const float th = static_cast<float>(sp->texture->height());
  const float screenAspect = static_cast<float>(s.width) / static_cast<float>(s.height);
  float w = tw, h = th;
  // A picture wider than the screen's shape loses its sides, otherwise its top and bottom. At 2000
  // by 1000 on a 500 by 1000 screen, w becomes 500 and the cut starts at x = 750.
  if (tw / th > screenAspect)
    w = th * screenAspect;
  else
    h = tw / screenAspect;
  // Cut from the whole texture, not from the present sprite's part of it, so repeated resizing
  // never narrows the picture further.
  SpritePtr cut = Sprite::create(sp->texture, {(tw - w) / 2, (th - h) / 2, w, h}, {0.5f, 0.5f});
  img->setSprite(cut);
  croppedFrom_ = cut.get();
}

IndexScreen* IndexScreen::build(World& world) {
  Node* root = world.createNode("IndexGUICanvas");
  auto* canvas = root->addComponent<UICanvas>();
  canvas->setScaleFactor(ColoringScreen::scaleFor(world.screen().width, world.screen().height));
  auto* screen = root->addComponent<IndexScreen>();
  screen->canvas = canvas->ref<UICanvas>();
  WindowManager* wm = WindowManager::instance();
  IndexBuilder b{world, root};
  b.build(wm);
  screen->background = wm->indexBackgroundImage;
  wm->indexScreen = root->ref();
  // Shown when the app switches to the index.
  root->setActive(false);
  return screen;
}

}  // namespace cb
