#include "shell/coloring_screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "colour/color_picker_manager.h"
#include "colour/complex_colorbar.h"
#include "colour/main_color_bar_controller.h"
#include "colour/push_down.h"
#include "colour/remove_pencil.h"
#include "colour/show_extend_bar.h"
#include "colour/show_select_bar.h"
#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/line_drawer.h"
#include "objects/stamp_drawer.h"
#include "objects/stamp_manager.h"
#include "objects/stamp_selection_button.h"
#include "objects/text_drawer.h"
#include "objects/text_manager.h"
#include "objects/text_selection_button.h"
#include "platform/core/world.h"
#include "platform/text/translate.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/color_picker.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_canvas.h"
#include "shell/layout_values.h"
#include "shell/pencil_look.h"
#include "shell/pencil_row.h"
#include "shell/popup_manager.h"
#include "shell/popup_panels.h"
#include "shell/popup_screen.h"
#include "shell/redo_availability.h"
#include "shell/share_popups.h"
#include "shell/ui_parts.h"
#include "shell/window_manager.h"

namespace cb {
namespace {

const Color kInk{0.22f, 0.22f, 0.32f, 1};
const Color kAccent{0.48f, 0.40f, 0.86f, 1};
const Color kLit{0.89f, 0.86f, 1.0f, 1};
const Color kPanel{1, 1, 1, 0.97f};
const Color kShadow{0.2f, 0.15f, 0.35f, 0.12f};
const Color kDanger{0.93f, 0.36f, 0.36f, 1};
const Color kWell{0.95f, 0.95f, 0.98f, 1};
// The surface the paper lies on where the window is wider or taller than the drawing.
const Color kCanvasMatColor{0.86f, 0.85f, 0.91f, 1};

// The fixed pencils: name and colour. The blue one starts every drawing.
struct FixedPencil {
  // Becomes part of the node's name: "Red" gives the node "Pencil_Red".
  const char* name;
  Color color;
};
constexpr FixedPencil kFixedPencils[] = {
    {"Blue", {0.0f, 0.0f, 1.0f, 1}},    {"Red", {0.91f, 0.19f, 0.19f, 1}},
    {"Orange", {1.0f, 0.6f, 0.0f, 1}},  {"Yellow", {1.0f, 0.86f, 0.1f, 1}},
    {"Lime", {0.6f, 0.85f, 0.2f, 1}},   {"Green", {0.2f, 0.72f, 0.25f, 1}},
    {"Teal", {0.0f, 0.6f, 0.6f, 1}},    {"Sky", {0.12f, 0.65f, 0.9f, 1}},
    {"Navy", {0.1f, 0.2f, 0.5f, 1}},    {"Purple", {0.55f, 0.3f, 0.8f, 1}},
    {"Pink", {0.96f, 0.45f, 0.7f, 1}},  {"Peach", {1.0f, 0.78f, 0.6f, 1}},
    {"Brown", {0.45f, 0.3f, 0.18f, 1}}, {"Grey", {0.5f, 0.5f, 0.5f, 1}},
    {"Black", {0.1f, 0.1f, 0.1f, 1}},   {"White", {1, 1, 1, 1}},
};
// Has to equal "Pencil_" plus one of the names above. buildStrip finds the start pencil by this
// text, and without a match the colour bar gets an empty reference.
constexpr const char* kStartPencil = "Pencil_Blue";

struct Brush {
  const char* material;
  const char* icon;
};
constexpr Brush kBrushes[] = {
    {"ThickLine", "brush"},
    {"spray", "blur_on"},
    {"glow", "flare"},
    {"stripes", "reorder"},
    {"hearts", "favorite"},
    {"stars", "star"},
    {"circles", "radio_button_unchecked"},
    {"slingers", "gesture"},
};
// From a fine line to one that fills a region in a few strokes (600 %: 97 px on a drawing).
constexpr int kSizes[] = {25, 50, 100, 250, 600};
constexpr int kTintCount = 14;
// The brush preview at 100 %: 600 % still fits its tile.
constexpr float kPreviewSide = 8;
constexpr float kDesignWidth = ColoringScreen::kDesignWidth;

// Strip geometry, in strip units (a pencil and its gap are 53 wide).
constexpr float kPencilW = 48, kPencilGap = ComplexColorbar::kPencilWidth - kPencilW;
// The pencils are taller than the strip and stand partly below its edge. Lowered, a pencil shows
// 90 - 36 = 54 units; raised, it shows 90 - 14 = 76, which is 4 more than the strip's 72. The
// viewport in buildStrip is made 4 units higher for that reason.
constexpr float kPencilH = 90, kPencilDownY = -36, kPencilUpY = -14;

// Band heights in layout units at the design size: the strip, then the tool row above it.
constexpr float kStripH = 72, kToolRowH = 52, kButton = 52;
// A stamp button and its gap fit the 0.8 × height per stamp that the bar is given.
constexpr float kStampTile = 48, kStampGap = 3;
// A font button: the name of the font in its own face.
constexpr float kFontTileW = 118, kFontTileH = 50;
constexpr const char* kNonLatinSample = "中文 日本語 한국어 Русский Ελληνικά العربية";

// The fill tool's toggle: a tap while the tool is on raises or lowers its gap sizes.
class FillToolToggle : public Toggle {
 public:
  // A tap that switches the tool on goes to the base class. Once the tool is on, the tap is used
  // up here and only moves the extend bar: it lowers the bar if the gap sizes are showing, and
  // calls them up if the bar is down or shows another part, such as the brush styles.
  void onPointerClick(PointerEvent& e) override {
    if (isOn() && interactable() && isActiveAndEnabled()) {
      ShowExtendBar* extend = ShowExtendBar::Instance();
      if (extend == nullptr) return;
      extend->ShowExtendBarFill(
          !(extend->IsShown() && extend->currentMode == ExtendBarModes::fill));
      return;
    }
    Toggle::onPointerClick(e);
  }
};

// The gap sizes the fill tool offers, with the break each one's picture shows (layout units).
struct GapChoice {
  // 0 stands for no gap closing; it gets the spill picture and a cross for a caption.
  int size;
  const char* name;
  float pictureBreak;
};
constexpr GapChoice kGapChoices[] = {
    {0, "GapOff", 12}, {2, "Gap2", 5}, {4, "Gap4", 9}, {8, "Gap8", 16}};

struct Builder {
  World& world;
  Node* root;
  DrawerMain* dm;
  WindowManager* wm;
  PopupManager* popups;
  CanvasObjectLinks objects;
  ColourBarLinks colours;

