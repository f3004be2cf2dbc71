#include "shell/creator_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "mandala/mandala_creator.h"
#include "mandala/rotate.h"
#include "mandala/rotation_center.h"
#include "page/coloring.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render.h"
#include "platform/text/translate.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_canvas.h"
#include "shell/coloring_screen.h"
#include "shell/popup_manager.h"
#include "shell/popup_panels.h"
#include "shell/popup_screen.h"
#include "shell/redo_availability.h"
#include "shell/ui_parts.h"
#include "shell/window_manager.h"
#include "storage/save_load.h"

namespace cb {
namespace {

using ui_parts::kAccent;
using ui_parts::kInk;
using ui_parts::kLit;
const Color kShadow{0.2f, 0.15f, 0.35f, 0.12f};
// Grey of the OK button's inactive look and of the slider's unfilled track.
const Color kOff{0.80f, 0.79f, 0.86f, 1};

// The colouring screen's measures, so the two screens line up.
constexpr float kButton = 52, kToolRowH = 52, kSliderRowH = 72;

// Ties a toggle's node name and icon to the creator function that receives its on/off state.
struct Tool {
  const char* name;
  const char* glyph;
  void (MandalaCreator::*select)(bool);
};
constexpr Tool kTools[] = {
    {"FreehandButton", "gesture", &MandalaCreator::setDrawerToFreehand},
    {"StraightButton", "timeline", &MandalaCreator::setDrawerToStraight},
    {"EllipseButton", "radio_button_unchecked", &MandalaCreator::setDrawerToEllipse},
    {"SquareButton", "crop_square", &MandalaCreator::setDrawerToSquare},
    {"TriangleButton", "change_history", &MandalaCreator::setDrawerToTriangle},
    {"SymmetryButton", "flip", &MandalaCreator::setDrawerToSymmetry},
};

struct Builder {
  World& world;
  Node* root;
  MandalaCreator* creator;
  CreatorScreen* screen;

  Node* node(const std::string& name, Node* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos,
             Vec2 size) {
    return ui_parts::node(world, name, parent, aMin, aMax, pivot, pos, size);
  }
  Image* image(Node* n, Color c, float radius = 0) { return ui_parts::image(n, c, radius); }

  Button* roundButton(const std::string& name, Node* parent, Vec2 anchor, Vec2 pos,
                      const char* glyph, Color face = Color::white(), Color ink = kAccent) {
    return ui_parts::roundButton(world, name, parent, anchor, pos, kButton, glyph, face, ink,
                                 kShadow);
  }

  void buildFunctionBar() {
    // Anchored to both top corners: the width of -16 is relative to the root's, leaving 8 units
    // free at either side.
    Node* bar =
        node("FunctionBarCreatorTools", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-16, kButton});
    MandalaCreator* c = creator;
    roundButton("CreatorHome", bar, {0, 0.5f}, {0, 0}, "home")->onClick.add([c] {
      c->handleHomeButtonWhenCreating();
    });
    roundButton("CreatorUndo", bar, {0, 0.5f}, {kButton + 10, 0}, "undo")->onClick.add([] {
      if (DrawerMain* d = DrawerMain::Instance()) d->UndoLastDraw();
    });
    // Buttons stand kButton + 10 = 62 units apart, so home, undo and redo start at 0, 62 and 124.
    Button* redo = roundButton("CreatorRedo", bar, {0, 0.5f}, {2 * (kButton + 10), 0}, "redo");
    redo->onClick.add([] {
      if (DrawerMain* d = DrawerMain::Instance()) d->RedoLastDraw();
    });
    // Follow takes the drawer by reference, so the component is added just when a DrawerMain
    // exists at build time. The click handler above looks the drawer up anew at each press.
    if (DrawerMain* d = DrawerMain::Instance())
      redo->node().addComponent<RedoAvailability>()->Follow(*d, bar->find("CreatorRedoShadow"));
    roundButton("CreatorClear", bar, {1, 0.5f}, {-(kButton + 10), 0}, "delete_sweep")
        ->onClick.add([] {
          if (DrawerMain* d = DrawerMain::Instance()) d->askClear();
        });
    // OK makes a colouring page of the drawing; grey until something is drawn.
    Button* ok = roundButton("CreatorOk", bar, {1, 0.5f}, {0, 0}, "check", Color::clear());
    // The button's own face is clear; two stretched children carry its looks. They are no raycast
    // targets, so taps still reach the button beneath them.
    Node* okNode = &ok->node();
    Node* active = world.createNode("activeOkButton", okNode);
    rectOf(*active).stretch();
    image(active, kAccent, kButton / 2)->setRaycastTarget(false);
    ui_parts::icon(world, active, "check", 32, Color::white());
    Node* inactive = world.createNode("inactiveOkButton", okNode);
    rectOf(*inactive).stretch();
    image(inactive, kOff, kButton / 2)->setRaycastTarget(false);
    ui_parts::icon(world, inactive, "check", 32, Color::white());
    // The looks stand above the button's own icon.
    okNode->find("icon")->setActive(false);
    ok->onClick.add([c] { c->ShowMakeColoringPage(); });
    // The creator switches between the looks through these two references, so they must be set
    // before build() calls SetOkButtonStatus.
    creator->activeOkButton = active->ref();
    creator->inactiveOkButton = inactive->ref();
    // Between the two pairs of buttons, a flower that spins while one designs.
    Node* flower = node("CreatorFlower", bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                        {kButton, kButton});
    image(flower, Color::white(), kButton / 2)->setRaycastTarget(false);
    Node* spinner = world.createNode("spinner", flower);
    rectOf(*spinner).stretch();
    ui_parts::icon(world, spinner, "local_florist", 36, kAccent);
    // The rotation sits on a child node, so the icon turns while the disc behind it stays still.
    spinner->addComponent<Rotate>();
  }

