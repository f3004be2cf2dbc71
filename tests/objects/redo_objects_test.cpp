// Redo of the stamps' and texts' records in every change: placed, moved, turned, resized,
// flipped, recoloured, restyled, re-fonted, retyped, deleted. Rendered headless, a change
// undone and redone gives back its pixels and its records; undone and followed by a new
// change, it cannot be redone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/camera_control.h"
#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/zoom_container.h"
#include "object_wiring.h"
#include "objects/stamp_drawer.h"
#include "objects/stamp_manager.h"
#include "objects/stamp_object.h"
#include "objects/text_manager.h"
#include "objects/text_object.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"
#include "redo_check.h"

namespace cb {
namespace {

// A 540 × 960 canvas with the object layer that stamps and texts share, the two managers,
// the stamp tool with a red and a green picture, and a camera.
struct ObjectScene {
  static constexpr int W = 540, H = 960;
  ObjectScene() : device(GraphicsDevice::createHeadless(W, H)) {
    setLogEcho(false);
    w.screen() = {W, H, 0};
    w.setGraphics(device.get());
    Node* cam = w.createNode("Main Camera");
    cam->addComponent<Camera>()->setBackgroundColor(Color::white());
    cam->addComponent<CameraControl>();
    Node* frame = w.createNode("canvas");
    frame->addComponent<CanvasBackground>()->bottomPercentageFree = 20;
    zoom = w.createNode("ZoomContainer", frame)->addComponent<ZoomContainer>();
    layer = w.createNode("StampContainerParent", &zoom->node());
    layer->setLayer(render_layer::Stamp);
    layer->addComponent<UICanvas>()->setSortingLayer(sorting_layer::Stamps);
    w.createNode("EventSystem")->addComponent<EventSystem>();
    stamps = w.createNode("StampManager")->addComponent<StampManager>();
    stamps->stampContainerParent = layer->ref();
    texts = w.createNode("TextManager")->addComponent<TextManager>();
    texts->textContainerParent = layer->ref();
    stampTool = w.createNode("stampDrawerObject")->addComponent<StampDrawer>();
    dm = w.createNode("DrawerMain")->addComponent<DrawerMain>();
    dm->stampManager = stamps;
    dm->textManager = texts;
    dm->curColor = {0.1f, 0.1f, 0.6f, 1};  // a new text takes the current colour
    const Color32 colours[] = {{220, 30, 30, 255}, {30, 160, 60, 255}};
    for (int i = 0; i < 2; ++i) {
      Node* button = w.createNode("picture" + std::to_string(i));
      auto* picture = w.createNode("image", button)->addComponent<Image>();
      auto texture = Texture::create(8, 8);
      texture->fill(colours[i]);
      texture->setPixel32(0, 0, {0, 0, 0, 255});  // a corner that shows flips and turns
      texture->setPixel32(1, 0, {0, 0, 0, 255});
      picture->setSprite(Sprite::create(texture, {0.5f, 0.5f}, 1, button->name()));
      buttons.push_back(button);
    }
    wireObjects(w);
    frames(2);
  }
  ~ObjectScene() {
    w.destroyAll();
    w.setGraphics(nullptr);
  }
  ObjectScene(const ObjectScene&) = delete;
  ObjectScene& operator=(const ObjectScene&) = delete;

  // Enough frames for snapshots, refits and the deselect wobble to end.
  void frames(int n = 24) {
    for (int i = 0; i < n; ++i)
      w.stepFixed();
  }
  StampObject* placeStamp(int picture, Vec3 at) {
    stampTool->StampTemplate(buttons[static_cast<size_t>(picture)]);
    stampTool->DrawBegin(at, 0);
    // The new stamp is known only as the one in edit mode, so the pointer is fetched before edit
    // mode ends.
    StampObject* s = stamps->StampInEditMode();
    frames();
    stamps->DeactivateStampEditMode(false);
    frames();
    return s;
  }
  TextObject* placeText(const std::string& content, Vec3 at) {
    TextObject* t = texts->InstantiateText(at, Color{0.1f, 0.1f, 0.6f, 1}, nullptr);
    frames();
    t->Text(content);
    // The routine moves on with the world's steps, so the new content needs the frames that follow
    // before edit mode is left.
    t->startRoutine(t->OnTypeText());
    frames();
    texts->DeactivateTextEditMode(false);
    frames();
    return t;
  }
  // The index is the child's present place in the layer, not an identity: a reorder changes which
  // stamp it names. A text at that place gives null.
  StampObject* stamp(int i) const {
    return layer->child(static_cast<size_t>(i))->getComponent<StampObject>();
  }
  // Gives the first text in child order, or null if the layer holds none. The cases that call it
  // have a single text.
  TextObject* text() const {
    for (Node* c : layer->children())
      if (auto* t = c->getComponent<TextObject>()) return t;
    return nullptr;
  }
  // An edit of the stamp in edit mode, recorded when edit mode ends.
  void editStamp(StampObject* s, const std::function<void(StampObject&)>& edit) {
    stamps->ActivateStampEditMode(s, false);
    // Steps run between selection and edit, so that the state on entry is taken before the edit
    // alters it. The steps after the edit let it take hold before it is recorded.
    frames(3);
    edit(*s);
    frames(3);
    stamps->DeactivateStampEditMode(false);
  }
  void editText(TextObject* t, const std::function<void(TextObject&)>& edit) {
    texts->ActivateTextEditMode(t, false);
    frames(4);
    edit(*t);
    frames(4);
    // Called for every edit, though only the resize case starts OnResize, so no hold is left when
    // edit mode ends and the change is recorded.
    t->OnReleaseTextRotateResizeHandle();
    texts->DeactivateTextEditMode(false);
  }
  std::vector<Color32> pixels() { return screenPixels(w, *device); }