  // A node placed by anchors, pivot, position and size.
  Node* node(const std::string& name, Node* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos,
             Vec2 size) {
    Node* n = world.createNode(name, parent);
    rectOf(*n).set(aMin, aMax, pivot, pos, size);
    return n;
  }
  Image* image(Node* n, Color c, float radius = 0) {
    auto* img = n->addComponent<Image>();
    if (radius > 0) img->setRounded(radius);
    img->setColor(c);
    return img;
  }
  // A rounded panel with a soft shadow, as one node (the shadow is a child drawn first).
  Node* panel(const std::string& name, Node* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos,
              Vec2 size, float radius, Color color = kPanel) {
    Node* n = node(name, parent, aMin, aMax, pivot, pos, size);
    Node* shadow = world.createNode("shadow", n);
    rectOf(*shadow).stretch(-1, -4, -1, 1);
    image(shadow, kShadow, radius + 1)->setRaycastTarget(false);
    // The face takes every touch on the panel, so none reaches the canvas below.
    Node* face = world.createNode("face", n);
    rectOf(*face).stretch();
    image(face, color, radius);
    return n;
  }
  // The white backgrounds that turn grey while white is the colour, so its badges show.
  size_t overrides = 0;
  Image* overrideOnWhite(Image* img) {
    if (overrides < wm->BackgroundsWhiteColorOverride.size())
      wm->BackgroundsWhiteColorOverride[overrides++] = img->ref<Image>();
    return img;
  }
  Label& icon(Node* parent, const char* glyph, int size, Color color) {
    Node* n = world.createNode("icon", parent);
    rectOf(*n).stretch();
    Label& l = makeIcon(*n, glyph, size, color);
    l.setAlignment(TextAnchor::MiddleCenter);
    return l;
  }
  Label& text(Node* parent, const std::string& t, int size, Color color, Rect r) {
    return PopupPanels::text(world, parent, t, size, color, r);
  }
  // A round button with an icon, its background registered to turn grey on white.
  Button* roundButton(const std::string& name, Node* parent, Vec2 anchor, Vec2 pos,
                      const char* glyph, Color face = Color::white(), Color ink = kAccent) {
    Button* b =
        ui_parts::roundButton(world, name, parent, anchor, pos, kButton, glyph, face, ink, kShadow);
    overrideOnWhite(b->node().getComponent<Image>());
    return b;
  }
  template <class T = Toggle>
  T* toolToggle(const std::string& name, Node* row, const char* glyph, ToggleGroup* group,
                Node** badge = nullptr) {
    Node* n = world.createNode(name, row);
    rectOf(*n).setSizeDelta({kButton, kButton - 4});
    Image* bg = image(n, Color::white(), 16);
    overrideOnWhite(bg);
    Node* lit = world.createNode("lit", n);
    rectOf(*lit).stretch(3, 3, 3, 3);
    Image* hl = image(lit, kLit, 13);
    hl->setRaycastTarget(false);
    icon(n, glyph, 30, kAccent);
    if (badge != nullptr) {
      *badge = node("colour", n, {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {14, 14});
      image(*badge, Color::white(), 7)->setRaycastTarget(false);
    }
    auto* t = n->addComponent<T>();
    t->setTargetGraphic(bg);
    t->setGraphic(hl);
    t->setGroup(group);
    return t;
  }

  // ---- the colour strip ----

  Node* pencil(const std::string& name, Node* parent, Color c, Node* strip) {
    Node* n = node(name, parent, {0, 0}, {0, 0}, {0, 0}, {0, kPencilDownY}, {kPencilW, kPencilH});
    image(n, c, 14);
    Node* shine = node("shine", n, {0, 0}, {0, 1}, {0, 0}, {8, 0}, {7, -14});
    image(shine, {1, 1, 1, 0.35f}, 3)->setRaycastTarget(false);
    // Only the look and the raising are set up here. What a press does is added by the caller,
    // because the rainbow and the fixed pencils act differently. The strip argument is the
    // container that PushDown takes as its group, so pencils of one row must be given the same
    // one.
    auto* look = n->addComponent<PencilLook>();
    look->downY = kPencilDownY;
    look->upY = kPencilUpY;
    n->addComponent<PushDown>()->group = strip->ref();
    return n;
  }

  // The strip: a scroll view over the pencils, scaled so a 53-unit pencil is a finger wide.
  ScrollView* stripScroll(Node* band, Node** content) {
    Node* strip = node("ColorStrip", band, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kStripH});
    image(strip, {0, 0, 0, 0});  // takes the drags between pencils
    auto* scroll = strip->addComponent<ScrollView>();
    scroll->setVertical(false);
    scroll->setMovementType(MovementType::Elastic);
    Node* viewport = world.createNode("viewport", strip);
    rectOf(*viewport).stretch(6, 0, 6, -4);  // a raised pencil shows whole
    viewport->addComponent<RectMask>();
    *content =
        node("coloringPencilsContainer", viewport, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    auto* row = (*content)->addComponent<PencilRow>();
    row->spacing = kPencilGap;
    row->paddingLeft = 4;
    scroll->setViewport(&rectOf(*viewport));
    scroll->setContent(&rectOf(**content));
    return scroll;
  }

  // The rainbow pencil: stripes inside a white rounded body; hidden until the brush paints
  // rainbows.
  Node* rainbowPencil(Node* content) {
    Node* rainbow = pencil(PushDown::kRainbowName, content, Color::white(), content);
    rainbow->getComponent<Image>()->setColor({1, 1, 1, 1});
    Node* bands = world.createNode("bands", rainbow);
    rectOf(*bands).stretch(6, 0, 6, 10);
    auto* col = bands->addComponent<LayoutGroup>(LayoutKind::Vertical);
    col->setExpandChildrenAcross(true);
    const Color rainbowColors[] = {{0.91f, 0.19f, 0.19f, 1}, {1, 0.6f, 0, 1},
                                   {1, 0.86f, 0.1f, 1},      {0.2f, 0.72f, 0.25f, 1},
                                   {0.12f, 0.65f, 0.9f, 1},  {0.55f, 0.3f, 0.8f, 1}};
    for (const Color& c : rainbowColors) {
      Node* b = world.createNode("band", bands);
      rectOf(*b).setSizeDelta({kPencilW - 12, (kPencilH - 10) / 6});
      image(b, c)->setRaycastTarget(false);
    }
    auto* rainbowButton = rainbow->addComponent<Button>();
    rainbowButton->setTargetGraphic(rainbow->getComponent<Image>());
    Node* rainbowNode = rainbow;
    DrawerMain* d = dm;
    rainbowButton->onClick.add([d, rainbowNode] {
      rainbowNode->getComponent<PushDown>()->doPush();
      d->ActivateRainbow();
      if (auto* brush = World::current().findObjectOfType<LineDrawer>(true))
        brush->ActivateRainbow();
    });
    rainbow->setActive(false);
    return rainbow;
  }

  // The fixed pencils; the one the strip starts on.
  Node* fixedPencils(Node* content) {
    Node* start = nullptr;
    for (const FixedPencil& p : kFixedPencils) {
      Node* n = pencil(std::string("Pencil_") + p.name, content, p.color, content);
      if (n->name() == kStartPencil) start = n;
      auto* b = n->addComponent<Button>();
      b->setPressedScale(1);
      b->setTargetGraphic(n->getComponent<Image>());
      b->onClick.add([n, c = colours] {
        n->getComponent<PushDown>()->doPush();
        if (ShowExtendBar* extend = c.extendBar.get()) extend->SetColorsOfColorTintPicker(n);
        if (ComplexColorbar* colorbar = c.colorbar.get()) colorbar->SelectPrimaryColor(n);
      });
    }
    return start;
  }

  // The template of a history pencil, with its ghost and remover; never awake itself.
  Node* historyPencilTemplate(Node* content, ScrollView* scroll, Node* ghostLayer, Node* bin) {
    Node* mother = world.createNode("motherHistoryPencil", root);
    mother->setActive(false);
    rectOf(*mother).set({0, 0}, {0, 0}, {0, 0}, {0, kPencilDownY}, {kPencilW, kPencilH});
    Image* body = image(mother, Color::white(), 14);
    Node* shine = node("shine", mother, {0, 0}, {0, 1}, {0, 0}, {8, 0}, {7, -14});
    Image* shineImage = image(shine, {1, 1, 1, 0.35f}, 3);
    shineImage->setRaycastTarget(false);
    Node* ghost = node("ghost", mother, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {kPencilW, kPencilH});
    Image* ghostBody = image(ghost, {1, 1, 1, 0}, 14);
    ghostBody->setRaycastTarget(false);
    Node* ghostShine = node("shine", ghost, {0, 0}, {0, 1}, {0, 0}, {8, 0}, {7, -14});
    Image* ghostShineImage = image(ghostShine, {1, 1, 1, 0}, 3);
    ghostShineImage->setRaycastTarget(false);
    auto* look = mother->addComponent<PencilLook>();
    look->downY = kPencilDownY;
    look->upY = kPencilUpY;
    mother->addComponent<PushDown>()->group = content->ref();
    auto* remover = mother->addComponent<RemovePencil>();
    remover->links = colours;
    remover->usedColoringPencilsScrollRect = scroll->ref<ScrollView>();
    remover->pencilButton = mother->ref();
    remover->pencilBackground = body->ref<Image>();
    remover->pencilForeground = shineImage->ref<Image>();
    remover->parentPencil = mother->ref();
    remover->pencilTrashBinRect = bin->ref();
    remover->toBeRemovedUsedColoringPencilsParent = ghostLayer->ref();
    remover->placeholderPencilBackground = ghostBody->ref<Image>();
    remover->placeholderPencilForeground = ghostShineImage->ref<Image>();
    return mother;
  }

  void buildStrip(Node* band, ComplexColorbar* bar, Node* ghostLayer, Node* bin) {
    Node* content = nullptr;
    ScrollView* scroll = stripScroll(band, &content);
    Node* rainbow = rainbowPencil(content);
    Node* history =
        node("historyPencilsContainer", content, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    history->addComponent<PencilRow>()->fitWidth = true;
    history->getComponent<PencilRow>()->spacing = kPencilGap;
    Node* start = fixedPencils(content);
    Node* mother = historyPencilTemplate(content, scroll, ghostLayer, bin);

    bar->rainbowPencil = rainbow->ref();
    bar->coloringPencilsContainer = content->ref();
    bar->historyPencilsContainer = history->ref();
    bar->startColorPencil = start != nullptr ? start->ref() : Ref<Node>();
    bar->motherHistoryPencil = mother->ref();
    bar->pencilScrollRect = scroll->ref<ScrollView>();
    bar->verspringingScrollrectBijVerwijderingRainbow = 0.02f;
    // The base width: the fixed pencils only.
    content->getComponent<PencilRow>()->rebuild();
    float w = 4;
    for (Node* c : content->children())
      if (c->activeSelf() && c != history)
        w = std::max(w, rectOf(*c).anchoredPosition().x + kPencilW);
    rectOf(*content).setSizeWithCurrentAnchors(0, w + 4);
  }

  // ---- the bottom bars ----

  // Slides each bar between its hidden and shown place as one of the four states plays.
  static Animator::State barState(const std::string& name,
                                  std::vector<std::pair<Ref<RectTransform>, float>> targets) {
    auto from = std::make_shared<std::vector<float>>(targets.size());
    return {name, 0.25f, Ease::OutQuad, [targets = std::move(targets), from](float t) {
              for (size_t i = 0; i < targets.size(); ++i) {
                RectTransform* r = targets[i].first.get();
                if (r == nullptr) continue;
                if (t <= 0) (*from)[i] = r->anchoredPosition().y;
                const float y = (*from)[i] + (targets[i].second - (*from)[i]) * t;
                r->setAnchoredPosition({r->anchoredPosition().x, y});
              }
            }};
  }

  // The stamp bar: a scrolling row of stamp buttons that the stamp manager fills from the
  // stamp sheets; a tap places the stamp, a drag scrolls the bar.
  // A bottom bar, lowered out of view, that scrolls sideways through a masked viewport.
  struct ScrollingBar {
    Node* bar;
    ScrollView* scroll;
    Node* viewport;
  };
  ScrollingBar scrollingBar(const std::string& name, Node* band) {
    // Starts at -72 - 20 = -92, wholly below the band's lower edge. This is the same height as
    // "down" in buildBand, so the bars already stand where the default state wants them.
    Node* bar = node(name, band, {0, 0}, {1, 0}, {0.5f, 0}, {0, -kStripH - 20}, {0, kStripH});
    image(bar, {0, 0, 0, 0});  // takes the drags between buttons
    auto* scroll = bar->addComponent<ScrollView>();
    scroll->setVertical(false);
    scroll->setMovementType(MovementType::Elastic);
    Node* viewport = world.createNode("viewport", bar);
    rectOf(*viewport).stretch(6, 4, 6, 4);
    viewport->addComponent<RectMask>();
    scroll->setViewport(&rectOf(*viewport));
    return {bar, scroll, viewport};
  }

  Node* buildStampBar(Node* band) {
    auto [bar, scroll, viewport] = scrollingBar("StampBar", band);
    wm->StampScrollView = scroll->ref<ScrollView>();
    // As high as the viewport; the stamp manager makes it 0.8 of that wide per stamp.
    Node* content = node("stampsPanel", viewport, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, kStripH - 8});
    auto* row = content->addComponent<LayoutGroup>(LayoutKind::Horizontal);
    row->setSpacing(kStampGap);
    row->setChildAlignment(3);
    scroll->setContent(&rectOf(*content));

    // The template: a rounded tile whose first child shows the picture.
    Node* tile = node("stampButtonTemplate", bar, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0},
                      {kStampTile, kStampTile});
    Node* picture = world.createNode("picture", tile);
    rectOf(*picture).stretch(6, 6, 6, 6);
    Image* shown = image(picture, Color::white());
    shown->setPreserveAspect(true);
    shown->setRaycastTarget(false);
    image(tile, Color::white(), 12);
    auto* select = tile->addComponent<StampSelectionButton>();
    select->links = objects;
    select->scrollRect = scroll->ref<ScrollView>();
    if (auto* drawer = world.findObjectOfType<StampDrawer>(true))
      select->stampDrawer = drawer->ref<StampDrawer>();
    tile->setActive(false);
    if (StampManager* stamps = StampManager::Instance()) {
      stamps->stampButtonTemplate = tile->ref();
      stamps->stampsPanel = content->ref();
    }
    return bar;
  }