  Toggle* toolToggle(const std::string& name, Node* row, const char* glyph, ToggleGroup* group) {
    Node* n = world.createNode(name, row);
    // 58 × 48 units. Six of these with five gaps of 6 take 6 × 58 + 30 = 378, which fits the
    // 450-unit design width.
    rectOf(*n).setSizeDelta({kButton + 6, kButton - 4});
    Image* bg = image(n, Color::white(), 16);
    Node* lit = world.createNode("lit", n);
    // The highlight is inset by 3, and its radius is 16 - 3 = 13, so its corners run parallel to
    // the background's. The icon is added later and stands above it.
    rectOf(*lit).stretch(3, 3, 3, 3);
    Image* hl = image(lit, kLit, 13);
    hl->setRaycastTarget(false);
    ui_parts::icon(world, n, glyph, 30, kAccent);
    auto* t = n->addComponent<Toggle>();
    t->setTargetGraphic(bg);
    t->setGraphic(hl);
    t->setGroup(group);
    return t;
  }

  // The starting height is 72 + 52 + 4 = 128 units; update() replaces it once the canvas leaves
  // space below. The tool row hangs from the top edge and the slider row stands on the bottom
  // edge, so extra height opens between them.
  Node* buildBand() {
    Node* band = node("SelectBarCreatorTools", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0},
                      {0, kSliderRowH + kToolRowH + 4});
    Node* bg = world.createNode("background", band);
    rectOf(*bg).stretch();
    image(bg, {0.89f, 0.89f, 0.94f, 1});
    Node* edge = node("edge", band, {0, 1}, {1, 1}, {0.5f, 0}, {0, 0}, {0, 2});
    image(edge, {0.85f, 0.84f, 0.92f, 1})->setRaycastTarget(false);

    // The six tools; the mirrored pencil draws at start.
    Node* row =
        node("CreatorToolRow", band, {0, 1}, {1, 1}, {0.5f, 1}, {0, -3}, {0, kToolRowH - 2});
    auto* layout = row->addComponent<LayoutGroup>(LayoutKind::Horizontal);
    layout->setSpacing(6);
    layout->setChildAlignment(4);
    auto* group = row->addComponent<ToggleGroup>();
    // Keeps one tool chosen: tapping the active toggle does not switch it off.
    group->setAllowSwitchOff(false);
    MandalaCreator* c = creator;
    for (const Tool& tool : kTools) {
      Toggle* t = toolToggle(tool.name, row, tool.glyph, group);
      // Set without notifying, so no select function runs during the build. The toggle lit here
      // must therefore match the drawer the creator starts with.
      t->setIsOnWithoutNotify(tool.select == &MandalaCreator::setDrawerToSymmetry);
      auto select = tool.select;
      // Runs for switching off as well as on: a change of tool passes false to the old tool's
      // function and true to the new one's.
      t->onValueChanged.add([c, select](bool on) { (c->*select)(on); });
    }

