#include "drawing/drawer_main.h"
#include "canvas_wiring.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drawing/canvas_background.h"
#include "drawing/zoom_container.h"
#include "fake_parts.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_canvas.h"

namespace cb {
namespace {

// A tool that writes down what the controller asks of it.
struct FakeTool : Component, IDrawer {
  explicit FakeTool(std::vector<std::string>* j = nullptr, std::string n = "tool")
      : journal(j), name(std::move(n)) {}
  std::vector<std::string>* journal;
  std::string name;
  std::string layer;
  void note(const std::string& s) {
    if (journal != nullptr) journal->push_back(name + " " + s);
  }
  // Cuts the coordinates to whole numbers so that entries compare as plain text: (500, 1000)
  // becomes "500,1000". The z value and fractions are lost, so a test can't see them here.
  static std::string at(Vec3 p) {
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
  }
  const std::string& SortingLayer() const override { return layer; }
  void SortingLayer(const std::string& l) override { layer = l; }
  void AppStart() override { note("AppStart"); }
  void InitObject() override {}
  void ActivateDrawer() override { note("Activate"); }
  void ClearObjects() override { note("Clear"); }
  void DrawBegin(Vec3 p, int order) override {
    note("Begin " + at(p) + " #" + std::to_string(order));
  }
  void DrawMove(Vec3 p) override { note("Move " + at(p)); }
  void DrawEnd() override { note("End"); }
  void CancelCurrentDrawingAction() override { note("Cancel"); }
  void ChangeColor() override { note("Color"); }
};

// Stamps or texts: writes down each end of edit mode and each undo handed to it.
struct FakeObjects : Component, ICanvasObjectManager {
  explicit FakeObjects(std::vector<std::string>* j = nullptr, std::string n = "objects")
      : journal(j), name(std::move(n)) {}
  std::vector<std::string>* journal;
  std::string name;
  void note(const std::string& s) {
    if (journal != nullptr) journal->push_back(name + " " + s);
  }
  bool UsingRotateResizeTool() const override { return false; }
  // The flag isn't recorded: the journal shows that edit mode was ended, not with which argument.
  void DeactivateEditMode(bool) override { note("Leave"); }
  void DeactivateEditModeIfClickedOnNonUIObject() override {}
  bool IsDragable() const override { return false; }
  void SetPosition(Vec3) override {}
  void ToggleDragable(bool) override {}
  void UndoCreate(Node*) override { note("UndoCreate"); }
  void UndoChange(const UndoStackObject&) override { note("UndoChange"); }
  void ShowContainer() override {}
};

// The creator: its drawing tool, and what it is told.
struct FakeCreator : Component, ICreatorCanvas {
  // Stays null until a test sets it. The mandala creator mode takes its active tool from here.
  IDrawer* tool = nullptr;
  std::vector<std::string> calls;
  IDrawer* ActiveCreatorDrawingTool() override { return tool; }
  void ClearObjects() override { calls.push_back("ClearObjects"); }
  void undoLastLinePoints(int n) override {
    calls.push_back("undoLastLinePoints " + std::to_string(n));
  }
  void SetOkButtonStatus(bool on) override {
    calls.push_back(std::string("SetOkButtonStatus ") + (on ? "on" : "off"));
  }
  void setAllLinesToSmallerWidth() override {}
  void setAllLinesToDefaultWidth() override {}
};

struct DrawerFixture : ::testing::Test {
  DrawerFixture() {
    w.screen() = {1080, 1920, 0};
    Node* frame = w.createNode("canvas");
    frame->addComponent<CanvasBackground>()->bottomPercentageFree = 20;
    w.createNode("ZoomContainer", frame)->addComponent<ZoomContainer>();
    for (const char* n : {"lineDrawerObject", "fillDrawerObject", "eraserDrawerObject",
                          "stampDrawerObject", "textDrawerObject"}) {
      std::string s = n;
      tools.push_back(
          w.createNode(n)->addComponent<FakeTool>(&journal, s.substr(0, s.find("Drawer"))));
    }
    dm = w.createNode("DrawerMain")->addComponent<DrawerMain>();
    colorBars = addFake<FakeColorBars>(w, "colorBars");
    screens = addFake<FakeScreenFlow>(w, "screens");
    popups = addFake<FakePopups>(w, "popups");
    dm->colorBars = colorBars;
    dm->screens = screens;
    dm->popups = popups;
    wireDrawing(w);
    w.stepFixed();  // starts everything: the layout, the tools
    dm->ClearObjects();
    dm->drawingEnabled = true;
    journal.clear();
  }

