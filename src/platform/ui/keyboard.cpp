#include "platform/ui/keyboard.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/render/graphics.h"
#include "platform/text/translate.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/system_text_input.h"
#include "platform/ui/ui_canvas.h"

namespace cb {

namespace {

constexpr const char* kFieldName = "OnScreenKeyboard";

// The world's field, found once: asked every frame, a search of the scene would cost.
struct FieldSlot {
  Ref<KeyboardField> field;
  // A search that found nothing is remembered too, so later calls that must not create a field
  // return at once. A call that may create one searches again first, which avoids a second field.
  bool searched = false;
};

KeyboardField* fieldOf(World& world, bool create) {
  FieldSlot& slot = world.state<FieldSlot>();
  if (KeyboardField* f = slot.field.get()) return f;
  if (!slot.searched || create) {
    slot.searched = true;
    if (auto* f = world.findObjectOfType<KeyboardField>(true)) {
      slot.field = f->ref<KeyboardField>();
      return f;
    }
  }
  if (!create) return nullptr;
  Node* root = world.createNode(kFieldName);
  root->setPersistent(true);
  auto* f = root->addComponent<KeyboardField>();
  slot.field = f->ref<KeyboardField>();
  return f;
}

// In UTF-8 the bytes after a character's first have the form 10xxxxxx. "é" is C3 A9: A9 masked
// gives 80, C3 gives C0, so only A9 is a continuation.
bool continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

void OnScreenKeyboard::setText(std::string t) {
  text_ = std::move(t);
  caret_ = text_.size();
}

void OnScreenKeyboard::finish() {
  // Only the first ending counts: a cancel after a finish changes nothing, and the other way
  // round.
  if (status_ != Status::Visible) return;
  status_ = Status::Done;
  closed();
}

void OnScreenKeyboard::cancel() {
  if (status_ != Status::Visible) return;
  status_ = Status::Canceled;
  closed();
}

void OnScreenKeyboard::closed() {
  // What was being composed is dropped with the keyboard, as a phone does.
  composition_.clear();
  compositionCursor_ = 0;
}

void OnScreenKeyboard::setCaret(size_t index) {
  // An index inside a character steps back to its start: in "aé", bytes 61 C3 A9, index 2 becomes
  // 1. The end of the text is a valid caret position, but there is no byte there to read.
  index = std::min(index, text_.size());
  while (index > 0 && index < text_.size() && continuation(text_[index]))
    --index;
  caret_ = index;
}

// Counts code points, not bytes, and stops at either end of the text. From the end of "aé" one
// step left goes from 3 over the continuation byte to 1.
void OnScreenKeyboard::moveCaret(int characters) {
  for (; characters < 0 && caret_ > 0; ++characters) {
    --caret_;
    while (caret_ > 0 && continuation(text_[caret_]))
      --caret_;
  }
  for (; characters > 0 && caret_ < text_.size(); --characters) {
    ++caret_;
    while (caret_ < text_.size() && continuation(text_[caret_]))
      ++caret_;
  }
}

// The composed piece is kept apart from text_ and only joined in by shownText, so the input method
// can replace or drop it without touching what was entered.
void OnScreenKeyboard::setComposition(std::string text, size_t cursor) {
  if (status_ != Status::Visible) return;
  composition_ = std::move(text);
  compositionCursor_ = std::min(cursor, composition_.size());
}

std::string OnScreenKeyboard::shownText() const {
  if (composition_.empty()) return text_;
  std::string out = text_;
  out.insert(caret_, composition_);
  return out;
}

void OnScreenKeyboard::setInputArea(Rect screenRect) {
  // Stored before the refresh, which reads it back through inputRect.
  inputArea_ = screenRect;
  if (KeyboardField* f = field_.get()) f->refresh();
}

void OnScreenKeyboard::setShowsTextItself(bool on) {
  showsTextItself_ = on;
  if (KeyboardField* f = field_.get()) f->refresh();
}

void OnScreenKeyboard::insert(std::string_view utf8) {
  // Inserts at the old caret and then moves past the new bytes; callers check the status
  // themselves.
  text_.insert(caret_, utf8);
  caret_ += utf8.size();
}

void OnScreenKeyboard::typeText(std::string_view utf8) {
  if (status_ != Status::Visible) return;
  std::string kept;
  for (char c : utf8) {
    // Line breaks end the text; other control characters are dropped.
    if (c == '\n' || c == '\r') {
      // What came before the break still goes in and the rest is dropped: "ab\ncd" inserts "ab"
      // and finishes.
      insert(kept);
      finish();
      return;
    }
    // The cast matters where char is signed: the bytes of "é" would be negative and be dropped as
    // control characters.
    if (static_cast<unsigned char>(c) >= 0x20) kept += c;
  }
  insert(kept);
}

void OnScreenKeyboard::paste(std::string_view utf8) {
  if (status_ != Status::Visible) return;
  std::string kept;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    // Skips the first half of a "\r\n" pair, so that it becomes one space and not two. Unlike in
    // typeText, a line break does not end the session.
    if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    if (c == '\n' || c == '\r' || c == '\t')
      kept += ' ';  // a text on the drawing is one line
    else if (static_cast<unsigned char>(c) >= 0x20)
      kept += c;
  }
  insert(kept);
}

void OnScreenKeyboard::backspace() {
  if (status_ != Status::Visible || caret_ == 0) return;
  // moveCaret finds the start of the previous character, and everything from there to the old
  // caret goes, so no partial character is left.
  const size_t end = caret_;
  moveCaret(-1);
  text_.erase(caret_, end - caret_);
}

void OnScreenKeyboard::deleteForward() {
  if (status_ != Status::Visible || caret_ >= text_.size()) return;
  size_t end = caret_ + 1;
  while (end < text_.size() && continuation(text_[end]))
    ++end;
  text_.erase(caret_, end - caret_);
}

std::shared_ptr<OnScreenKeyboard> OnScreenKeyboard::open(World& world, std::string text,
                                                         KeyboardType type) {
  KeyboardField* field = fieldOf(world, true);
  // Whoever still holds the old session sees it as cancelled, unless it had already ended.
  if (field->keyboard_) field->keyboard_->cancel();
  auto kb = std::make_shared<OnScreenKeyboard>();
  kb->setText(std::move(text));
  kb->type_ = type;
  kb->field_ = field->ref<KeyboardField>();
  field->keyboard_ = kb;
  field->openedFrame_ = world.time().frameCount;
  // Whatever an input method was composing before belongs to no one now.
  world.input().compose({}, 0);
  // Comes after keyboard_ is set, because show reads it to decide on the panel and the input area.
  field->show(true);
  return kb;
}

std::shared_ptr<OnScreenKeyboard> OnScreenKeyboard::current(World& world) {
  KeyboardField* field = fieldOf(world, false);
  // A session that has ended stays in the field until its next update, but no longer counts as
  // current.
  if (field == nullptr || !field->keyboard_ || !field->keyboard_->active()) return nullptr;
  return field->keyboard_;
}

bool KeyboardField::windowed() const {
  // Without a window the system's text input and clipboard are left alone, while keys and text
  // from the World's input still work.
  const GraphicsDevice* g = world().graphics();
  return g != nullptr && !g->headless();
}

void KeyboardField::awake() {
  // A canvas above every other, with a rounded field and a Done button along the top.
  auto* canvas = node().addComponent<UICanvas>();
  canvas->setSortingOrder(10000);
  Node* container = world().createNode("KeyboardPanel", &node());
  panel_ = container->ref();
  rectOf(*container).set({0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-48, 150});
  Node* shadow = world().createNode("KeyboardShadow", container);
  rectOf(*shadow).stretch(0, -8, 0, 8);
  auto* sh = shadow->addComponent<Image>();
  sh->setRounded(36);
  sh->setColor({0.1f, 0.08f, 0.2f, 0.16f});
  Node* panel = world().createNode("KeyboardField", container);
  rectOf(*panel).stretch();
  auto* bg = panel->addComponent<Image>();
  bg->setRounded(36);
  bg->setColor({1, 1, 1, 0.98f});
  Node* text = world().createNode("KeyboardText", panel);
  rectOf(*text).stretch(40, 20, 220, 20);
  auto* label = text->addComponent<Label>();
  label->setFont("Quicksand");
  label->setFontSize(48);
  label->setWordWrap(false);
  // A long text gets smaller rather than running under the Done button.
  label->setAutoSize(true);
  label->setAutoSizeRange(20, 48);
  label->setRichText(false);
  label->setAlignment(TextAnchor::MiddleLeft);
  label->setColor({0.2f, 0.2f, 0.28f, 1});
  label_ = label->ref<Label>();
  Node* done = world().createNode("KeyboardDone", panel);
  rectOf(*done).set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {180, 110});
  auto* dbg = done->addComponent<Image>();
  dbg->setRounded(55);
  dbg->setColor({0.36f, 0.72f, 0.45f, 1});
  auto* button = done->addComponent<Button>();
  button->onClick.add([this] {
    if (keyboard_) keyboard_->finish();
  });
  Node* doneLabel = world().createNode("KeyboardDoneLabel", done);
  rectOf(*doneLabel).stretch();
  auto* dl = doneLabel->addComponent<Label>();
  dl->setFont("Quicksand");
  dl->setFontSize(44);
  dl->setFontStyle(font_style::Bold);
  // A longer word than "Done" gets smaller instead of breaking in two.
  dl->setAutoSize(true);
  dl->setAutoSizeRange(20, 44);
  dl->setText(tr("Done"));
  show(false);
}

