// Texts in the colouring scene: made from the font bar, typed, styled, moved, turned, undone.
#include <gtest/gtest.h>

#include <memory>

#include "colouring_scene.h"
#include "drawing/drawer_main.h"
#include "drawing/zoom_container.h"
#include "objects/stamp_manager.h"
#include "objects/stamp_object.h"
#include "objects/text_manager.h"
#include "objects/text_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "platform/io/resources.h"
#include "platform/render/graphics.h"
#include "platform/ui/image.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "shell/canvas_scene.h"
#include "shell/window_manager.h"

namespace cb {
namespace {

// In text mode.
class TextLayer : public ColouringScene {
 protected:
  TextLayer() : ColouringScene("cb-text-layer") {
    w.findObjectOfType<WindowManager>(true)->ActivateDrawingToolButton("Text", false);
    frames(10);
    texts = TextManager::Instance();
    dm = DrawerMain::Instance();
  }
  // A tap on the centre of the named active object.
  void press(const std::string& name) {
    Node* n = w.find(name, false);
    ASSERT_NE(n, nullptr) << name;
    const Rect r = rectOf(*n).screenBounds();
    tap({r.x + r.width / 2, r.y + r.height / 2});
  }
  void tap(Vec2 at) {
    for (int step = 0; step < 4; ++step) {
      w.input().beginFrame();
      if (step == 0) w.input().touchDown(0, at);
      if (step == 2) w.input().touchUp(0);
      w.stepFixed();
    }
  }
  void type(const std::string& t) {
    w.input().beginFrame();
    w.input().text(t);
    w.stepFixed();
    frames(4);
  }
  void key(const std::string& k) {
    w.input().beginFrame();
    w.input().key({k});
    w.stepFixed();
    frames(4);
  }
  // A new text from a tap on the first font, typed into and finished.
  TextObject* newText(const std::string& typed) {
    press(texts->latinFonts.front());
    frames(3);
    TextObject* text = texts->TextInEditMode();
    if (text == nullptr) return nullptr;
    if (!typed.empty()) type(typed);
    key("return");
    return text;
  }
  size_t textCount() const {
    size_t n = 0;
    for (Node* c : texts->TextContainerParent()->children())
      if (c->getComponent<TextObject>() != nullptr) ++n;
    return n;
  }