  // One frame with the given input.
  void frame(const std::function<void(Input&)>& feed = {}) {
    // The order matters: beginFrame opens the new frame, the events are put into it, and only then
    // does the step let the controller read them. Without a feed, time passes with the fingers
    // left as they were.
    w.input().beginFrame();
    if (feed) feed(w.input());
    w.stepFixed();
  }
  void down(Vec2 p, int id = 0) {
    // Each touch event takes a whole frame, so down, move and up are seen in three separate steps,
    // never together.
    frame([&](Input& in) { in.touchDown(id, p); });
  }
  void move(Vec2 p, int id = 0) {
    frame([&](Input& in) { in.touchMove(id, p); });
  }
  void up(int id = 0) {
    frame([&](Input& in) { in.touchUp(id); });
  }

  std::vector<std::string> journal;  // outlives the world
  World w;
  std::vector<FakeTool*> tools;
  DrawerMain* dm = nullptr;
  FakeColorBars* colorBars = nullptr;
  FakeScreenFlow* screens = nullptr;
  FakePopups* popups = nullptr;
};

TEST_F(DrawerFixture, StartFindsToolsSetsLayersAndRunsAppStartInOrder) {
  World w2;  // a fresh world to see the start itself
  std::vector<std::string> j;
  w2.screen() = {1080, 1920, 0};
  w2.createNode("canvas")->addComponent<CanvasBackground>();
  std::vector<FakeTool*> made;
  for (const char* n : {"textDrawerObject", "eraserDrawerObject", "lineDrawerObject",
                        "stampDrawerObject", "fillDrawerObject"}) {
    std::string s = n;
    made.push_back(w2.createNode(n)->addComponent<FakeTool>(&j, s.substr(0, s.find("Drawer"))));
  }
  auto* main = w2.createNode("dm")->addComponent<DrawerMain>();
  w2.stepFixed();
  EXPECT_EQ(j, (std::vector<std::string>{"fill AppStart", "stamp AppStart", "line AppStart",
                                         "eraser AppStart", "text AppStart"}));
  EXPECT_EQ(made[0]->layer, "Text");
  EXPECT_EQ(made[3]->layer, "Stamps");
  EXPECT_EQ(made[4]->layer, "Background");
  EXPECT_EQ(main->ActiveDrawer(), static_cast<IDrawer*>(made[2]));
  EXPECT_EQ(main->ActiveDrawingMode(), DrawingModes::line);
}

// The finger moves by (5, 3), about 6 pixels, which is under the threshold, so no Move is sent.
// Begin still carries the touch-down point and not (505, 1003). The tool gets order 0 and the
// counter moves on to 1, so a tap uses up exactly one order.
TEST_F(DrawerFixture, TapGivesBeginThenEndAtTheTouchDownWithOneOrder) {
  down({500, 1000});
  move({505, 1003});  // below the threshold of 1920 / 80 = 24
  up();
  EXPECT_EQ(journal, (std::vector<std::string>{"line Begin 500,1000 #0", "line End"}));
  EXPECT_EQ(dm->sortingOrder["Background"], 1);
  EXPECT_FALSE(dm->boolCanvasClear);
  EXPECT_TRUE(dm->boolSaveNecessary);
}

// Nothing reaches the tool at 10 pixels, as this could still be a tap. At 30 pixels Begin is sent
// with the first point, (100, 1000), followed by the Move to 130, so the stretch before the
// threshold isn't missing from the stroke.
TEST_F(DrawerFixture, StrokeBeginsAtTheTouchDownPointOncePastTheThreshold) {
  down({100, 1000});
  move({110, 1000});
  EXPECT_TRUE(journal.empty());
  move({130, 1000});  // 30 > 24
  move({150, 1000});
  up();
  EXPECT_EQ(journal, (std::vector<std::string>{"line Begin 100,1000 #0", "line Move 130,1000",
                                               "line Move 150,1000", "line End"}));
}

TEST_F(DrawerFixture, SecondFingerSoonCancelsAndPinchesLateIsIgnored) {
  struct Case {
    int framesBeforeSecond;
    bool pinches;
  };
  for (const Case c : {Case{6, true}, Case{15, false}}) {  // 0.2 s and 0.5 s
    journal.clear();
    down({100, 1000});
    move({160, 1000});
    for (int i = 0; i < c.framesBeforeSecond; ++i)
      frame();
    down({400, 1000}, 1);
    move({170, 1000});
    up(0);
    up(1);
    frame();
    const bool cancelled =
        std::find(journal.begin(), journal.end(), "line Cancel") != journal.end();
    EXPECT_EQ(cancelled, c.pinches) << c.framesBeforeSecond;
    const bool ended = std::find(journal.begin(), journal.end(), "line End") != journal.end();
    EXPECT_EQ(ended, !c.pinches) << c.framesBeforeSecond;
    EXPECT_NE(dm->CurrentGesture(), DrawerMain::Gesture::Pinching);  // back to idle after the lift
  }
}

TEST_F(DrawerFixture, TouchesThatDrawNothing) {
  // Begins on the bars below the canvas (canvasMinY is 384) and moves onto the canvas.
  down({100, 200});
  move({100, 600});
  move({100, 900});
  up();
  frame();
  // Lands on a user-interface element over the canvas.
  colorBars->calls.clear();
  Node* ui = w.createNode("Canvas");
  ui->addComponent<UICanvas>();
  w.createNode("EventSystem")->addComponent<EventSystem>();
  Node* panel = w.createNode("panel", ui);
  panel->addComponent<Image>();
  rectOf(*panel).set({0, 0}, {0, 0}, {0, 0}, {400, 900}, {200, 200});
  down({500, 1000});
  up();
  frame();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(colorBars->count("RebuildColorBar"), 0u);
  EXPECT_TRUE(dm->BeginOverGui());
}

// The panel spans x 400 to 600 and the stamp 500 to 700. At 450 only the panel is hit, which
// counts. At 550 both are hit but the stamp is on top, so it doesn't count, even with the panel
// beneath. At 50 nothing is hit.
TEST_F(DrawerFixture, OnlyATopmostHitOnTheUiLayerCountsAsUserInterface) {
  Node* ui = w.createNode("Canvas");
  ui->addComponent<UICanvas>();
  w.createNode("EventSystem")->addComponent<EventSystem>();
  Node* panel = w.createNode("panel", ui);
  panel->addComponent<Image>();
  rectOf(*panel).set({0, 0}, {0, 0}, {0, 0}, {400, 900}, {200, 200});
  Node* stamp = w.createNode("stamp", ui);  // later sibling: on top
  stamp->addComponent<Image>();
  // Only the layer tells this image from the panel. A stamp lies on the canvas, so it must not
  // block drawing as a button would.
  stamp->setLayer(render_layer::Stamp);
  rectOf(*stamp).set({0, 0}, {0, 0}, {0, 0}, {500, 900}, {200, 200});
  struct Case {
    Vec2 at;
    bool overUi;
  };
  for (const Case c :
       {Case{{450, 1000}, true}, Case{{550, 1000}, false}, Case{{50, 1000}, false}}) {
    // No step is needed: RaycastGameUI is asked directly and answers for the pointer position just
    // put in.
    w.input().beginFrame();
    w.input().mouseMove(c.at);
    EXPECT_EQ(dm->RaycastGameUI(), c.overUi) << c.at.x;
  }
}

// In fill mode a drag first reaches the tool like a stroke and becomes a pan later. The action
// already begun must then be cancelled, and the lift sends no End, so the drag leaves no fill
// behind.
TEST_F(DrawerFixture, FillModeDragPansAndCancelsTheBegunAction) {
  dm->ChangeDrawingModeToFill(true);
  journal.clear();
  ZoomContainer::Instance()->node().setLocalScale({2, 2, 1});
  down({500, 1000});
  move({560, 1000});
  move({600, 1000});  // the pan starts here
  move({650, 1000});
  up();
  frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"fill Begin 500,1000 #0", "fill Move 560,1000",
                                               "fill Cancel"}));
  // The container starts at the middle of the screen, 1080 / 2 = 540. Only the move from 600 to
  // 650 after the pan has begun counts, so 540 + 50 = 590.
  EXPECT_FLOAT_EQ(ZoomContainer::Instance()->node().localPosition().x, 590);  // moved with it
}