  // The font bar: one button per Latin font, its name in its own face, or, while a non-Latin
  // text is edited, the one face that writes every other script.
  Node* buildFontBar(Node* band) {
    auto [bar, barScroll, viewport] = scrollingBar("FontBar", band);
    // A plain name, as the tile builder below captures it.
    ScrollView* scroll = barScroll;
    wm->TextScrollView = scroll->ref<ScrollView>();
    Node* panel =
        node("fontPanel", viewport, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {kFontTileW * 6, kStripH - 8});
    Node* latin = node("fontPanelContentLatin", panel, {0, 0}, {0, 0}, {0, 0}, {0, 0},
                       {kFontTileW, kStripH - 8});
    auto* row = latin->addComponent<LayoutGroup>(LayoutKind::Horizontal);
    row->setSpacing(8);
    row->setPadding({12, 12, 0, 0});
    row->setChildAlignment(3);
    Node* nonLatin = node("fontPanelContentNonLatin", panel, {0, 0}, {0, 0}, {0, 0}, {0, 0},
                          {kFontTileW * 2 + 24, kStripH - 8});
    scroll->setContent(&rectOf(*panel));

    TextDrawer* drawer = world.findObjectOfType<TextDrawer>(true);
    const auto fontButton = [&](const std::string& name, Node* parent, Vec2 size,
                                const std::string& font, const std::string& sample) {
      Node* tile = node(name, parent, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, size);
      image(tile, Color::white(), 14);
      Node* lit = world.createNode("highlight", tile);
      rectOf(*lit).stretch(-3, -3, -3, -3);
      image(lit, {kAccent.r, kAccent.g, kAccent.b, 0.35f}, 17)->setRaycastTarget(false);
      lit->setActive(false);
      Node* caption = world.createNode("sample", tile);
      rectOf(*caption).stretch(6, 2, 6, 2);
      auto* l = caption->addComponent<Label>();
      l->setFont(font);
      l->setRichText(false);
      l->setWordWrap(false);
      l->setAutoSize(true);
      l->setAutoSizeRange(8, 24);
      l->setColor(kInk);
      l->setText(sample);
      auto* select = tile->addComponent<TextSelectionButton>();
      select->links = objects;
      select->backgroundImage = lit->ref();
      select->textField = l->ref<Label>();
      select->scrollRect = scroll->ref<ScrollView>();
      select->layoutRect = tile->ref();
      if (drawer != nullptr) select->textDrawer = drawer->ref<TextDrawer>();
      return tile;
    };
    TextManager* texts = TextManager::Instance();
    const std::string first = texts != nullptr && !texts->latinFonts.empty()
                                  ? texts->latinFonts.front()
                                  : std::string("Comic Neue");
    // The template stays outside the panel; the first button is already in place.
    Node* tmpl = fontButton("fontMotherTemplate", bar, {kFontTileW, kFontTileH}, first, first);
    tmpl->setActive(false);
    fontButton(first, latin, {kFontTileW, kFontTileH}, first, first);
    const std::string other = texts != nullptr ? texts->nonLatinFont : "WenQuanYi Zen Hei";
    fontButton(other, nonLatin, {kFontTileW * 2, kFontTileH}, other, kNonLatinSample);
    nonLatin->setActive(false);
    if (texts != nullptr) {
      texts->fontMotherTemplate = tmpl->ref();
      texts->fontPanel = panel->ref();
      texts->fontPanelContentLatin = latin->ref();
      texts->fontPanelContentNonLatin = nonLatin->ref();
      texts->styleButtonInactiveColor = Color::clear();
      texts->styleButtonActiveColor = {kAccent.r, kAccent.g, kAccent.b, 0.3f};
      texts->PrepareFonts();
      rectOf(*panel).setSizeDelta(rectOf(*latin).sizeDelta());
    }
    return bar;
  }