  TextManager* texts = nullptr;
  DrawerMain* dm = nullptr;
};

// A tap on a font button makes a text at (W/2, 2·(H/3)); its first box is 0.4 W by H (within
// the limits), and it shrinks to the text once the font size is fitted. The keyboard opens for
// it once.
TEST_F(TextLayer, ANewTextStartsAtItsPlaceInItsFirstBoxAndShrinksToTheText) {
  ASSERT_NE(texts, nullptr);
  TextObject* made = texts->InstantiateText({0, 0, 0}, Color::black(), nullptr);
  ASSERT_NE(made, nullptr);
  frames(1);
  EXPECT_FLOAT_EQ(made->BoxSize().x, 432);
  EXPECT_FLOAT_EQ(made->BoxSize().y, 0.3f * 1920);  // H, held to the largest height
  frames(3);
  EXPECT_TRUE(made->DoneInitializing());
  EXPECT_LT(made->BoxSize().x, 433);
  EXPECT_LT(made->BoxSize().y, 200);
  EXPECT_FLOAT_EQ(made->BoxSize().x, made->RenderedValues().x);
  w.destroy(&made->node());
  frames(1);

  press("Comic Neue");
  frames(3);
  TextObject* text = texts->TextInEditMode();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->ContainerRectPositionX(), 540);
  EXPECT_EQ(text->ContainerRectPositionY(), 1280);
  EXPECT_EQ(text->ParsedText(), TextObject::kPlaceholder);
  EXPECT_NE(OnScreenKeyboard::current(w), nullptr);
  EXPECT_TRUE(text->toolset.get()->activeSelf());
  // Keys typed into the text are no shortcuts ("e" would take the eraser).
  key("e");
  EXPECT_EQ(dm->ActiveDrawingMode(), DrawingModes::text);
  // A tap on another font with the text selected changes its font and makes nothing.
  press("Lobster Two");
  frames(3);
  EXPECT_EQ(textCount(), 1u);
  EXPECT_EQ(text->Font(), "Lobster Two");
  EXPECT_TRUE(text->FontMotherBackgroundImage()->activeSelf());
  EXPECT_EQ(text->FontMotherBackgroundImage()->parent()->name(), "Lobster Two");
}

TEST_F(TextLayer, TypingFillsTheTextAndAnEmptyTextShowsThePlaceholder) {
  press("Comic Neue");
  frames(3);
  TextObject* text = texts->TextInEditMode();
  ASSERT_NE(text, nullptr);
  type("Hallo");
  type(" 123");
  EXPECT_EQ(text->ParsedText(), "Hallo 123");
  // The box follows the text.
  EXPECT_NEAR(text->BoxSize().x, text->RenderedValues().x, 0.5f);
  key("return");
  EXPECT_EQ(OnScreenKeyboard::current(w), nullptr);
  EXPECT_EQ(text->ParsedText(), "Hallo 123");

  texts->OpenKeyBoard();
  auto kb = OnScreenKeyboard::current(w);
  ASSERT_NE(kb, nullptr);
  kb->setText("   ");
  frames(2);
  key("return");
  EXPECT_EQ(text->ParsedText(), TextObject::kPlaceholder);
}

// The text is edited in place: a caret the keys and a tap move, Delete and Backspace at it,
// and what an input method composes shown underlined at the caret until it is typed.
TEST_F(TextLayer, TheTextIsEditedInPlaceAtItsCaret) {
  press("Comic Neue");
  frames(3);
  TextObject* text = texts->TextInEditMode();
  ASSERT_NE(text, nullptr);
  Label* field = text->TextField();
  EXPECT_EQ(field->caret(), std::optional<size_t>(0));  // before the placeholder
  type("Hallo");
  key("home");
  type("X");
  key("end");
  key("left");
  type("Y");
  EXPECT_EQ(text->ParsedText(), "XHallYo");
  key("delete");
  key("backspace");
  EXPECT_EQ(text->ParsedText(), "XHall");
  EXPECT_EQ(field->caret(), std::optional<size_t>(5));

  w.input().beginFrame();
  w.input().compose("ni", 2);
  w.stepFixed();
  frames(2);
  EXPECT_EQ(text->ParsedText(), "XHallni");
  EXPECT_EQ(field->underlined(), (std::optional<std::pair<size_t, size_t>>({5, 7})));
  w.input().beginFrame();
  w.input().text("你");
  w.stepFixed();
  frames(3);
  EXPECT_EQ(text->ParsedText(), "XHall你");
  EXPECT_EQ(field->underlined(), std::nullopt);

  // A tap on the text's left end puts the caret at its start.
  const Rect shown = rectOf(*text->raycastCatcher.get()).screenBounds();
  tap({shown.x + 2, shown.y + shown.height / 2});
  EXPECT_EQ(OnScreenKeyboard::current(w)->caret(), 0u);
  type("Z");
  EXPECT_EQ(text->ParsedText(), "ZXHall你");
  key("return");
  EXPECT_EQ(field->caret(), std::nullopt);
}

// Bold flips bit 1, italic bit 2: bold on an italic text gives 3, italic then gives bold; the
// buttons show what is on.
TEST_F(TextLayer, TheStyleButtonsStepThroughTheStyles) {
  TextObject* text = newText("Style");
  ASSERT_NE(text, nullptr);
  const char* steps[][2] = {{"TextItalic", "Italic"},  {"TextBold", "3"},
                            {"TextItalic", "Bold"},    {"TextUnderline", "5"},
                            {"TextBold", "Underline"}, {"TextUnderline", "Normal"}};
  for (const auto& [button, style] : steps) {
    press(button);
    frames(3);
    EXPECT_EQ(text->FontStyle(), style) << button;
  }
  press("TextBold");
  frames(3);
  EXPECT_EQ(text->boldButtonImage.get()->color(), texts->styleButtonActiveColor);
  EXPECT_EQ(text->italicButtonImage.get()->color(), texts->styleButtonInactiveColor);
}

// A character no Latin font holds switches the text to the non-Latin font and the bar to its
// non-Latin content; a Latin letter brings back the Latin font it had. Digits, spaces and plus
// signs decide nothing.
TEST_F(TextLayer, TypingAnotherScriptSwitchesTheFontAndALatinLetterSwitchesBack) {
  press("Comic Neue");
  frames(3);
  TextObject* text = texts->TextInEditMode();
  ASSERT_NE(text, nullptr);
  press("Lobster Two");
  frames(3);
  type("12 + 3");
  EXPECT_FALSE(text->IsNonLatin());
  type("中文");
  EXPECT_TRUE(text->IsNonLatin());
  EXPECT_EQ(text->Font(), texts->NonLatinFont());
  EXPECT_TRUE(texts->FontPanelContentNonLatin()->activeSelf());
  EXPECT_FALSE(texts->FontPanelContentLatin()->activeSelf());
  type(" 4+");
  EXPECT_TRUE(text->IsNonLatin());
  type("a");
  EXPECT_FALSE(text->IsNonLatin());
  EXPECT_EQ(text->Font(), "Lobster Two");
  EXPECT_TRUE(texts->FontPanelContentLatin()->activeSelf());
  EXPECT_EQ(text->FontMotherBackgroundImage()->parent()->name(), "Lobster Two");

  // Done on a text in another script: with nothing chosen the bar offers the Latin faces
  // again, and a new text from one of them is Latin in that face.
  key("backspace");
  frames(2);
  EXPECT_TRUE(text->IsNonLatin());
  key("return");
  texts->DeactivateTextEditMode(true);
  EXPECT_TRUE(texts->FontPanelContentLatin()->activeSelf());
  EXPECT_FALSE(texts->FontPanelContentNonLatin()->activeSelf());
  press("Quicksand");
  frames(3);
  TextObject* next = texts->TextInEditMode();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, text);
  EXPECT_FALSE(next->IsNonLatin());
  EXPECT_EQ(next->Font(), "Quicksand");
  EXPECT_TRUE(texts->FontPanelContentLatin()->activeSelf());
  // Selecting the other text again shows its face.
  texts->ActivateTextEditMode(text, false);
  frames(2);
  EXPECT_TRUE(texts->FontPanelContentNonLatin()->activeSelf());
  EXPECT_FALSE(texts->FontPanelContentLatin()->activeSelf());
}