// Three rounds of tool, eraser, colour. ShowStampScrollExample comes from choosing the stamp mode
// itself, not from the return to it. The direct changes to fill, eraser and line make no call to
// the screens, so the two button entries come from picking a colour.
TEST_F(DrawerFixture, PickingAColourLeavesTheEraserForTheToolBefore) {
  dm->ChangeDrawingModeToFill(true);
  dm->ChangeDrawingModeToEraser(true);
  dm->ChangeCurColor(Color{1, 0, 0, 1});
  dm->ChangeDrawingModeToStamp(true);
  dm->ChangeDrawingModeToEraser(true);
  dm->ChangeCurColor(Color{0, 1, 0, 1});
  dm->ChangeDrawingModeToLine(true);
  dm->ChangeDrawingModeToEraser(true);
  dm->ChangeCurColor(Color{0, 0, 1, 1});
  EXPECT_EQ(screens->calls,
            (std::vector<std::string>{"ActivateDrawingToolButton Fill", "ShowStampScrollExample",
                                      "ActivateDrawingToolButton Line"}));  // stamp: no button
  EXPECT_EQ(dm->CurColor(), (Color{0, 0, 1, 1}));
}

// Passing false must leave the mode alone, so a toggle's switching off can't change the tool. The
// tap in the middle makes the canvas no longer clear, and from then on askClear does show the
// popup.
TEST_F(DrawerFixture, ModeOperationsIgnoreOffAndClearOnAClearCanvasAsksNothing) {
  dm->ChangeDrawingModeToFill(false);
  EXPECT_EQ(dm->ActiveDrawingMode(), DrawingModes::line);
  dm->askClear();
  EXPECT_EQ(popups->count("ShowClearPopup"), 0u);
  down({500, 1000});
  up();
  dm->askClear();
  EXPECT_EQ(popups->count("ShowClearPopup"), 1u);
}