  Node* buildBand(ComplexColorbar* bar, Node* ghostLayer, Node* bin) {
    // The height is 72 for the strip, 52 for the tool row and 4 to spare, 128 in all. That is only
    // the starting value: update() stretches the band to the space below the canvas.
    Node* band = node("SelectBarColoringTools", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0},
                      {0, kStripH + kToolRowH + 4});
    Node* bg = world.createNode("background", band);
    rectOf(*bg).stretch(0, 0, 0, 0);
    image(bg, {0.89f, 0.89f, 0.94f, 1});  // dark enough for the white pencil to show
    Node* edge = node("edge", band, {0, 1}, {1, 1}, {0.5f, 0}, {0, 0}, {0, 2});
    image(edge, {0.85f, 0.84f, 0.92f, 1})->setRaycastTarget(false);

    buildStrip(band, bar, ghostLayer, bin);
    Node* stampBar = buildStampBar(band);
    Node* fontBar = buildFontBar(band);

    Node* selector = world.createNode("ShowSelectBar", band);
    rectOf(*selector).stretch();
    auto* anim = selector->addComponent<Animator>();
    // Found by the name that buildStrip gave it, so the two have to be renamed together, and
    // buildStrip has to run first.
    Ref<RectTransform> strip = rectOf(*band->find("ColorStrip")).ref<RectTransform>();
    Ref<RectTransform> stamps = rectOf(*stampBar).ref<RectTransform>();
    Ref<RectTransform> fonts = rectOf(*fontBar).ref<RectTransform>();
    const float down = -kStripH - 20;
    // Each state lists all three bars, so whichever state was left, one bar ends up at 0 and the
    // others at -92, or all three at -92 for "None".
    anim->addState(barState("Color", {{strip, 0}, {stamps, down}, {fonts, down}}));
    anim->addState(barState("Stamp", {{strip, down}, {stamps, 0}, {fonts, down}}));
    anim->addState(barState("Font", {{strip, down}, {stamps, down}, {fonts, 0}}));
    anim->addState(barState("None", {{strip, down}, {stamps, down}, {fonts, down}}));
    // The conditions rank the bars: colour before stamps before fonts. With ColorBarUp and
    // StampBarUp both true only "Color" matches, as "Stamp" also asks for ColorBarUp to be false.
    // For each combination of the three flags exactly one state fits, so a new bar has to be added
    // to the conditions below it as well.
    anim->addTransition("Any", "Color", {{"ColorBarUp", true}});
    anim->addTransition("Any", "Stamp", {{"StampBarUp", true}, {"ColorBarUp", false}});
    anim->addTransition("Any", "Font",
                        {{"TextBarUp", true}, {"ColorBarUp", false}, {"StampBarUp", false}});
    anim->addTransition("Any", "None",
                        {{"TextBarUp", false}, {"ColorBarUp", false}, {"StampBarUp", false}});
    // Matches the places in which the bars were built: the strip at 0, the other two lowered.
    anim->setDefaultState("Color");
    selector->addComponent<ShowSelectBar>();
    return band;
  }

