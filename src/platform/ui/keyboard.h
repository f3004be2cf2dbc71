// The on-screen keyboard. Opened with a starting text, it reports whether it is active,
// its text, and whether the user is done. It edits its text like a text field: a caret that
// the arrow keys, Home, End and a tap move, Backspace and Delete at the caret, typed and
// pasted text inserted there, and the text an input method is still composing. In the window
// it takes the system's text input; its own field over the canvas shows the text unless the
// owner shows it in place. Enter or the Done button ends it, Escape cancels it. Headless, a
// script's typed text arrives in one frame and the keyboard stays open.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/math.h"
#include "platform/core/node.h"

namespace cb {

class World;
class Label;
class KeyboardField;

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
  // Replaces the text; the caret goes to its end.
  void setText(std::string t);
  KeyboardType type() const { return type_; }
  // Ends it as if the user pressed Done.
  void finish();
  void cancel();

  // The caret: a byte index into text(), always at the start of a character.
  size_t caret() const { return caret_; }
  // Puts the caret at the character boundary at or before the index (a tap on the text).
  void setCaret(size_t index);
  void moveCaret(int characters);  // negative: to the left in reading order
  void caretToStart() { setCaret(0); }
  void caretToEnd() { setCaret(text_.size()); }

  // The text an input method is composing at the caret, not yet part of the text, and its
  // cursor (a byte index into it). Empty when nothing is being composed.
  const std::string& composition() const { return composition_; }
  size_t compositionCursor() const { return compositionCursor_; }
  void setComposition(std::string text, size_t cursor);
  // What the owner shows while it is composed: the text with the composition at the caret,
  // where the caret shows in it, and which bytes of it are the composition.
  std::string shownText() const;
  size_t shownCaret() const { return caret_ + compositionCursor_; }
  std::pair<size_t, size_t> compositionRange() const {
    return {caret_, caret_ + composition_.size()};
  }

  // Where the owner shows the text, in screen pixels (origin bottom-left): an input method's
  // candidate window opens next to it. Without one, next to the keyboard's own field.
  void setInputArea(Rect screenRect);
  const std::optional<Rect>& inputArea() const { return inputArea_; }
  // The owner shows the text itself (with the caret and the composition), so the keyboard's
  // own field stays hidden. Off by default.
  void setShowsTextItself(bool on);
  bool showsTextItself() const { return showsTextItself_; }

  // What the field does with a frame's input (public for the field and the tests). A line
  // break in typed text ends the keyboard; pasted text has its line breaks as spaces.
  void typeText(std::string_view utf8);
  void paste(std::string_view utf8);
  void backspace();
  void deleteForward();

 private:
  friend class KeyboardField;
  void insert(std::string_view utf8);
  void closed();

  std::string text_;
  size_t caret_ = 0;
  std::string composition_;
  size_t compositionCursor_ = 0;
  std::optional<Rect> inputArea_;
  bool showsTextItself_ = false;
  KeyboardType type_ = KeyboardType::Default;
  Status status_ = Status::Visible;
  Ref<KeyboardField> field_;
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
  // Shows or hides the field and places the system's text input for the open keyboard.
  void refresh();
  bool windowed() const;
  RectInt inputRect() const;

  std::shared_ptr<OnScreenKeyboard> keyboard_;
  Ref<Node> panel_;
  Ref<Label> label_;
  bool textInputStarted_ = false;
  RectInt inputRect_;
  int64_t openedFrame_ = -1;
};

}  // namespace cb
