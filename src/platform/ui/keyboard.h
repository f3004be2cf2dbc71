// The on-screen keyboard. Opened with a starting text, it reports whether it is active,
// its text, and whether the user is done. In the window it takes the system's text input
// (typing, pasting, input methods) into a field shown over the canvas; Enter or the Done
// button ends it. Headless, the text a script types arrives in one frame and ends it.
#pragma once

#include <memory>
#include <string>

#include "platform/core/node.h"

namespace cb {

class World;
class Label;

enum class KeyboardType { Default, ASCIICapable, NumberPad, URL, EmailAddress };

class OnScreenKeyboard {
 public:
  enum class Status { Visible, Done, Canceled };

  // Opens the keyboard (closing one that is open) and answers its handle.
  static std::shared_ptr<OnScreenKeyboard> open(World& world, std::string text,
                                                KeyboardType type = KeyboardType::Default);
  // The open keyboard, nothing when none is.
  static std::shared_ptr<OnScreenKeyboard> current(World& world);

  bool active() const { return status_ == Status::Visible; }
  bool done() const { return status_ == Status::Done; }
  Status status() const { return status_; }
  const std::string& text() const { return text_; }
  void setText(std::string t) { text_ = std::move(t); }
  KeyboardType type() const { return type_; }
  // Ends it as if the user pressed Done.
  void finish();
  void cancel();

  // What the field does with a frame's input (public for the field and the tests).
  void typeText(std::string_view utf8);
  void backspace();

 private:
  friend class KeyboardField;
  std::string text_;
  KeyboardType type_ = KeyboardType::Default;
  Status status_ = Status::Visible;
};

// The field over the canvas that feeds the open keyboard from the frame's input.
class KeyboardField : public Component {
 public:
  KeyboardField() = default;
  KeyboardField(const KeyboardField&) = delete;

  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  friend class OnScreenKeyboard;
  void show(bool on);
  bool windowed() const;

  std::shared_ptr<OnScreenKeyboard> keyboard_;
  Ref<Node> panel_;
  Ref<Label> label_;
  bool textInputStarted_ = false;
  int64_t openedFrame_ = -1;
};

}  // namespace cb