  // The five tools, one of them always on; each tells the controller.
  void toolToggles(Node* row) {
    auto* group = row->addComponent<ToggleGroup>();
    group->setAllowSwitchOff(false);
    Node* lineBadge = nullptr;
    Node* fillBadge = nullptr;
    Toggle* line = toolToggle("LineButton", row, "brush", group, &lineBadge);
    Toggle* fill =
        toolToggle<FillToolToggle>("FillButton", row, "format_color_fill", group, &fillBadge);
    gapBadge(&fill->node());
    Toggle* stamp = toolToggle("StampButton", row, "mood", group);
    Toggle* eraser = toolToggle("EraserButton", row, "auto_fix_normal", group);
    Toggle* text = toolToggle("TextButton", row, "text_fields", group);
    DrawerMain* d = dm;
    line->onValueChanged.add([d](bool on) { d->BtnChangeDrawingModeToLine(on); });
    fill->onValueChanged.add([d](bool on) { d->ChangeDrawingModeToFill(on); });
    stamp->onValueChanged.add([d](bool on) { d->BtnChangeDrawingModeToStamp(on); });
    eraser->onValueChanged.add([d](bool on) { d->ChangeDrawingModeToEraser(on); });
    text->onValueChanged.add([d](bool on) { d->BtnChangeDrawingModeToText(on); });
    // Leaving the stamps or the fonts brings the colours back.
    for (Toggle* t : {line, fill, eraser})
      t->onValueChanged.add([](bool on) {
        if (!on) return;
        if (auto* s = World::current().findObjectOfType<ShowSelectBar>(true))
          s->DoShowBar("colorbar");
      });
    wm->LineButton = line->ref<Toggle>();
    wm->FillButton = fill->ref<Toggle>();
    wm->StampButton = stamp->ref<Toggle>();
    wm->EraserButton = eraser->ref<Toggle>();
    wm->TextButton = text->ref<Toggle>();
    dm->BindToolButtons(&fill->node(), stamp, text);
    dm->ShowCurColorOn(0, lineBadge);
    dm->ShowCurColorOn(1, fillBadge);
  }

  // The brush styles: opens the extend bar on the brush's styles and sizes (with the brush).
  void brushStylesButton(Node* row) {
    Node* styles = world.createNode("BrushStylesButton", row);
    rectOf(*styles).setSizeDelta({kButton, kButton - 4});
    Image* sbg = overrideOnWhite(image(styles, Color::white(), 16));
    icon(styles, "tune", 28, kAccent);
    auto* sb = styles->addComponent<Button>();
    sb->setTargetGraphic(sbg);
    DrawerMain* d = dm;
    sb->onClick.add([d] {
      ShowExtendBar* extend = ShowExtendBar::Instance();
      if (extend == nullptr) return;
      const bool open = extend->IsShown() && extend->currentMode == ExtendBarModes::line;
      if (!open && d->activeDrawingMode != DrawingModes::line)
        if (WindowManager* w = WindowManager::instance())
          w->ActivateDrawingToolButton("Line", false);
      extend->ShowExtendBarLine(!open);
    });
  }

  // The tints: switches the strip between the history and the primary colours, and shows
  // which.
  void tintsButton(Node* row) {
    Node* tints = world.createNode("TintsButton", row);
    rectOf(*tints).setSizeDelta({kButton, kButton - 4});
    Image* tbg = overrideOnWhite(image(tints, Color::white(), 16));
    Node* tlit = world.createNode("lit", tints);
    rectOf(*tlit).stretch(3, 3, 3, 3);
    Image* tl = image(tlit, kLit, 13);
    tl->setRaycastTarget(false);
    icon(tints, "gradient", 28, kAccent);
    auto* tanim = tints->addComponent<Animator>();
    Ref<Image> tlRef = tl->ref<Image>();
    tanim->addState({"History", 0.15f, Ease::Linear, [tlRef](float t) {
                       if (Image* i = tlRef.get()) i->setColor({kLit.r, kLit.g, kLit.b, 1 - t});
                     }});
    tanim->addState({"Primary", 0.15f, Ease::Linear, [tlRef](float t) {
                       if (Image* i = tlRef.get()) i->setColor({kLit.r, kLit.g, kLit.b, t});
                     }});
    tanim->addTransition("History", "Primary", {{"showPrimary", true}});
    tanim->addTransition("Primary", "History", {{"showPrimary", false}});
    tanim->setDefaultState("History");
    auto* tb = tints->addComponent<Button>();
    tb->setTargetGraphic(tbg);
    tb->onClick.add([c = colours.colorbar] {
      if (ComplexColorbar* colorbar = c.get()) colorbar->ToggleHistoryPrimaryColorbar();
    });
    if (ComplexColorbar* bar = colours.colorbar.get())
      bar->historyPrimaryColorsAnimator = tanim->ref<Animator>();
  }

  // The colour picker, with a swatch of the current colour.
  void pickerButton(Node* row) {
    Node* picker = world.createNode("ColorPickerButton", row);
    rectOf(*picker).setSizeDelta({kButton, kButton - 4});
    Image* pbg = overrideOnWhite(image(picker, Color::white(), 16));
    icon(picker, "palette", 28, kAccent);
    Node* swatch = node("colour", picker, {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {14, 14});
    image(swatch, Color::white(), 7)->setRaycastTarget(false);
    dm->ShowCurColorOn(2, swatch);
    auto* pb = picker->addComponent<Button>();
    pb->setTargetGraphic(pbg);
    pb->onClick.add([] {
      if (ColorPickerManager* m = ColorPickerManager::Instance()) m->OpenColorPicker(1);
    });
  }

  void buildToolRow(Node* band) {
    Node* row = node("SelectBar", band, {0, 1}, {1, 1}, {0.5f, 1}, {0, -3}, {0, kToolRowH - 2});
    auto* layout = row->addComponent<LayoutGroup>(LayoutKind::Horizontal);
    layout->setSpacing(3);  // nine buttons and a gap fit the design's width
    layout->setChildAlignment(4);
    toolToggles(row);
    // A gap, then the extend-bar buttons and the picker.
    Node* gap = world.createNode("gap", row);
    rectOf(*gap).setSizeDelta({6, kButton});
    brushStylesButton(row);
    tintsButton(row);
    pickerButton(row);
  }

  // ---- the extend bar ----

  Button* squareButton(const std::string& name, Node* parent, Color face, float radius) {
    Node* n = world.createNode(name, parent);
    rectOf(*n).setSizeDelta({50, 50});
    Image* bg = image(n, face, radius);
    auto* b = n->addComponent<Button>();
    b->setTargetGraphic(bg);
    return b;
  }

  // The bar, as wide as the design's screen and centred on wider ones, with the animator that
  // slides it up just above the band (whatever its height) and down behind it.
  Node* extendBarPanel(Node* above, Animator** animator) {
    const float h = 128;
    Node* bar = panel("ExtendBar", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, -h},
                      {kDesignWidth - 16, h}, 22);
    bar->setAsFirstSibling();  // slides in from behind the bottom band
    auto* anim = bar->addComponent<Animator>();
    RectTransform& rt = rectOf(*bar);
    Ref<RectTransform> rtRef = rt.ref<RectTransform>();
    Ref<RectTransform> aboveRef = rectOf(*above).ref<RectTransform>();
    auto from = std::make_shared<float>();
    auto slide = [rtRef, aboveRef, from, h](bool up) {
      return [rtRef, aboveRef, from, h, up](float t) {
        RectTransform* r = rtRef.get();
        RectTransform* a = aboveRef.get();
        if (r == nullptr || a == nullptr) return;
        if (t <= 0) *from = r->anchoredPosition().y;
        const float to = up ? a->size().y + 6 : a->size().y - h - 10;
        r->setAnchoredPosition({0, *from + (to - *from) * t});
      };
    };
    anim->addState({"Down", 0.2f, Ease::OutQuad, slide(false)});
    anim->addState({"Up", 0.25f, Ease::OutQuad, slide(true)});
    anim->addTransition("Down", "Up", {{"Up", true}});
    anim->addTransition("Up", "Down", {{"Up", false}});
    anim->setDefaultState("Down");
    *animator = anim;
    return bar;
  }