// Texts made by taps one after another do not cover each other: each goes a line down and to
// the right of one already at the default place, and one dragged away frees its place.
TEST_F(TextLayer, ATextMadeByATapStepsAsideFromOneAtTheDefaultPlace) {
  std::vector<Vec2> places;
  for (const char* typed : {"one", "two", "three"}) {
    TextObject* text = newText(typed);
    ASSERT_NE(text, nullptr);
    texts->DeactivateTextEditMode(true);
    frames(2);
    places.push_back({text->ContainerRectPositionX(), text->ContainerRectPositionY()});
  }
  const Screen& drawing = w.drawingScreen();
  const Vec2 place{static_cast<float>(drawing.width / 2),
                   static_cast<float>(2 * (drawing.height / 3))};
  const float line = 0.07f * static_cast<float>(drawing.height);
  EXPECT_EQ(places[0], place);
  for (size_t i = 1; i < places.size(); ++i) {
    EXPECT_NEAR(places[i].x - places[i - 1].x, line / 2, 0.5f) << i;
    EXPECT_NEAR(places[i].y - places[i - 1].y, -line, 0.5f) << i;
  }
  // The first moved away: the next takes the default place again.
  Node* first = nullptr;
  for (Node* c : texts->TextContainerParent()->children())
    if (auto* t = c->getComponent<TextObject>(); t != nullptr && t->ParsedText() == "one")
      first = c;
  ASSERT_NE(first, nullptr);
  first->setPosition({200, 300, first->position().z});
  TextObject* again = newText("four");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->ContainerRectPositionX(), place.x);
  EXPECT_EQ(again->ContainerRectPositionY(), place.y);
}

