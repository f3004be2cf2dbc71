#include "platform/ui/keyboard.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"

namespace cb::test {
namespace {

using KeyboardTest = UiWorld;

TEST_F(KeyboardTest, OpensWithTextTakesKeysAndEndsOnEnter) {
  EXPECT_EQ(OnScreenKeyboard::current(world), nullptr);
  auto kb = OnScreenKeyboard::open(world, "Hi 中");
  EXPECT_TRUE(kb->active());
  EXPECT_FALSE(kb->done());
  EXPECT_EQ(kb->text(), "Hi 中");
  EXPECT_EQ(OnScreenKeyboard::current(world), kb);
  frame();
  world.input().beginFrame();
  world.input().key({"backspace"});  // removes the whole character, not a byte of it
  world.stepFixed();
  EXPECT_EQ(kb->text(), "Hi ");
  EXPECT_TRUE(kb->active());
  world.input().beginFrame();
  world.input().key({"return"});
  world.stepFixed();
  EXPECT_TRUE(kb->done());
  EXPECT_FALSE(kb->active());
  EXPECT_EQ(OnScreenKeyboard::current(world), nullptr);
}

TEST_F(KeyboardTest, HeadlessAScriptLineTypesTheTextAndEndsIt) {
  auto kb = OnScreenKeyboard::open(world, "");
  frame();
  world.input().beginFrame();
  world.input().text("Hello world");
  world.stepFixed();
  EXPECT_EQ(kb->text(), "Hello world");
  EXPECT_TRUE(kb->done());
  // Text after the end goes nowhere; a new keyboard replaces an old one.
  kb->typeText("more");
  EXPECT_EQ(kb->text(), "Hello world");
  auto second = OnScreenKeyboard::open(world, "a");
  auto third = OnScreenKeyboard::open(world, "b");
  EXPECT_EQ(second->status(), OnScreenKeyboard::Status::Canceled);
  EXPECT_TRUE(third->active());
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