  // Brush styles and sizes.
  Node* brushStyles(Node* bar) {
    Node* styles = world.createNode("lineStyleSelector", bar);
    rectOf(*styles).stretch(10, 8, 10, 8);
    Node* brushes = node("brushes", styles, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 54});
    auto* bl = brushes->addComponent<LayoutGroup>(LayoutKind::Horizontal);
    bl->setSpacing(3);
    bl->setChildAlignment(4);
    auto* brushGroup = brushes->addComponent<ToggleGroup>();
    for (const Brush& b : kBrushes) {
      Toggle* t = toolToggle(std::string("Brush_") + b.material, brushes, b.icon, brushGroup);
      rectOf(t->node()).setSizeDelta({48, 50});
      const std::string material = b.material;
      DrawerMain* d = dm;
      t->onValueChanged.add([material, d](bool on) {
        if (!on) return;
        auto* brush = World::current().findObjectOfType<LineDrawer>(true);
        if (brush == nullptr) return;
        if (d->activeDrawingMode != DrawingModes::line)
          if (WindowManager* w = WindowManager::instance())
            w->ActivateDrawingToolButton("Line", true);
        brush->SetMaterial(material);
      });
      t->setIsOnWithoutNotify(b.material == std::string("glow"));
    }
    brushSizes(styles);
    return styles;
  }