// Two presses at most 0.3 s apart open the keyboard; 0.31 s apart the second is a new first.
TEST_F(TextLayer, ADoubleTapOpensTheKeyboardOnlyWithinItsLimit) {
  TextObject* text = newText("Tap");
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(OnScreenKeyboard::current(w), nullptr);
  const auto pressAfter = [&](double seconds) {
    w.step(seconds, w.time().realtimeSinceStartup + seconds);
    text->OnDoubleClickHandleKeyboard();
    return OnScreenKeyboard::current(w) != nullptr;
  };
  EXPECT_FALSE(pressAfter(1));
  EXPECT_FALSE(pressAfter(0.31));
  EXPECT_TRUE(pressAfter(0.3));
}

// At zoom 1 a text dragged upwards stops where a corner would pass 0.3 H above the page's
// centre, and still moves sideways.
TEST_F(TextLayer, ADraggedTextStopsAtThePageBorderPerAxis) {
  TextObject* text = newText("Up");
  ASSERT_NE(text, nullptr);
  const float top = ZoomContainer::Instance()->node().position().y + 0.3f * 1920;
  float x = 540;
  for (float y = 1280; y < 1900; y += 20) {
    x += 2;
    text->SetTextContainerPosition({x, y, 0}, false);
  }
  const auto corners = rectOf(text->node()).worldCorners();
  EXPECT_LE(corners[2].y, top);
  EXPECT_GT(corners[2].y, top - 21);
  EXPECT_FLOAT_EQ(text->ContainerRectPositionX(), x);
}

// Dragged towards the top of the zoomed page, the button bar flips below the box once its top
// detectors leave the screen, and back above once its bottom ones do, but not sooner than 0.25 s
// after a flip.
TEST_F(TextLayer, TheButtonBarFlipsBelowTheBoxAtTheTopOfTheScreen) {
  TextObject* text = newText("Flip");
  ASSERT_NE(text, nullptr);
  // Zoomed in, the page reaches beyond the top of the screen.
  ZoomContainer* zoom = ZoomContainer::Instance();
  zoom->node().setLocalScale({2, 2, 1});
  zoom->OnZoomChanged();
  frames(2);
  RectTransform& bar = rectOf(*text->ButtonsParent.get());
  ASSERT_EQ(bar.anchorMin().y, 1);
  text->IsDragable(true);
  const auto moveTo = [&](float y) {
    w.input().beginFrame();
    text->SetTextContainerPosition({540, y, 0}, false);
    w.stepFixed();
  };
  float y = 1280;
  while (text->timeWhenButtonBarAnimationBecomesExecutable == 0 && y < 2400)
    moveTo(y += 20);
  const double flipped = text->timeWhenButtonBarAnimationBecomesExecutable;
  ASSERT_GT(flipped, 0);
  EXPECT_LT(bar.anchoredPosition().y, 0);  // heading below the box
  // Straight down to the bottom of the page at once: it stays below until 0.25 s have passed.
  moveTo(600);
  moveTo(300);
  EXPECT_EQ(text->timeWhenButtonBarAnimationBecomesExecutable, flipped);
  for (int i = 0; i < 12 && text->timeWhenButtonBarAnimationBecomesExecutable == flipped; ++i)
    moveTo(300 + static_cast<float>(i % 2));
  const double back = text->timeWhenButtonBarAnimationBecomesExecutable - 0.25;
  EXPECT_GE(back, flipped - 1e-6);
  frames(10);
  EXPECT_EQ(bar.anchorMin().y, 1);
  EXPECT_GT(bar.anchoredPosition().y, 0);
}