  // Declared before the device, so it is destroyed after it. The destructor has emptied it by
  // then.
  World w;
  std::unique_ptr<GraphicsDevice> device;
  // These raw pointers refer to nodes and components that live in the world. The constructor body
  // sets them, and they are invalid once destroyAll has run.
  ZoomContainer* zoom;
  Node* layer;
  StampManager* stamps;
  TextManager* texts;
  StampDrawer* stampTool;
  DrawerMain* dm;
  std::vector<Node*> buttons;
};

// The first function builds the starting state. The second must add exactly one record and alter
// at least one pixel, or the test's checks fail.
struct Case {
  const char* kind;
  std::function<void(ObjectScene&)> before;
  std::function<void(ObjectScene&)> change;
};

// Leaves the red stamp at index 0 and the green one, in front, at index 1. The cases pick their
// stamp by these indices.
void twoStamps(ObjectScene& s) {
  s.placeStamp(0, {200, 500, 0});
  s.placeStamp(1, {260, 540, 0});
}
void aText(ObjectScene& s) {
  s.placeText("Hallo", {270, 400, 0});
}

const Case kCases[] = {
    {"a stamp placed", twoStamps,
     [](ObjectScene& s) {
       s.placeStamp(0, {350, 300, 0});
     }},
    {"a stamp moved", twoStamps,
     [](ObjectScene& s) {
       s.editStamp(s.stamp(0), [](StampObject& st) { st.node().setPosition({320, 650, 0}); });
     }},
    {"a stamp turned (and brought to the front)", twoStamps,
     [](ObjectScene& s) {
       // Selecting the rear stamp already changes the order, so a single record has to carry both
       // the turn and the old place.
       s.editStamp(s.stamp(0), [](StampObject& st) { st.node().setLocalRotation(35); });
     }},
    {"a stamp resized", twoStamps,
     [](ObjectScene& s) {
       s.editStamp(s.stamp(1), [](StampObject& st) {
         // The sides differ, so a mix-up of width and height would show. OnZoomContainerChanged is
         // called by hand to apply the size.
         st.temporarySizeDelta = {170, 130};
         st.OnZoomContainerChanged();
       });
     }},
    {"a stamp flipped both ways", twoStamps,
     [](ObjectScene& s) {
       s.editStamp(s.stamp(1), [](StampObject& st) {
         st.FlipOnXAxis(false);
         st.FlipOnYAxis();
       });
     }},
    {"a stamp deleted", twoStamps,
     [](ObjectScene& s) {
       s.stamps->ActivateStampEditMode(s.stamp(1), false);
       s.frames(3);
       // The stamp must be in edit mode to be deleted this way. It was already in front, so index
       // 1 still names it after the selection.
       s.stamp(1)->DeleteActiveStamp();
     }},
    {"a text placed", twoStamps,
     [](ObjectScene& s) {
       s.placeText("Hey", {300, 350, 0});
     }},
    {"a text moved", aText,
     [](ObjectScene& s) {
       s.editText(s.text(), [](TextObject& t) { t.node().setPosition({250, 600, 0}); });
     }},
    {"a text turned", aText,
     [](ObjectScene& s) {
       s.editText(s.text(), [](TextObject& t) { t.node().setLocalRotation(-20); });
     }},
    {"a text resized", aText,
     [](ObjectScene& s) {
       // As the handle does: held, the font fits the box as it grows by half.
       s.editText(s.text(), [](TextObject& t) {
         t.autoSizeText(true);
         // 150 against 100 gives the factor 1.5. Both differences lie along x, so no turn is mixed
         // in.
         t.clickDifference = {100, 0};
         t.resizeDifference = {150, 0};
         t.startRoutine(t.OnResize());
       });
     }},
    {"a text recoloured", aText,
     [](ObjectScene& s) {
       s.editText(s.text(), [](TextObject& t) { t.TextColor({0.9f, 0.4f, 0.1f, 1}); });
     }},
    {"a text restyled", aText,
     [](ObjectScene& s) {
       s.editText(s.text(), [](TextObject& t) { t.SetFontStyleFromButton("Bold"); });
     }},
    {"a text re-fonted", aText,
     [](ObjectScene& s) {
       // The font is set through the manager, which applies it to the text in edit mode, so the
       // text passed in goes unused.
       s.editText(s.text(), [&s](TextObject&) { s.texts->SetFont("Lobster Two"); });
     }},
    {"a text retyped", aText,
     [](ObjectScene& s) {
       s.editText(s.text(), [](TextObject& t) {
         t.Text("Hallo Welt");
         t.startRoutine(t.OnTypeText());
       });
     }},
    {"a text deleted, over a stamp",
     [](ObjectScene& s) {
       twoStamps(s);
       aText(s);
     },
     [](ObjectScene& s) {
       s.texts->ActivateTextEditMode(s.text(), false);
       s.frames(4);
       s.text()->DeleteActiveText();
     }},
};

TEST(RedoObjects, EveryChangeOfAStampOrATextComesBackAsItWasMade) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kind);
    // A fresh scene for each case keeps one case's records and redo steps out of the next.
    ObjectScene s;
    c.before(s);
    s.frames();
    const auto pixelsBefore = s.pixels();
    const auto recordsBefore = describeRecords(*s.dm);
    c.change(s);
    s.frames();
    // The change is recorded once edit mode ends.
    s.stamps->DeactivateStampEditMode(false);
    // Most cases have left edit mode by now. Ending it again must add no record, or the count
    // below would be off.
    s.texts->DeactivateTextEditMode(false);
    s.frames();
    const auto pixelsAfter = s.pixels();
    const auto recordsAfter = describeRecords(*s.dm);
    ASSERT_EQ(recordsAfter.size(), recordsBefore.size() + 1);
    // The change has to be visible; otherwise the pixel comparisons after undo and redo would pass
    // even if neither did anything.
    EXPECT_GT(pixelsDiffering(pixelsAfter, pixelsBefore), 0);