    // The segment count: the slider between its two steps, the count beside it.
    // As wide as the design's screen, centred on wider ones, as the tool row is.
    Node* sliderRow = node("SegmentsRow", band, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 4},
                           {ColoringScreen::kDesignWidth - 16, kSliderRowH - 8});
    CreatorScreen* s = screen;
    roundButton("Segments-", sliderRow, {0, 0.5f}, {0, 0}, "remove")->onClick.add([s] {
      s->StepSegments(-1);
    });
    // Moved 56 units in from the right end, which leaves room for the 50-unit count and a gap of
    // 6.
    roundButton("Segments+", sliderRow, {1, 0.5f}, {-56, 0}, "add")->onClick.add([s] {
      s->StepSegments(1);
    });
    Node* value =
        node("SegmentsValue", sliderRow, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {50, kButton});
    // The text is a placeholder. shownSegments_ starts at -1, so the first update() with a creator
    // writes the real count.
    Label& count = ui_parts::caption(world, value, "16", "Comic Neue", 26, kInk);

    // The width works out to -128 against the row's 434, giving 306 units. The shift of -28 is
    // half the 56 kept for the count, which centres the slider in the remaining 378.
    Node* sl = node("SegmentsSlider", sliderRow, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-28, 0},
                    {-(kButton + 10) * 2 - 56 + 52, 44});
    image(sl, {0, 0, 0, 0});  // takes the taps beside the track
    // The track, the fill area and the handle area share the same -24, 12 units at either end, so
    // the fill and the handle travel along the visible track. Change the three together.
    Node* track = node("track", sl, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-24, 10});
    image(track, kOff, 5)->setRaycastTarget(false);
    Node* fillArea = node("fillArea", sl, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-24, 10});
    Node* fill = world.createNode("fill", fillArea);
    rectOf(*fill).stretch();
    image(fill, kAccent, 5)->setRaycastTarget(false);
    Node* handleArea = node("handleArea", sl, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, 0});
    Node* handle = node("handle", handleArea, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {34, 34});
    image(handle, Color::white(), 17)->setRaycastTarget(false);
    Node* dot = node("dot", handle, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {16, 16});
    image(dot, kAccent, 8)->setRaycastTarget(false);
    auto* slider = sl->addComponent<Slider>();
    // The range is set before the value, so the creator's count is measured against 1 to 32 and
    // not against the slider's default limits.
    slider->setRange(1, CreatorScreen::kMaxSegments);
    slider->setWholeNumbers(true);
    slider->setFillRect(&rectOf(*fill));
    slider->setHandleRect(&rectOf(*handle));
    // Silent, and before the handlers are added: the count comes from the creator and need not be
    // sent back.
    slider->setValueWithoutNotify(static_cast<float>(creator->NumberOfSegments()));
    slider->onValueChanged.add([c](float v) { c->SetNumberOfSegmentsFromSlider(v); });
    // The released value is ignored here, because the change handler has already passed the count
    // on; this call just marks the end of the drag. StepSegments makes the same two calls in the
    // same order.
    slider->onDragEnded.add([c](float) { c->SetNumberOfSegmentsFromSliderEndDrag(); });

    screen->segmentSlider = slider->ref<Slider>();
    screen->segmentValue = count.ref<Label>();
    return band;
  }

  // The spokes about the canvas centre; the creator makes one copy of the template per segment.
  void buildHelperLines() {
    // A point without size, anchored at the root's bottom left corner, so its anchored position is
    // simply a screen position in layout units. update() moves it to the centre of rotation.
    Node* overlay =
        node("MandalaCreationHelperLines", root, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The root already holds the colouring screen's nodes, so being built before the creator's own
    // bars would not be enough.
    overlay->setAsFirstSibling();  // under the bars
    // The pivot is at the middle of the lower end, so a turned copy swings about the centre like a
    // spoke. The 2 × 10 size is provisional; update() sets the real one.
    Node* master =
        node("helperLineMaster", overlay, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {2, 10});
    image(master, creator->passiveHelperLineColor)->setRaycastTarget(false);
    // The template itself stays hidden; it is there to be copied.
    master->setActive(false);
    creator->helperLinesParent = overlay->ref();
    creator->helperLineMaster = master->ref();
    screen->helperLines = rectOf(*overlay).ref<RectTransform>();
    screen->helperLineMaster = rectOf(*master).ref<RectTransform>();
  }

  void buildPopups() {
    Node* body = nullptr;
    MandalaCreator* c = creator;
    PopupPanels::panel(world, root, "SaveMandalaPopup", PopupType::SaveMandalaGoingHome, {380, 220},
                       &body);
    PopupPanels::text(world, body, tr("Keep this mandala? It joins your coloring pages."), 22, kInk,
                      {24, 100, 332, 100});
    PopupPanels::textButton(world, "SaveMandalaNo", body, {24, 24, 158, 56}, tr("No"), kLit,
                            kAccent)
        ->onClick.add([c] { c->handleNoButtonOnSavePopup(); });
    PopupPanels::textButton(world, "SaveMandalaYes", body, {198, 24, 158, 56}, tr("Keep it"),
                            kAccent, Color::white())
        ->onClick.add([c] { c->handleYesButtonOnSavePopup(); });

    PopupPanels::panel(world, root, "MakePagePopup", PopupType::MakeColoringpageOfMandala,
                       {380, 220}, &body);
    PopupPanels::text(world, body, tr("Color this mandala now?"), 22, kInk, {24, 100, 332, 100});
    PopupPanels::textButton(world, "MakePageNo", body, {24, 24, 158, 56}, tr("Not yet"), kLit,
                            kAccent)
        ->onClick.add([] {
          if (PopupManager* p = PopupManager::instance())
            p->ClosePopup(PopupType::MakeColoringpageOfMandala);
        });
    PopupPanels::textButton(world, "MakePageYes", body, {198, 24, 158, 56}, tr("Color it"), kAccent,
                            Color::white())
        ->onClick.add([c] {
          if (PopupManager* p = PopupManager::instance())
            p->ClosePopup(PopupType::MakeColoringpageOfMandala);
          c->CreateColoringPage();
        });
  }
};

}  // namespace