RectInt KeyboardField::inputRect() const {
  // Input methods put their candidate window next to the text (window y runs down).
  Rect r;
  // An area given by the session wins over the panel. The y axis is flipped from the rectangle's
  // top edge: on a screen 1000 high, y 800 with height 150 has its top at 950 and gives window y
  // 50.
  if (keyboard_ && keyboard_->inputArea())
    r = *keyboard_->inputArea();
  else if (Node* p = panel_.get())
    r = rectOf(*p).screenBounds();
  return {static_cast<int>(std::lround(r.x)),
          world().screen().height - static_cast<int>(std::lround(r.yMax())),
          static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
}

void KeyboardField::show(bool on) {
  // A session that shows its text itself hides the panel, but system text input still runs for it.
  if (Node* p = panel_.get()) p->setActive(on && keyboard_ && !keyboard_->showsTextItself());
  if (!windowed()) return;
  if (on) {
    const RectInt area = inputRect();
    // Starts once per stretch of input; afterwards only a changed area is passed on. The flag
    // keeps start and stop paired however often show is called.
    if (!textInputStarted_) {
      SystemTextInput::start(area);
      textInputStarted_ = true;
    } else if (!(area == inputRect_)) {
      SystemTextInput::setArea(area);
    }
    inputRect_ = area;
  } else if (textInputStarted_) {
    SystemTextInput::stop();
    textInputStarted_ = false;
  }
}

void KeyboardField::refresh() {
  show(keyboard_ && keyboard_->active());
}

void KeyboardField::update() {
  // This copy keeps the session alive to the end of the function, even after keyboard_ is reset
  // below.
  auto kb = keyboard_;
  if (!kb) return;
  if (kb->active()) {
    const Input& in = world().input();
    const bool fresh = openedFrame_ == world().time().frameCount;
    // While an input method composes, the keys are its own.
    const bool composing = !in.composition().empty();
    for (const KeyPress& k : in.keysDown()) {
      // Once return or escape has ended the session, the remaining keys of the frame are ignored.
      if (composing || !kb->active()) break;
      if (k.key == "backspace") kb->backspace();
      if (k.key == "delete") kb->deleteForward();
      if (k.key == "left") kb->moveCaret(-1);
      if (k.key == "right") kb->moveCaret(1);
      if (k.key == "home") kb->caretToStart();
      if (k.key == "end") kb->caretToEnd();
      if (k.key == "return" || k.key == "keypad enter") kb->finish();
      if (k.key == "escape") kb->cancel();
      if (k.key == "v" && k.ctrl && windowed()) kb->paste(SystemTextInput::clipboardText());
    }
    // Text of the frame the keyboard opened in was meant for something else.
    if (!fresh && !in.textInput().empty()) kb->typeText(in.textInput());
    if (kb->active()) kb->setComposition(in.composition(), in.compositionCursor());
  }
  // Also runs in the frame the session ends, so the label gets the final text, without caret or
  // underline.
  if (Label* l = label_.get()) {
    l->setText(kb->shownText());
    l->setCaret(kb->active() ? std::optional<size_t>(kb->shownCaret()) : std::nullopt);
    l->setUnderlined(kb->composition().empty() ? std::nullopt
                                               : std::optional(kb->compositionRange()));
  }
  // The holder of the session can still read its text and status after the field lets go.
  if (!kb->active()) {
    keyboard_.reset();
    show(false);
  }
}

void KeyboardField::onDestroy() {
  // Leaves no session looking active without a field to feed it; show then stops the system's text
  // input if it was running.
  if (keyboard_) keyboard_->cancel();
  show(false);
}

}  // namespace cb