    s.dm->UndoLastDraw();
    s.frames();
    EXPECT_EQ(pixelsDiffering(s.pixels(), pixelsBefore), 0);
    EXPECT_EQ(describeRecords(*s.dm), recordsBefore);

    s.dm->RedoLastDraw();
    s.frames();
    EXPECT_EQ(pixelsDiffering(s.pixels(), pixelsAfter), 0);
    EXPECT_EQ(describeRecords(*s.dm), recordsAfter);
    EXPECT_FALSE(s.dm->CanRedo());

    // Undone again, then a new change (a stamp placed elsewhere): nothing to redo.
    s.dm->UndoLastDraw();
    s.frames();
    s.placeStamp(1, {120, 250, 0});
    s.frames();
    EXPECT_FALSE(s.dm->CanRedo());
    const auto pixelsNew = s.pixels();
    const auto recordsNew = describeRecords(*s.dm);
    // With nothing to redo, the call must leave both pixels and records as they are.
    s.dm->RedoLastDraw();
    s.frames();
    EXPECT_EQ(pixelsDiffering(s.pixels(), pixelsNew), 0);
    EXPECT_EQ(describeRecords(*s.dm), recordsNew);
  }
}

TEST(RedoObjects, AnEditStillOpenWhenRedoIsPressedIsANewChange) {
  ObjectScene s;
  twoStamps(s);
  s.editStamp(s.stamp(0), [](StampObject& st) { st.node().setPosition({320, 650, 0}); });
  s.frames();
  s.dm->UndoLastDraw();
  s.frames();
  ASSERT_TRUE(s.dm->CanRedo());
  // The other stamp is turned and still selected when redo is pressed.
  s.stamps->ActivateStampEditMode(s.stamp(1), false);
  s.frames(3);
  s.stamp(1)->node().setLocalRotation(50);
  const size_t records = s.dm->undoStack().size();
  s.dm->RedoLastDraw();
  EXPECT_EQ(s.dm->undoStack().size(), records + 1);  // the turn, recorded
  EXPECT_EQ(s.dm->undoStack().back().action, UndoAction::ChangeStamp);
  EXPECT_FALSE(s.dm->CanRedo());
  EXPECT_NE(s.stamp(0)->node().position().y, 650);  // the move stays undone
}

TEST(RedoObjects, AStampBroughtBackFollowsTheZoomOfItsReturn) {
  ObjectScene s;
  StampObject* st = s.placeStamp(0, {270, 500, 0});
  const Vec2 size = rectOf(st->node()).sizeDelta();
  s.dm->UndoLastDraw();
  // The zoom changes while the stamp is undone and out of the layer, so its return has to bring it
  // up to the present zoom.
  s.zoom->node().setLocalScale({2, 2, 1});
  s.zoom->OnZoomChanged();
  s.dm->RedoLastDraw();
  EXPECT_EQ(st->node().parent(), s.layer);
  EXPECT_FLOAT_EQ(rectOf(st->node()).sizeDelta().x, size.x * 2);
  // The page's scale of 2 times the stamp's own 0.5 is 1, so the growth comes from the doubled
  // size alone.
  EXPECT_FLOAT_EQ(st->node().localScale().x, 0.5f);
}

}  // namespace
}  // namespace cb