// guiRoot and creator must not be null, as both are used unchecked. The builders come before the
// hand-over at the end, which needs the nodes and references they make.
CreatorScreen* CreatorScreen::build(World& world, Node* guiRoot, MandalaCreator* creator) {
  auto* screen = guiRoot->addComponent<CreatorScreen>();
  screen->creator = creator->ref<MandalaCreator>();
  Builder b{world, guiRoot, creator, screen};
  b.buildHelperLines();
  b.buildFunctionBar();
  Node* band = b.buildBand();
  b.buildPopups();
  screen->band = rectOf(*band).ref<RectTransform>();
  // From here on the creator reaches popups, pages and saving through this object.
  creator->screens = screen;
  // Chooses the OK look from the creator's present state; until now both looks were active, one
  // above the other.
  creator->SetOkButtonStatus(creator->isMandalaAvailableForColoring);
  if (WindowManager* wm = WindowManager::instance()) {
    // The names must match those given in the Builder, since the results of find are used without
    // a check.
    wm->FunctionBarCreatorTools = b.root->find("FunctionBarCreatorTools")->ref();
    wm->SelectBarCreatorTools = band->ref();
    wm->MandalaCreationHelperLines = b.root->find("MandalaCreationHelperLines")->ref();
    // Comes after the three nodes are handed over, so that it can show or hide them to suit the
    // current screen.
    wm->SetGuiForMandalaCreation(wm->ActiveScreen == WindowManager::ScreenType::MandalCreator);
  }
  return screen;
}

void CreatorScreen::StepSegments(int delta) {
  MandalaCreator* c = creator.get();
  if (c == nullptr) return;
  // Stops at the ends: at 32 a step of 1 gives 32 again, and the calls below still run with that
  // count.
  const int n = std::clamp(c->NumberOfSegments() + delta, 1, kMaxSegments);
  // Moved silently, as a notification would send the count to the creator a second time.
  if (Slider* s = segmentSlider.get()) s->setValueWithoutNotify(static_cast<float>(n));
  c->SetNumberOfSegmentsFromSlider(static_cast<float>(n));
  c->SetNumberOfSegmentsFromSliderEndDrag();
}