// Records are undone from the last to the first, each in its own way: the removed stamp is shown
// again, the colour goes back, the fill is hidden but kept, and the stroke is destroyed.
TEST_F(DrawerFixture, UndoReversesEachRecordAndMarksTheCanvasClearAtTheEnd) {
  LogCapture cap;
  Node* stroke = w.createNode("MyLine-0");
  Node* fill = w.createNode("fillObject_1");
  auto* sr = fill->addComponent<SpriteRenderer>();
  sr->setColor({0, 0, 1, 1});
  Node* erased = w.createNode("stamp");
  erased->setActive(false);
  dm->addToUndoStack(UndoStackObject(stroke, UndoAction::CreateObject));
  dm->addToUndoStack(UndoStackObject(fill, UndoAction::CreateFloodfillObject));
  // The record holds the colour to go back to, not the new one: the sprite is blue now and must be
  // red after the undo.
  dm->addToUndoStack(UndoStackObject(fill, UndoAction::ChangeColorOfObject, Color{1, 0, 0, 1}));
  dm->addToUndoStack(UndoStackObject(erased, UndoAction::RemoveStamp, Vec3{1, 2, 0}));
  // Set by hand, because these records were pushed directly and no touch has drawn anything.
  dm->boolCanvasClear = false;
  dm->boolSaveNecessary = true;

  dm->UndoLastDraw();
  EXPECT_TRUE(erased->activeSelf());
  dm->UndoLastDraw();
  EXPECT_EQ(sr->color(), (Color{1, 0, 0, 1}));
  dm->UndoLastDraw();
  EXPECT_FALSE(fill->activeSelf());
  // One record is left, so the canvas must not count as clear yet, although the fill is already
  // hidden.
  EXPECT_FALSE(dm->boolCanvasClear);
  // The reference is taken while the node lives. The plain pointer would dangle after the undo,
  // but a Ref turns false once its node is gone.
  Ref<Node> strokeRef = stroke->ref();
  dm->UndoLastDraw();
  EXPECT_FALSE(strokeRef);
  EXPECT_TRUE(dm->boolCanvasClear);
  EXPECT_FALSE(dm->boolSaveNecessary);
  dm->UndoLastDraw();
  EXPECT_TRUE(cap.has("UndoStack.Count == 0"));
}

