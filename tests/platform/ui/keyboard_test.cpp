#include "platform/ui/keyboard.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"

namespace cb::test {
namespace {

class KeyboardTest : public UiWorld {
 protected:
  void key(const char* name, bool ctrl = false) {
    world.input().beginFrame();
    world.input().key({name, ctrl});
    world.stepFixed();
  }
  void type(const char* text) {
    world.input().beginFrame();
    world.input().text(text);
    world.stepFixed();
  }
  void compose(const char* text, size_t cursor) {
    world.input().beginFrame();
    world.input().compose(text, cursor);
    world.stepFixed();
  }
};

TEST_F(KeyboardTest, OpensWithTextTakesKeysAndEndsOnEnter) {
  EXPECT_EQ(OnScreenKeyboard::current(world), nullptr);
  auto kb = OnScreenKeyboard::open(world, "Hi 中");
  EXPECT_TRUE(kb->active());
  EXPECT_FALSE(kb->done());
  EXPECT_EQ(kb->text(), "Hi 中");
  EXPECT_EQ(kb->caret(), kb->text().size());
  EXPECT_EQ(OnScreenKeyboard::current(world), kb);
  frame();
  key("backspace");  // removes the whole character, not a byte of it
  EXPECT_EQ(kb->text(), "Hi ");
  EXPECT_TRUE(kb->active());
  key("return");
  EXPECT_TRUE(kb->done());
  EXPECT_FALSE(kb->active());
  EXPECT_EQ(OnScreenKeyboard::current(world), nullptr);
}

// A script's `type` line leaves the keyboard open, so more typing and keys can follow; a
// separate Enter ends it, Escape cancels it.
TEST_F(KeyboardTest, HeadlessTypedTextLeavesTheKeyboardOpen) {
  auto kb = OnScreenKeyboard::open(world, "");
  type("Hello");
  type(" world");
  EXPECT_EQ(kb->text(), "Hello world");
  EXPECT_TRUE(kb->active());
  key("return");
  EXPECT_TRUE(kb->done());
  // Text after the end goes nowhere; a new keyboard replaces an old one.
  kb->typeText("more");
  EXPECT_EQ(kb->text(), "Hello world");
  auto second = OnScreenKeyboard::open(world, "a");
  auto third = OnScreenKeyboard::open(world, "b");
  EXPECT_EQ(second->status(), OnScreenKeyboard::Status::Canceled);
  EXPECT_TRUE(third->active());
  frame();
  key("escape");
  EXPECT_EQ(third->status(), OnScreenKeyboard::Status::Canceled);
  EXPECT_EQ(third->text(), "b");
}

TEST_F(KeyboardTest, TheCaretMovesAndEditsByCharacters) {
  auto kb = OnScreenKeyboard::open(world, "aé中b");  // bytes: a 0, é 1, 中 3, b 6
  frame();
  struct Step {
    const char* key;   // or nullptr with text typed
    const char* text;  // typed
    const char* expected;
    size_t caret;
  };
  const Step steps[] = {
      {"left", nullptr, "aé中b", 6},     {"left", nullptr, "aé中b", 3},
      {"backspace", nullptr, "a中b", 1}, {"delete", nullptr, "ab", 1},
      {nullptr, "ü", "aüb", 3},          {"home", nullptr, "aüb", 0},
      {"left", nullptr, "aüb", 0},       {"backspace", nullptr, "aüb", 0},
      {"right", nullptr, "aüb", 1},      {"end", nullptr, "aüb", 4},
      {"right", nullptr, "aüb", 4},      {"delete", nullptr, "aüb", 4},
      {nullptr, "\x01!", "aüb!", 5},  // control characters are dropped
  };
  for (const Step& s : steps) {
    if (s.key != nullptr)
      key(s.key);
    else
      type(s.text);
    EXPECT_EQ(kb->text(), s.expected) << (s.key ? s.key : s.text);
    EXPECT_EQ(kb->caret(), s.caret) << (s.key ? s.key : s.text);
  }
  // A tap puts the caret on a character boundary; one inside a character goes to its start.
  kb->setCaret(2);
  EXPECT_EQ(kb->caret(), 1u);
  kb->setCaret(99);
  EXPECT_EQ(kb->caret(), kb->text().size());
  // Pasted text goes in at the caret with its line breaks as spaces; a typed one ends it.
  kb->setCaret(1);
  kb->paste("x\r\ny\tz");
  EXPECT_EQ(kb->text(), "ax y züb!");
  EXPECT_EQ(kb->caret(), 6u);
  EXPECT_TRUE(kb->active());
  kb->typeText("1\n2");
  EXPECT_EQ(kb->text(), "ax y z1üb!");
  EXPECT_TRUE(kb->done());
}

// An input method's composition shows at the caret while it is composed, takes the keys, and
// goes once it is typed or the keyboard closes.
TEST_F(KeyboardTest, TheCompositionShowsAtTheCaretUntilItIsTyped) {
  auto kb = OnScreenKeyboard::open(world, "ab");
  frame();
  key("left");
  compose("にほ", 3);
  EXPECT_EQ(kb->composition(), "にほ");
  EXPECT_EQ(kb->text(), "ab");
  EXPECT_EQ(kb->shownText(), "aにほb");
  EXPECT_EQ(kb->shownCaret(), 4u);
  EXPECT_EQ(kb->compositionRange(), (std::pair<size_t, size_t>{1, 7}));
  frame();  // it lasts from frame to frame
  EXPECT_EQ(kb->composition(), "にほ");
  key("backspace");
  key("return");
  EXPECT_EQ(kb->text(), "ab");
  EXPECT_TRUE(kb->active());
  type("日本");
  EXPECT_EQ(kb->composition(), "");
  EXPECT_EQ(kb->text(), "a日本b");
  EXPECT_EQ(kb->caret(), 7u);
  compose("ご", 3);
  key("escape");  // the method's own while it composes
  EXPECT_TRUE(kb->active());
  kb->finish();
  EXPECT_EQ(kb->composition(), "");
  EXPECT_EQ(kb->shownText(), "a日本b");
  // A new keyboard starts without the old composition.
  auto next = OnScreenKeyboard::open(world, "");
  frame();
  EXPECT_EQ(next->composition(), "");
}

TEST_F(KeyboardTest, TheFieldShowsUnlessTheOwnerShowsTheTextItself) {
  auto kb = OnScreenKeyboard::open(world, "x");
  frame();
  Node* panel = world.find("KeyboardPanel", true);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->activeSelf());
  kb->setShowsTextItself(true);
  kb->setInputArea({100, 200, 300, 80});
  EXPECT_FALSE(panel->activeSelf());
  frame();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(kb->active());
  EXPECT_EQ(kb->inputArea()->x, 100);
  // The next keyboard has its field again.
  OnScreenKeyboard::open(world, "y");
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(KeyboardTest, TheDoneButtonOfTheFieldEndsIt) {
  auto kb = OnScreenKeyboard::open(world, "x");
  frame();
  Node* done = world.find("KeyboardDone");
  ASSERT_NE(done, nullptr);
  tap(rectOf(*done).screenBounds().center());
  EXPECT_TRUE(kb->done());
  frame();
  EXPECT_FALSE(world.find("KeyboardPanel", true)->activeSelf());
}

}  // namespace
}  // namespace cb::test