// Once the width reaches its limit the height it has becomes the height limit, until the
// width drops below the limit again.
TEST_F(TextLayer, AWidthAtItsLimitHoldsTheHeightAsTheNewLimit) {
  TextObject* text = newText("Limits");
  ASSERT_NE(text, nullptr);
  const Vec2 max = text->originalMaxSize;
  text->temporarySize = {max.x, 150};
  text->CheckAndSetResizeBoundaries();
  EXPECT_FLOAT_EQ(text->maxSize.y, 150);
  text->temporarySize = {max.x - 1, 150};
  text->CheckAndSetResizeBoundaries();
  EXPECT_FLOAT_EQ(text->maxSize.y, max.y);
  EXPECT_FLOAT_EQ(text->maxSize.x, max.x);
}

// Turning and resizing with the handle: the text turns towards the finger and grows with it,
// and its font size follows the box.
TEST_F(TextLayer, TheHandleTurnsAndResizesTheText) {
  TextObject* text = newText("Turn me");
  ASSERT_NE(text, nullptr);
  Node* handle = text->ToolsetHandles.front().get();
  const Rect h = rectOf(*handle).screenBounds();
  const Vec2 from{h.x + h.width / 2, h.y + h.height / 2};
  const Vec2 centre = text->node().position().xy();
  const Vec2 to = centre + (from - centre) * 1.3f;
  const float before = text->BoxSize().x;
  const int sizeBefore = text->TextField()->effectiveFontSize();
  w.input().beginFrame();
  w.input().touchDown(0, from);
  w.stepFixed();
  ASSERT_TRUE(text->UsingRotateResizeTool());
  for (int i = 1; i <= 10; ++i) {
    w.input().beginFrame();
    w.input().touchMove(0, from + (to - from) * (static_cast<float>(i) / 10));
    w.stepFixed();
  }
  w.input().beginFrame();
  w.input().touchUp(0);
  w.stepFixed();
  frames(2);
  EXPECT_FALSE(text->UsingRotateResizeTool());
  EXPECT_NEAR(text->BoxSize().x, before * 1.3f, before * 0.05f);
  EXPECT_GT(text->TextField()->effectiveFontSize(), sizeBefore);
  const float turned = text->ContainerRectRotationZ();
  EXPECT_LT(std::min(turned, 360 - turned), 0.5f);
}

TEST_F(TextLayer, EveryChangeInEditModeAndADeleteUndoStepByStep) {
  TextObject* text = newText("Undo");
  ASSERT_NE(text, nullptr);
  texts->DeactivateTextEditMode(false);
  frames(2);
  const Vec3 at = text->node().position();
  const std::string font = text->Font();
  const Vec2 box = text->BoxSize();

  texts->ActivateTextEditMode(text, false);
  frames(3);
  text->SetTextContainerPosition(at + Vec3{60, -40, 0}, false);
  press("Quicksand");
  frames(3);
  press("TextItalic");
  frames(3);
  texts->DeactivateTextEditMode(false);
  frames(2);
  EXPECT_EQ(text->Font(), "Quicksand");
  dm->UndoLastDraw();
  frames(3);
  EXPECT_EQ(text->node().position(), at);
  EXPECT_EQ(text->Font(), font);
  EXPECT_EQ(text->FontStyle(), "Normal");
  EXPECT_NEAR(text->BoxSize().x, box.x, 1);
  EXPECT_EQ(text->ParsedText(), "Undo");

  // Delete, then undo: the text is back unchanged.
  texts->ActivateTextEditMode(text, false);
  frames(3);
  press("TextDelete");
  frames(2);
  EXPECT_FALSE(text->node().activeSelf());
  dm->UndoLastDraw();
  frames(2);
  EXPECT_TRUE(text->node().activeSelf());
  EXPECT_EQ(text->node().position(), at);
  EXPECT_EQ(text->ParsedText(), "Undo");
}