TEST_F(DrawerFixture, MirrorPencilRecordUndoesTheOneBelowToo) {
  for (int i = 0; i < 3; ++i)
    w.createNode("mirror_" + std::to_string(i));
  Node* below = w.createNode("below");
  Ref<Node> belowRef = below->ref();
  dm->addToUndoStack(UndoStackObject(below, UndoAction::CreateObject));
  dm->addToUndoStack(UndoStackObject(UndoAction::RemoveSymmetryLines, "mirror_", 3, 0, true));
  dm->UndoLastDraw();
  EXPECT_FALSE(w.find("mirror_1", true)->activeSelf());
  EXPECT_FALSE(belowRef);
  EXPECT_TRUE(dm->undoStack().empty());
}

TEST_F(DrawerFixture, EachModeChangeEndsEditModesThenSwitchesTheToolAndTellsTheBars) {
  dm->stampManager = w.createNode("stamps")->addComponent<FakeObjects>(&journal, "stamps");
  dm->textManager = w.createNode("texts")->addComponent<FakeObjects>(&journal, "texts");
  auto* creator = w.createNode("creator")->addComponent<FakeCreator>();
  creator->tool = w.createNode("creatorTool")->addComponent<FakeTool>(&journal, "creator");
  dm->mandalaCreator = creator;
  auto* stampToggle = w.createNode("stampToggle")->addComponent<Toggle>();
  dm->BindToolButtons(nullptr, stampToggle, nullptr);
  std::vector<DrawingModes> announced;
  dm->OnDrawingModeChanged.add([&](DrawingModes m) { announced.push_back(m); });
  using Strings = std::vector<std::string>;
  struct Case {
    void (*change)(DrawerMain&);
    DrawingModes mode;
    Strings journal;  // edit modes ended, then the tool activated
    const char* prev;
    Strings bars, screens;
  };
  const Case cases[] = {
      {[](DrawerMain& d) { d.ChangeDrawingModeToFill(true); },
       DrawingModes::fill,
       {"stamps Leave", "texts Leave", "fill Activate"},
       "fill",
       {"ActivateRainbowTool off", "SetExtendBarShown off", "RebuildColorBar"},
       {}},
      {[](DrawerMain& d) { d.ChangeDrawingModeToEraser(true); },
       DrawingModes::erase,
       {"texts Leave", "stamps Leave", "eraser Activate"},
       "fill",
       {"SetExtendBarShown off"},
       {}},
      {[](DrawerMain& d) { d.ChangeDrawingModeToStamp(true); },
       DrawingModes::stamp,
       {"texts Leave", "stamp Activate"},
       "stamp",
       {"ShowSelectBar stampbar", "SetExtendBarShown off"},
       {"ShowStampScrollExample"}},
      {[](DrawerMain& d) { d.ChangeDrawingModeToText(true); },
       DrawingModes::text,
       {"stamps Leave", "text Activate"},
       "text",
       {"ShowSelectBar fontbar", "SetExtendBarShown off"},
       {"ShowTextScrollExample"}},
      {[](DrawerMain& d) { d.ChangeDrawingModeToLine(true); },
       DrawingModes::line,
       {"texts Leave", "stamps Leave", "line Activate"},
       "line",
       {"RebuildColorBar", "ActivateRainbowTool on"},
       {}},
      {[](DrawerMain& d) { d.ChangeDrawingModeToMandalaCreator(true); },
       DrawingModes::erase,
       {"creator Activate"},
       "line",
       {"SetExtendBarShown off"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.journal.back());
    journal.clear();
    colorBars->calls.clear();
    screens->calls.clear();
    c.change(*dm);
    EXPECT_EQ(journal, c.journal);
    EXPECT_EQ(dm->ActiveDrawingMode(), c.mode);
    EXPECT_EQ(static_cast<FakeTool*>(dm->PrevDrawer())->name, c.prev);
    EXPECT_EQ(colorBars->calls, c.bars);
    EXPECT_EQ(screens->calls, c.screens);
    EXPECT_EQ(announced.back(), c.mode);
  }
  EXPECT_EQ(dm->ActiveDrawer(), creator->tool);
  EXPECT_TRUE(stampToggle->isOn());
  EXPECT_EQ(announced.size(), std::size(cases));
}

// Five calls give three names: the two calls with false announce nothing.
TEST_F(DrawerFixture, ToolButtonsAnnounceTheToolOnlyWhenSwitchedOn) {
  std::vector<std::string> used;
  dm->OnToolUsed.add([&](const std::string& tool) { used.push_back(tool); });
  dm->BtnChangeDrawingModeToStamp(false);
  dm->BtnChangeDrawingModeToStamp(true);
  dm->BtnChangeDrawingModeToText(true);
  dm->BtnChangeDrawingModeToLine(false);
  dm->BtnChangeDrawingModeToLine(true);
  EXPECT_EQ(used, (std::vector<std::string>{"Stamp", "Text", "Line"}));
}

TEST_F(DrawerFixture, UndoHandsStampsTextsAndCreatorLinesToTheirParts) {
  auto* stamps = w.createNode("stamps")->addComponent<FakeObjects>(&journal, "stamps");
  auto* texts = w.createNode("texts")->addComponent<FakeObjects>(&journal, "texts");
  auto* creator = w.createNode("creator")->addComponent<FakeCreator>();
  std::vector<UndoAction> undone;
  dm->undoHistory().OnUndo.add([&](const UndoStackObject& r) { undone.push_back(r.action); });
  Node* stamp = w.createNode("stamp");
  Node* text = w.createNode("text");
  dm->addToUndoStack(UndoStackObject(UndoAction::RemoveSymmetryLines, "sym_", 0, 7, false));
  dm->addToUndoStack(UndoStackObject(text, UndoAction::ChangeText));
  dm->addToUndoStack(UndoStackObject(stamp, UndoAction::CreateStamp));
  // Without the parts: a created stamp is removed, a changed text is left alone.
  dm->UndoLastDraw();
  EXPECT_EQ(w.find("stamp", true), nullptr);
  dm->addToUndoStack(UndoStackObject(w.createNode("stamp2"), UndoAction::CreateStamp));
  dm->stampManager = stamps;
  dm->textManager = texts;
  dm->mandalaCreator = creator;
  journal.clear();
  dm->UndoLastDraw();
  dm->UndoLastDraw();
  EXPECT_EQ(journal, (std::vector<std::string>{"stamps Leave", "texts Leave", "stamps Leave",
                                               "stamps UndoCreate", "stamps Leave", "texts Leave",
                                               "texts UndoChange"}));
  // The controller takes it off: outside any layer it has no place to come back to.
  EXPECT_EQ(w.find("stamp2", true), nullptr);
  dm->UndoLastDraw();
  EXPECT_EQ(creator->calls,
            (std::vector<std::string>{"undoLastLinePoints 7", "SetOkButtonStatus off"}));
  dm->UndoLastDraw();  // nothing left: nothing announced
  EXPECT_EQ(undone,
            (std::vector<UndoAction>{UndoAction::CreateStamp, UndoAction::CreateStamp,
                                     UndoAction::ChangeText, UndoAction::RemoveSymmetryLines}));
}

}  // namespace
}  // namespace cb