  // The sizes, after the brush as it paints now: its texture, scaled with the size.
  void brushSizes(Node* styles) {
    Node* sizes = node("sizes", styles, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 54});
    auto* sl = sizes->addComponent<LayoutGroup>(LayoutKind::Horizontal);
    sl->setSpacing(10);
    sl->setChildAlignment(4);
    auto* sizeGroup = sizes->addComponent<ToggleGroup>();
    Node* preview = world.createNode("BrushPreview", sizes);
    rectOf(*preview).setSizeDelta({56, 50});
    image(preview, kWell, 16)->setRaycastTarget(false);
    Node* sample = node("sample", preview, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                        {kPreviewSide, kPreviewSide});
    image(sample, kInk)->setRaycastTarget(false);
    wm->GuiLineTextures[0] = sample->ref();
    for (size_t i = 0; i < std::size(kSizes); ++i) {
      const int size = kSizes[i];
      Node* n = world.createNode("Size" + std::to_string(i + 1), sizes);
      rectOf(*n).setSizeDelta({56, 50});
      Image* bg = image(n, Color::white(), 16);
      Node* lit = world.createNode("lit", n);
      rectOf(*lit).stretch(3, 3, 3, 3);
      Image* hl = image(lit, kLit, 13);
      hl->setRaycastTarget(false);
      const float dot = 8 + 28 * static_cast<float>(i) / 4;
      Node* d = node("dot", n, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {dot, dot});
      image(d, kInk, dot / 2)->setRaycastTarget(false);
      auto* t = n->addComponent<Toggle>();
      t->setTargetGraphic(bg);
      t->setGraphic(hl);
      t->setGroup(sizeGroup);
      t->setIsOnWithoutNotify(size == 100);
      wm->lineSizeButtons.push_back({size, t->ref<Toggle>()});
      t->onValueChanged.add([size](bool on) {
        if (!on) return;
        if (WindowManager* w = WindowManager::instance()) w->SetLineSizePercentage(size);
      });
    }
  }

  // Tints: two rows of seven.
  Node* tintGrid(Node* bar, Node** grid) {
    Node* tints = world.createNode("colorTintSelector", bar);
    rectOf(*tints).stretch(10, 8, 10, 8);
    *grid = world.createNode("colorTintSelectorButtonContainer", tints);
    rectOf(**grid).set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {7 * 50 + 6 * 6, 106});
    auto* gl = (*grid)->addComponent<LayoutGroup>(LayoutKind::Grid);
    gl->setCellSize({50, 50});
    gl->setSpacing(Vec2{6, 6});
    gl->setColumns(7);
    for (int k = 0; k < kTintCount; ++k) {
      Button* b = squareButton("Tint" + std::to_string(k), *grid, Color::white(), 25);
      Node* n = &b->node();
      b->onClick.add([n, c = colours.colorbar] {
        if (ComplexColorbar* colorbar = c.get()) colorbar->SelectNewColorFromTintSelector(n);
      });
    }
    tints->setActive(false);
    return tints;
  }

  void buildExtendBar(Node* above) {
    Animator* anim = nullptr;
    Node* bar = extendBarPanel(above, &anim);
    auto* extend = world.findObjectOfType<ShowExtendBar>(true);
    Node* styles = brushStyles(bar);
    Node* grid = nullptr;
    Node* tints = tintGrid(bar, &grid);
    Node* gaps = buildGapSelector(bar, extend);
    gaps->setActive(false);

    extend->lineStyleSelector = styles->ref();
    extend->colorTintSelector = tints->ref();
    extend->colorTintSelectorButtonContainer = grid->ref();
    extend->extendbarAnimator = anim->ref<Animator>();
  }

  // The fill tool's gap sizes: one toggle each, a picture of a shape with a break in its side
  // (off: the colour runs out through it; on: it stays in) over the size.
  Node* buildGapSelector(Node* bar, ShowExtendBar* extend) {
    Node* gaps = world.createNode("fillGapSelector", bar);
    rectOf(*gaps).stretch(10, 8, 10, 8);
    Node* row = node("gapSizes", gaps, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 100});
    auto* layout = row->addComponent<LayoutGroup>(LayoutKind::Horizontal);
    layout->setSpacing(12);
    layout->setChildAlignment(4);
    auto* group = row->addComponent<ToggleGroup>();
    const Color paint{0.66f, 0.60f, 0.96f, 1};
    for (const GapChoice& c : kGapChoices) {
      Node* n = world.createNode(c.name, row);
      rectOf(*n).setSizeDelta({92, 100});
      Image* bg = image(n, Color::white(), 18);
      Node* lit = world.createNode("lit", n);
      rectOf(*lit).stretch(3, 3, 3, 3);
      Image* hl = image(lit, kLit, 15);
      hl->setRaycastTarget(false);
      // The shape: 40 square, lines 5 thick, the break in the middle of its right side.
      const float side = 40, line = 5, b = c.pictureBreak;
      Node* shape = node("picture", n, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -12}, {side, side});
      // Places one rectangle, measured from the lower left corner of the shape. Later pieces lie
      // over earlier ones, so the paint goes first and the outline covers its edges.
      auto bit = [&](const char* name, Rect r, Color col) {
        Node* p = node(name, shape, {0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
        image(p, col, 1)->setRaycastTarget(false);
      };
      bit("paint", {line, line, side - 2 * line, side - 2 * line}, paint);
      // Only the choice "off" shows the colour escaping. With its break of 12 the spill starts at
      // x 35 and y 14, and being 22 long it ends 17 units outside the shape.
      if (c.size == 0) bit("spill", {side - line, (side - b) / 2, 22, b}, paint);
      bit("line", {0, 0, side, line}, kInk);
      bit("line", {0, side - line, side, line}, kInk);
      bit("line", {0, 0, line, side}, kInk);
      // The right side is drawn as two pieces with the break between them. A break of 12 gives (40
      // - 12) / 2 = 14 for each piece, so the side is open from 14 to 26; a break of 5 gives 17.5.
      // The break is a picture only and is not to scale with the gap size.
      const float part = (side - b) / 2;
      bit("line", {side - line, 0, line, part}, kInk);
      bit("line", {side - line, side - part, line, part}, kInk);
      Node* caption = node("caption", n, {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {0, 34});
      if (c.size == 0)
        makeIcon(*caption, "close", 26, kInk).setAlignment(TextAnchor::MiddleCenter);
      else
        text(caption, std::to_string(c.size), 26, kInk, {0, 0, 92, 34});
      auto* t = n->addComponent<Toggle>();
      t->setTargetGraphic(bg);
      t->setGraphic(hl);
      t->setGroup(group);
      // Lights the choice that is in force now without setting it again. If the current size isn't
      // among the offered ones, no toggle is lit at this point.
      t->setIsOnWithoutNotify(c.size == extend->FillGapSize());
      const int size = c.size;
      t->onValueChanged.add([size](bool on) {
        if (!on) return;
        if (ShowExtendBar* e = ShowExtendBar::Instance()) e->SetFillGapSize(size);
      });
      extend->fillGapToggles.push_back({c.size, t->ref<Toggle>()});
    }
    extend->fillGapSelector = gaps->ref();
    // Comes last, when all the toggles and the selector are known to the extend bar.
    extend->LoadFillGapSize();
    return gaps;
  }

  // A small pill on the fill tool with the gap size while gap closing is on.
  void gapBadge(Node* fillButton) {
    Node* pill = node("gapSize", fillButton, {1, 1}, {1, 1}, {1, 1}, {-2, -2}, {20, 18});
    image(pill, kAccent, 9)->setRaycastTarget(false);
    Label& l = text(pill, "", 13, Color::white(), {0, 0, 20, 18});
    l.setRaycastTarget(false);
    Ref<Node> pillRef = pill->ref();
    Ref<Label> labelRef = l.ref<Label>();
    // Serves both for the first display and as the listener for changes, so the two can't differ.
    // A size of 4 shows the pill with "4"; 0 hides it. It holds references and not pointers,
    // because the event may outlive the nodes.
    auto show = [pillRef, labelRef](int size) {
      if (Node* p = pillRef.get()) p->setActive(size > 0);
      if (Label* t = labelRef.get()) t->setText(std::to_string(size));
    };
    auto* extend = world.findObjectOfType<ShowExtendBar>(true);
    // Without an extend bar there is no size to follow, and the pill stays hidden.
    if (extend == nullptr) {
      show(0);
      return;
    }
    show(extend->FillGapSize());
    extend->OnFillGapSizeChanged.add(show);
  }

  // ---- the function bar ----

  void buildFunctionBar() {
    // Buttons are placed from the two ends so that the space between them takes up any extra
    // width. From the left they stand at 0, 62 and 124, which is a button of 52 plus 10 each time;
    // from the right at 0 and -62.
    Node* bar =
        node("FunctionBarColoringTools", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-16, kButton});
    DrawerMain* d = dm;
    // Named after the screen it goes to, as every button that switches screens is.
    roundButton("index", bar, {0, 0.5f}, {0, 0}, "home")->onClick.add([] {
      if (WindowManager* w = WindowManager::instance()) w->CanvasToIndex();
    });
    roundButton("UndoButton", bar, {0, 0.5f}, {kButton + 10, 0}, "undo")->onClick.add([d] {
      d->UndoLastDraw();
    });
    Button* redo = roundButton("RedoButton", bar, {0, 0.5f}, {2 * (kButton + 10), 0}, "redo");
    redo->onClick.add([d] { d->RedoLastDraw(); });
    // The shadow is a separate node found by the button's name with "Shadow" added, so renaming
    // the button means changing this text too.
    redo->node().addComponent<RedoAvailability>()->Follow(*d, bar->find("RedoButtonShadow"));
    roundButton("ShareButton", bar, {1, 0.5f}, {0, 0}, "share")->onClick.add([] {
      if (SharePopups* s = SharePopups::instance()) s->ShowSaveSharePopup(true);
    });
    // Only asks. The page is cleared by the "ClearYes" button that buildPopups makes.
    roundButton("ClearButton", bar, {1, 0.5f}, {-(kButton + 10), 0}, "delete_sweep")
        ->onClick.add([d] { d->askClear(); });
  }

  // ---- the bin and the ghost layer ----

  Node* buildBin(Node** ghostLayer) {
    Node* bin = node("PencilBin", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, -200}, {-16, 96});
    Image* face = image(bin, kDanger, 24);
    (void)face;
    bin->setTag(RemovePencil::kBinTag);
    Node* i = node("glyph", bin, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-110, 0}, {48, 48});
    icon(i, "delete", 36, Color::white());
    text(bin, tr("Drop here to remove"), 18, Color::white(), {0, 0, 1, 1});
    Node* caption = bin->find("text");
    rectOf(*caption).set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {24, 0}, {240, 48});
    bin->setActive(false);
    *ghostLayer = world.createNode("toBeRemovedUsedColoringPencilsParent", root);
    rectOf(**ghostLayer).stretch();
    return bin;
  }

  // ---- popups ----

  PopupScreen* popupPanel(const std::string& name, PopupType type, Vec2 size, Node** body) {
    return PopupPanels::panel(world, root, name, type, size, body);
  }

  Button* textButton(const std::string& name, Node* parent, Rect r, const std::string& caption,
                     Color face, Color ink) {
    return PopupPanels::textButton(world, name, parent, r, caption, face, ink);
  }

  void buildPopups() {
    Node* body = nullptr;
    // The colour picker.
    popupPanel("ColorPickerPopup", PopupType::ColorPicker, {400, 470}, &body);
    text(body, tr("Pick a color"), 24, kInk, {0, 420, 400, 40});
    Node* pk = node("PickerSquare", body, {0, 0}, {0, 0}, {0, 0}, {24, 140}, {352, 272});
    auto* picker = pk->addComponent<ColorPicker>();
    Node* oldC = node("old", body, {0, 0}, {0, 0}, {0, 0}, {24, 84}, {170, 44});
    Image* old1 = image(oldC, Color::white(), 22);
    Node* oldC2 = node("old2", oldC, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0});
    Image* old2 = image(oldC2, Color::white(), 22);
    Node* newC = node("new", body, {0, 0}, {0, 0}, {0, 0}, {206, 84}, {170, 44});
    Image* newImage = image(newC, Color::white(), 22);
    picker->setPreviewImage(newImage);
    textButton("PickerCancel", body, {24, 20, 170, 50}, tr("Cancel"), kLit, kAccent)
        ->onClick.add([] {
          if (ColorPickerManager* m = ColorPickerManager::Instance()) m->CloseColorPicker();
        });
    textButton("PickerOk", body, {206, 20, 170, 50}, tr("Use color"), kAccent, Color::white())
        ->onClick.add([] {
          if (ColorPickerManager* m = ColorPickerManager::Instance()) m->SelectNewColor();
        });
    auto* manager = world.findObjectOfType<ColorPickerManager>(true);
    manager->popupColorPickerParent = body->parent()->ref();
    manager->colorPicker = picker->ref<ColorPicker>();
    manager->oldColorPart1 = old1->ref<Image>();
    manager->oldColorPart2 = old2->ref<Image>();
    manager->newColor = newC->ref();
    manager->popups = popups;

    // Clearing the page.
    popupPanel("ClearPopup", PopupType::ClearDrawing, {380, 220}, &body);
    text(body, tr("Start this page again? Everything on it goes."), 22, kInk, {24, 100, 332, 100});
    PopupManager* p = popups;
    textButton("ClearNo", body, {24, 24, 158, 56}, tr("Keep"), kLit, kAccent)->onClick.add([p] {
      p->ShowClearPopup(false);
    });
    DrawerMain* d = dm;
    textButton("ClearYes", body, {198, 24, 158, 56}, tr("Clear"), kDanger, Color::white())
        ->onClick.add([p, d] {
          p->ShowClearPopup(false);
          // A cleared page starts over: no history, the start colour.
          d->ClearCanvas();
          if (auto* bars = MainColorBarController::Instance()) bars->ResetColorBar();
        });

    // The share choices for the drawing.
    SharePopups::buildCanvasShare(world, root);

    // The promotions lie on a canvas of their own, over whichever screen is shown, and so do
    // the share popups that the canvas and the gallery both open.
    PopupPanels::buildPromotions(world, popups);
    if (UICanvas* over = popups != nullptr ? popups->promoCanvas.get() : nullptr)
      SharePopups::buildOverScreens(world, &over->node());
  }
};

}  // namespace