// The creator has a screen type of its own, so this is false while designing, and also when there
// is no WindowManager.
bool CreatorScreen::IsColoringScreenActive() const {
  WindowManager* wm = WindowManager::instance();
  return wm != nullptr && wm->ActiveScreen == WindowManager::ScreenType::canvas;
}

void CreatorScreen::SwitchToIndex() {
  if (WindowManager* wm = WindowManager::instance())
    wm->SwitchToPage(WindowManager::ScreenType::index);
}

// Returns without an answer; the choice arrives later through the popup's button handlers.
void CreatorScreen::AskSaveGoingHome() {
  log("CreatorScreen: asks SaveMandalaGoingHome");
  if (PopupManager* p = PopupManager::instance()) p->OpenPopup(PopupType::SaveMandalaGoingHome);
}

void CreatorScreen::AskMakeColoringPage() {
  log("CreatorScreen: asks MakeColoringpageOfMandala");
  if (PopupManager* p = PopupManager::instance())
    p->OpenPopup(PopupType::MakeColoringpageOfMandala);
}

void CreatorScreen::CloseAllPopups() {
  if (PopupManager* p = PopupManager::instance()) p->CloseAllPopups();
}

// False covers both a missing store and a failed save; the caller cannot tell them apart.
bool CreatorScreen::SaveCreatedMandala() {
  SaveLoad* store = SaveLoad::Instance();
  return store != nullptr && store->SaveCreatedMandala();
}

void CreatorScreen::ShowColoringPageFromCreator() {
  if (Coloring* c = Coloring::Instance()) c->ShowColoringPageFromCreator();
}

void CreatorScreen::update() {
  const Screen& s = world().screen();
  const float scale = ColoringScreen::scaleFor(s.width, s.height);
  CanvasBackground* bg = CanvasBackground::Instance();
  const int minY = bg != nullptr ? bg->viewMinY : 0;
  const int h = bg != nullptr && bg->viewHeight > 0 ? bg->viewHeight : s.height - minY;
  if (RectTransform* b = band.get(); b != nullptr && minY > 0)
    b->setSizeWithCurrentAnchors(1, static_cast<float>(minY) / scale);
  MandalaCreator* c = creator.get();
  if (s.width != width_ || s.height != height_ || minY != canvasMinY_ || h != canvasHeight_) {
    width_ = s.width;
    height_ = s.height;
    canvasMinY_ = minY;
    canvasHeight_ = h;
    // Long enough to reach past every corner wherever the centre is on the screen.
    const float w = static_cast<float>(s.width) / scale, sh = static_cast<float>(s.height) / scale;
    if (RectTransform* m = helperLineMaster.get())
      m->setSizeDelta({std::max(1.5f, 1.5f / scale * 2), std::hypot(w, sh)});
    if (c != nullptr) c->setHelperLines();
  }
  // The spokes start at the centre the lines turn about, which zooming and panning move.
  if (RectTransform* o = helperLines.get(); o != nullptr && o->node().activeInHierarchy()) {
    Vec2 centre{static_cast<float>(s.width) / 2, static_cast<float>(minY + h / 2)};
    // Found once; the scene keeps both for the run.
    if (!rotationCenter_.get())
      if (auto* rc = world().findObjectOfType<RotationCenter>(true))
        rotationCenter_ = rc->node().ref();
    if (!camera_.get())
      if (Node* cam = world().find("Main Camera", true)) camera_ = cam->ref();
    if (const Node* rc = rotationCenter_.get()) {
      const Node* cam = camera_.get();
      const Camera* camera = cam != nullptr ? cam->getComponent<Camera>() : nullptr;
      const Vec3 at = rc->position();
      centre = camera != nullptr ? camera->worldToScreenPoint(at, s.width, s.height).xy()
                                 : Vec2{at.x, at.y};
    }
    o->setAnchoredPosition(centre / scale);
  }
  if (c != nullptr && c->NumberOfSegments() != shownSegments_) {
    shownSegments_ = c->NumberOfSegments();
    if (Label* l = segmentValue.get()) l->setText(std::to_string(shownSegments_));
    if (Slider* sl = segmentSlider.get())
      sl->setValueWithoutNotify(static_cast<float>(shownSegments_));
  }
}

}  // namespace cb