// A text behind a stamp comes in front when selected; undo after deselecting puts it back.
TEST_F(TextLayer, SelectingATextBehindAStampBringsItInFrontUndoably) {
  TextObject* text = newText("Behind");
  ASSERT_NE(text, nullptr);
  texts->DeactivateTextEditMode(false);
  auto red = Texture::create(4, 4);
  StampManager* stamps = StampManager::Instance();
  stamps->InstantiateStamp(Sprite::create(red, {0.5f, 0.5f}, 1, "red"), {540, 1280, 0});
  frames(3);
  stamps->DeactivateStampEditMode(false);
  const int behind = text->SortingOrder();
  texts->ActivateTextEditMode(text, false);
  frames(3);
  EXPECT_GT(text->SortingOrder(), behind);
  texts->DeactivateTextEditMode(false);
  dm->UndoLastDraw();
  frames(3);
  EXPECT_EQ(text->SortingOrder(), behind);
}

// A text saved after editing comes back at its size: the box fits the letters, not the edit
// mode's outline, so the font is fitted to the same box again.
TEST_F(TextLayer, ASavedTextComesBackAtItsSize) {
  TextObject* text = newText("Same size");
  ASSERT_NE(text, nullptr);
  texts->DeactivateTextEditMode(false);
  frames(20);
  const TextSaveObject record = text->ToSaveObject(0);
  TextObject* again = texts->InstantiateText(record);
  ASSERT_NE(again, nullptr);
  frames(4);
  EXPECT_EQ(again->TextField()->effectiveFontSize(), text->TextField()->effectiveFontSize());
  EXPECT_NEAR(again->BoxSize().x, text->BoxSize().x, 1);
  EXPECT_NEAR(again->BoxSize().y, text->BoxSize().y, 1);
}

// A quick eraser tap on a text hides it, undoably.
TEST_F(TextLayer, AQuickEraserTapHidesATextAndUndoShowsIt) {
  TextObject* text = newText("Erase me");
  ASSERT_NE(text, nullptr);
  texts->DeactivateTextEditMode(false);
  w.findObjectOfType<WindowManager>(true)->ActivateDrawingToolButton("Eraser", false);
  frames(3);
  tap(text->node().position().xy());
  frames(2);
  EXPECT_FALSE(text->node().activeSelf());
  dm->UndoLastDraw();
  frames(2);
  EXPECT_TRUE(text->node().activeSelf());
  EXPECT_EQ(text->ParsedText(), "Erase me");
}

// A saved text comes back in its colour, style and font; what cannot be read takes the
// defaults, logged, and nothing else is lost.
TEST_F(TextLayer, SavedTextsComeBackAndBadFieldsTakeTheDefaults) {
  TextSaveObject red(300, 1000, 300, 90, 15, Color{1, 0, 0, 1}, "Quicksand", "Bold", "Hello", false,
                     0);
  TextSaveObject bad(700, 1000, 300, 90, 0, Color::black(), "No Such Font", "Heavy", "Bad", false,
                     1);
  bad.color = "red";
  LogCapture logged;
  TextObject* a = texts->InstantiateText(red);
  TextObject* b = texts->InstantiateText(bad);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  frames(4);
  EXPECT_EQ(a->TextColor(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(a->FontStyle(), "Bold");
  EXPECT_EQ(a->boldButtonImage.get()->color(), texts->styleButtonActiveColor);
  EXPECT_EQ(a->Font(), "Quicksand");
  EXPECT_EQ(a->ParsedText(), "Hello");
  EXPECT_NEAR(a->ContainerRectRotationZ(), 15, 1e-3);
  EXPECT_NEAR(a->BoxSize().x, a->RenderedValues().x, 0.5f);
  EXPECT_EQ(b->Font(), texts->latinFonts.front());
  EXPECT_EQ(b->FontStyle(), "Normal");
  EXPECT_EQ(b->TextColor(), Color::black());
  EXPECT_EQ(b->ParsedText(), "Bad");
  EXPECT_EQ(logged.count("\"red\""), 1u);
  // The record written back is the one read.
  const TextSaveObject again = a->ToSaveObject(0);
  EXPECT_EQ(again.color, "1/0/0/1");
  EXPECT_EQ(again.fontStyle, "Bold");
  EXPECT_EQ(again.text, "Hello");
}

}  // namespace
}  // namespace cb