// The drawing keeps its shape in any window; the room it leaves in the band is a quiet surface,
// which also hides what a zoomed drawing reaches beyond its own rectangle.
void ColoringScreen::placeMat(const CanvasBackground& bg, float scale) {
  const Screen& s = world().screen();
  const Rect v = bg.viewRect;
  const float w = static_cast<float>(s.width), top = static_cast<float>(s.height);
  const float minY = static_cast<float>(bg.viewMinY);
  const Rect pieces[4] = {{0, minY, std::max(v.x, 0.0f), top - minY},
                          {v.xMax(), minY, std::max(w - v.xMax(), 0.0f), top - minY},
                          {v.x, minY, v.width, std::max(v.y - minY, 0.0f)},
                          {v.x, v.yMax(), v.width, std::max(top - v.yMax(), 0.0f)}};
  for (size_t i = 0; i < mat.size(); ++i) {
    RectTransform* r = mat[i].get();
    if (r == nullptr) continue;
    const Rect& p = pieces[i];
    const bool shown = p.width >= 0.5f && p.height >= 0.5f;
    if (r->node().activeSelf() != shown) r->node().setActive(shown);
    if (!shown) continue;
    r->set({0, 0}, {0, 0}, {0, 0}, {p.x / scale, p.y / scale}, {p.width / scale, p.height / scale});
  }
}

float ColoringScreen::scaleFor(int width, int height) {
  // A window without area, as when it is minimised, gets 1. Zero would collapse the canvas and
  // make update() divide by zero.
  if (width <= 0 || height <= 0) return 1;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Portrait: the design fills the width; landscape: the height sets the size.
  return std::min(w / kDesignWidth, h / kDesignHeight);
}

void ColoringScreen::update() {
  const Screen& s = world().screen();
  const float scale = scaleFor(s.width, s.height);
  if (s.width != width_ || s.height != height_) {
    width_ = s.width;
    height_ = s.height;
    if (UICanvas* c = canvas.get()) c->setScaleFactor(scale);
  }
  // The band covers the screen below the canvas, however tall that is.
  CanvasBackground* bg = canvasBackground.get();
  RectTransform* b = band.get();
  if (bg != nullptr && b != nullptr && bg->viewMinY > 0)
    b->setSizeWithCurrentAnchors(1, static_cast<float>(bg->viewMinY) / scale);
  if (bg != nullptr) placeMat(*bg, scale);
  // The brush preview follows the brush's texture (its style may change by key or toggle).
  if (LineDrawer* l = brush.get(); l != nullptr && l->currentLineTexture.get() != previewShows_) {
    previewShows_ = l->currentLineTexture.get();
    if (WindowManager* w = WindowManager::instance()) w->SetLineTextures(l->currentLineTexture);
  }
}

ColoringScreen* ColoringScreen::build(World& world, const CanvasObjectLinks& objects,
                                      ColourBarLinks colours) {
  Node* root = world.createNode("ColoringGUICanvas");
  auto* canvas = root->addComponent<UICanvas>();
  canvas->setScaleFactor(scaleFor(world.screen().width, world.screen().height));
  auto* screen = root->addComponent<ColoringScreen>();
  screen->canvas = canvas->ref<UICanvas>();
  // First, so everything else of the screen lies over it. Touches go through to the canvas:
  // a stroke may start beside the paper as it may at a phone's edge.
  Node* matNode = world.createNode("CanvasMat", root);
  rectOf(*matNode).stretch(0, 0, 0, 0);
  const char* matNames[4] = {"CanvasMatLeft", "CanvasMatRight", "CanvasMatBelow", "CanvasMatAbove"};
  for (size_t i = 0; i < screen->mat.size(); ++i) {
    Node* piece = world.createNode(matNames[i], matNode);
    auto* img = piece->addComponent<Image>();
    img->setColor(kCanvasMatColor);
    img->setRaycastTarget(false);
    screen->mat[i] = rectOf(*piece).ref<RectTransform>();
    piece->setActive(false);
  }
  screen->canvasBackground = objects.parts.canvas;
  auto* bar = world.createNode("ComplexColorbar")->addComponent<ComplexColorbar>();
  colours.colorbar = bar->ref<ComplexColorbar>();
  bar->links = colours;
  world.createNode("ColorPickerManager")->addComponent<ColorPickerManager>()->links = colours;
  Builder b{world,
            root,
            objects.parts.drawer.get(),
            WindowManager::instance(),
            PopupManager::instance(),
            objects,
            colours};
  Node* ghostLayer = nullptr;
  Node* bin = b.buildBin(&ghostLayer);
  Node* band = b.buildBand(bar, ghostLayer, bin);
  b.buildToolRow(band);
  b.buildFunctionBar();
  b.buildExtendBar(band);
  // On top: the ghost of a dragged pencil, the bin, then the popups.
  bin->setAsLastSibling();
  ghostLayer->setAsLastSibling();
  b.buildPopups();
  screen->band = rectOf(*band).ref<RectTransform>();
  if (auto* brush = world.findObjectOfType<LineDrawer>(true))
    screen->brush = brush->ref<LineDrawer>();
  return screen;
}

}  // namespace cb
