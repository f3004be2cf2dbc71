#include "shell/widget_gallery.h"

#include <string>

#include "platform/core/world.h"
#include "platform/render/render.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/color_picker.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_canvas.h"

namespace cb {
namespace {

const Color kInk{0.22f, 0.22f, 0.32f, 1};
const Color kPurple{0.48f, 0.40f, 0.86f, 1};
const Color kLilac{0.89f, 0.86f, 1.0f, 1};
const Color kGreen{0.33f, 0.75f, 0.52f, 1};
const Color kBlue{0.27f, 0.60f, 0.93f, 1};
const Color kCoral{0.98f, 0.47f, 0.45f, 1};

struct GalleryBuilder {
  World& world;
  Node* root;
  UICanvas* canvas;

  // A node at a rectangle of the parent, pivot and anchors bottom-left.
  Node* place(const char* name, Rect r, Node* parent) {
    Node* n = world.createNode(name, parent);
    rectOf(*n).set({0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
    return n;
  }
  // A rounded card with a soft shadow below it.
  Node* card(const char* name, Rect r, Node* parent, Color color, float radius = 36) {
    Node* shadow = place("shadow", {r.x, r.y - 6, r.width, r.height}, parent);
    auto* s = shadow->addComponent<Image>();
    s->setRounded(radius);
    s->setColor({0.2f, 0.15f, 0.35f, 0.10f});
    s->setRaycastTarget(false);
    Node* n = place(name, r, parent);
    auto* img = n->addComponent<Image>();
    img->setRounded(radius);
    img->setColor(color);
    return n;
  }
  Label& text(Node* parent, const char* name, Rect r, const std::string& t, int size,
              Color color = kInk, const char* font = "Quicksand",
              TextAnchor a = TextAnchor::MiddleLeft) {
    Node* n = place(name, r, parent);
    auto* l = n->addComponent<Label>();
    l->setFont(font);
    l->setFontSize(size);
    l->setColor(color);
    l->setAlignment(a);
    l->setText(t);
    return *l;
  }
  Node* icon(Node* parent, const char* name, Rect r, const char* glyph, int size, Color color) {
    Node* n = place(name, r, parent);
    makeIcon(*n, glyph, size, color).setAlignment(TextAnchor::MiddleCenter);
    return n;
  }
  Button* button(Node* parent, const char* name, Rect r, Color color, const char* glyph,
                 const char* caption) {
    Node* n = card(name, r, parent, color, r.height / 2);
    auto* b = n->addComponent<Button>();
    icon(n, "icon", {28, 0, 80, r.height}, glyph, 60, Color::white());
    text(n, "caption", {100, 0, r.width - 120, r.height}, caption, 46, Color::white(), "Comic Neue",
         TextAnchor::MiddleCenter)
        .setFontStyle(font_style::Bold);
    return b;
  }
  Toggle* toggle(Node* parent, const char* name, Rect r, const char* glyph, ToggleGroup* group) {
    Node* n = card(name, r, parent, Color::white(), r.height / 2);
    Node* on = place("on", {8, 8, r.width - 16, r.height - 16}, n);
    auto* hl = on->addComponent<Image>();
    hl->setRounded((r.height - 16) / 2);
    hl->setColor(kLilac);
    icon(n, "icon", {0, 0, r.width, r.height}, glyph, 64, kPurple);
    auto* t = n->addComponent<Toggle>();
    t->setGraphic(hl);
    if (group != nullptr) t->setGroup(group);
    return t;
  }
  void build() {
    addAppBar();
    addButtons();
    addToggles();
    addSlider();
    addSwatchStrip();
    addPicker();
    addFontSamples();
    addPageGrid();
    addToast();
    addKeyboard();
  }
  // App bar.
  void addAppBar() {
    Node* bar = card("AppBar", {40, 1560, 1000, 150}, root, kPurple, 48);
    icon(bar, "home", {20, 15, 120, 120}, "home", 72, Color::white());
    text(bar, "title", {140, 0, 520, 150}, "My Colouring Book", 54, Color::white(), "Comic Neue")
        .setFontStyle(font_style::Bold);
    icon(bar, "undo", {640, 15, 110, 120}, "undo", 68, Color::white());
    icon(bar, "redo", {750, 15, 110, 120}, "redo", 68, Color::white());
    icon(bar, "share", {860, 15, 120, 120}, "share", 64, Color::white());
  }
  // Buttons: normal, pressed look, not interactable.
  void addButtons() {
    button(root, "ColourButton", {40, 1400, 310, 124}, kGreen, "palette", "Colour");
    Button* save = button(root, "SaveButton", {385, 1400, 310, 124}, kBlue, "save", "Save");
    PointerEvent e;
    save->onPointerDown(e);
    button(root, "DeleteButton", {730, 1400, 310, 124}, kCoral, "delete", "Delete")
        ->setInteractable(false);
  }
  // Tool toggles in a group, style toggles on their own.
  void addToggles() {
    Node* tools = place("Tools", {40, 1230, 1000, 130}, root);
    auto* group = tools->addComponent<ToggleGroup>();
    const char* toolIcons[] = {"brush", "format_color_fill", "text_fields", "mood"};
    for (int i = 0; i < 4; ++i)
      toggle(tools, toolIcons[i], {i * 150.0f, 0, 130, 130}, toolIcons[i], group)->setIsOn(i == 0);
    const char* styles[] = {"format_bold", "format_italic", "format_underlined"};
    for (int i = 0; i < 3; ++i)
      toggle(tools, styles[i], {620 + i * 130.0f, 10, 110, 110}, styles[i], nullptr)
          ->setIsOn(i == 0);
  }
  // Slider with its caption and value.
  void addSlider() {
    Node* sliderCard = card("SliderCard", {40, 1080, 1000, 120}, root, Color::white());
    text(sliderCard, "caption", {36, 0, 260, 120}, "Brush size", 40, kInk, "Quicksand")
        .setFontStyle(font_style::Bold);
    Node* sl = place("Slider", {300, 30, 560, 60}, sliderCard);
    Node* track = place("track", {0, 20, 560, 20}, sl);
    track->addComponent<Image>()->setRounded(10);
    track->getComponent<Image>()->setColor(kLilac);
    Node* fill = world.createNode("fill", track);
    rectOf(*fill).stretch();
    fill->addComponent<Image>()->setRounded(10);
    fill->getComponent<Image>()->setColor(kPurple);
    Node* handle = world.createNode("handle", track);
    rectOf(*handle).set({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60});
    auto* hi = handle->addComponent<Image>();
    hi->setSprite(circleSprite());
    hi->setColor(Color::white());
    Node* dot = world.createNode("dot", handle);
    rectOf(*dot).set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {36, 36});
    dot->addComponent<Image>()->setSprite(circleSprite());
    dot->getComponent<Image>()->setColor(kPurple);
    auto* slider = sl->addComponent<Slider>();
    slider->setRange(1, 40);
    slider->setWholeNumbers(true);
    slider->setFillRect(&rectOf(*fill));
    slider->setHandleRect(&rectOf(*handle));
    Label& value = text(sliderCard, "value", {870, 0, 100, 120}, "", 44, kPurple, "Comic Neue",
                        TextAnchor::MiddleCenter);
    slider->onValueChanged.add(
        [&value](float v) { value.setText(std::to_string(static_cast<int>(v))); });
    slider->setValue(14);
  }
  // A scroll view of colour swatches, scrolled a little.
  void addSwatchStrip() {
    Node* strip = card("ColourStrip", {40, 930, 1000, 130}, root, Color::white());
    Node* viewport = place("viewport", {20, 0, 960, 130}, strip);
    viewport->addComponent<RectMask>();
    Node* content = place("content", {0, 0, 100, 130}, viewport);
    auto* row = content->addComponent<LayoutGroup>(LayoutKind::Horizontal);
    row->setSpacing(18);
    row->setPadding({10, 10, 15, 15});
    row->setFitContent(true);
    for (int i = 0; i < 16; ++i) {
      Node* sw = world.createNode("swatch", content);
      rectOf(*sw).setSizeDelta({100, 100});
      auto* img = sw->addComponent<Image>();
      img->setSprite(circleSprite());
      img->setColor(hsvToRgb({static_cast<float>(i) / 16.0f, 0.65f, 0.95f}));
    }
    auto* scroll = strip->addComponent<ScrollView>();
    scroll->setViewport(&rectOf(*viewport));
    scroll->setContent(&rectOf(*content));
    scroll->setVertical(false);
    canvas->refreshLayout();
    scroll->setHorizontalNormalizedPosition(0.3f);
  }
  // The colour picker with the old and the new colour.
  void addPicker() {
    Node* pickerCard = card("PickerCard", {40, 360, 600, 550}, root, Color::white());
    Node* pk = place("ColorPicker", {30, 110, 540, 410}, pickerCard);
    auto* picker = pk->addComponent<ColorPicker>();
    Node* oldC = card("old", {30, 24, 255, 66}, pickerCard, kGreen, 33);
    (void)oldC;
    Node* newC = card("new", {315, 24, 255, 66}, pickerCard, kBlue, 33);
    picker->setPreviewImage(newC->getComponent<Image>());
    picker->setColor({0.95f, 0.45f, 0.62f});
    newC->getComponent<Image>()->setColor(picker->color());
  }
  // Fonts, looks and styles; the Material icon font.
  void addFontSamples() {
    Node* fonts = card("FontsCard", {670, 360, 370, 550}, root, Color::white());
    Node* list = place("list", {0, 0, 370, 550}, fonts);
    rectOf(*list).set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* col = list->addComponent<LayoutGroup>(LayoutKind::Vertical);
    col->setPadding({28, 20, 24, 20});
    col->setSpacing(6);
    struct Sample {
      const char* font;
      const char* text;
      int style;
      bool outline;
    };
    const Sample samples[] = {
        {"Comic Neue", "Comic Neue", font_style::Bold, false},
        {"Quicksand", "Quicksand", font_style::Normal, false},
        {"Lobster Two", "Lobster Two", font_style::Normal, true},
        {"DejaVu Sans", "<i>DejaVu</i> <color=#e0607e>Sans</color>", font_style::Underline, false},
        {"WenQuanYi Zen Hei", "文泉驿 中文", font_style::Normal, false}};
    for (const Sample& s : samples) {
      Node* n = world.createNode(s.font, list);
      rectOf(*n).setSizeDelta({320, 82});
      auto* l = n->addComponent<Label>();
      l->setFont(s.font);
      l->setText(s.text);
      l->setAutoSize(true);
      l->setAutoSizeRange(16, 46);
      l->setFontStyle(s.style);
      l->setAlignment(TextAnchor::MiddleLeft);
      l->setColor(s.outline ? Color::white() : kInk);
      if (s.outline) {
        l->setLook(FontLook::Outline);
        l->setOutlineColor(kPurple);
        l->setOutlineWidth(3);
      }
    }
    Node* icons = world.createNode("icons", list);
    rectOf(*icons).setSizeDelta({320, 80});
    auto* iconRow = icons->addComponent<LayoutGroup>(LayoutKind::Horizontal);
    iconRow->setSpacing(4);
    for (const char* g : {"star", "favorite", "pets", "local_florist"}) {
      Node* n = world.createNode(g, icons);
      rectOf(*n).setSizeDelta({76, 80});
      makeIcon(*n, g, 60, kCoral);
    }
  }
  // A grid of page thumbnails.
  void addPageGrid() {
    Node* grid = place("Pages", {40, 140, 1000, 190}, root);
    auto* gl = grid->addComponent<LayoutGroup>(LayoutKind::Grid);
    gl->setCellSize({150, 170});
    gl->setSpacing(Vec2{20, 20});
    const char* pages[] = {"pets", "local_florist", "favorite", "star", "face", "cloud"};
    for (const char* p : pages) {
      Node* cell = world.createNode(p, grid);
      rectOf(*cell);
      Node* c = card("thumb", {0, 0, 150, 170}, cell, Color::white(), 30);
      icon(c, "icon", {0, 10, 150, 160}, p, 96, kBlue);
    }
  }
  // A toast that an animator slides in.
  void addToast() {
    Node* toast = card("Toast", {290, -140, 500, 100}, root, kInk, 50);
    text(toast, "msg", {0, 0, 500, 100}, "Saved to gallery!", 40, Color::white(), "Comic Neue",
         TextAnchor::MiddleCenter)
        .setFontStyle(font_style::Bold);
    auto* anim = toast->addComponent<Animator>();
    RectTransform* trt = &rectOf(*toast);
    anim->addState({"Hidden", 0, Ease::Linear, [trt](float) {
                      trt->setAnchoredPosition({290, -140});
                    }});
    anim->addState({"Shown", 0.3f, Ease::OutBack, [trt](float t) {
                      trt->setAnchoredPosition({290, -140 + 170 * t});
                    }});
    anim->addTransition("Hidden", "Shown", {{"Show"}});
    anim->setTrigger("Show");
  }
  // The keyboard's field, open with some text.
  void addKeyboard() { OnScreenKeyboard::open(world, "Hello, colours!"); }
};

}  // namespace

void buildWidgetGallery(World& world) {
  Node* cam = world.createNode("Main Camera");
  // Puts the origin at the screen's lower left corner with one unit per pixel: a screen of 1080 by
  // 1920 gets its camera at (540, 960) and a half height of 960, so the view spans y 0 to 1920.
  cam->setLocalPosition({static_cast<float>(world.screen().width / 2),
                         static_cast<float>(world.screen().height) / 2, -10});
  auto* camera = cam->addComponent<Camera>();
  camera->setOrthographicSize(static_cast<float>(world.screen().height) / 2);
  camera->setBackgroundColor({0.98f, 0.96f, 0.93f, 1});
  Node* root = world.createNode("Canvas");
  auto* canvas = root->addComponent<UICanvas>();
  world.createNode("EventSystem")->addComponent<EventSystem>();
  // Comes last, as the builder hangs its nodes under `root` and refreshes `canvas` while it works.
  GalleryBuilder{world, root, canvas}.build();
}

}  // namespace cb
