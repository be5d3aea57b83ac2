/*
 * Edits one line of UTF-8 text frame by frame. beginEdit saves the text, editFrame applies
 * Backspace and typed input through setText, and endEdit closes the edit and reports it. Keeping
 * text changes in setText means the limit and the change notice also apply to typing and to the
 * restore on Escape.
 */
#include "platform/ui/InputField.h"

#include "platform/input/Input.h"
#include "platform/ui/TextMeasurer.h"

namespace dojo::platform {
namespace {

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte length of the first `limit` characters of a UTF-8 text.
std::size_t prefixBytes(const std::string& text, int limit) {
  int characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the first byte of a character counts. For "aéb" and limit 2 the count reaches 2 at byte
    // 3, where b starts, so the cut never splits the é.
    if (!continuation(text[i]) && characters++ == limit) return i;
  }
  return text.size();
}

// Drops the trailing continuation bytes and then the lead byte, so a multi-byte character
// disappears whole.
void eraseLastCharacter(std::string& text) {
  while (!text.empty() && continuation(text.back())) text.pop_back();
  if (!text.empty()) text.pop_back();
}

// Typed text without control characters (tabs, newlines, delete).
std::string printable(const std::string& typed) {
  std::string result;
  for (char c : typed) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass, which keeps multi-byte characters intact.
    if (u >= 0x20 && u != 0x7F) result += c;
  }
  return result;
}

}  // namespace

void InputField::setText(std::string text) {
  if (characterLimit > 0) text.resize(prefixBytes(text, characterLimit));
  if (text == content) return;
  content = std::move(text);
  if (onValueChanged) onValueChanged(content);
}

void InputField::beginEdit() {
  if (editing || !isInteractable()) return;
  editing = true;
  beforeEdit = content;
}

void InputField::endEdit() {
  if (!editing) return;
  // Cleared before the handler runs, so a handler that calls endEdit again does not cause a second
  // notice.
  editing = false;
  if (onEndEdit) onEndEdit(content);
}

void InputField::editFrame(const Input& input) {
  if (!editing) return;
  if (!isInteractable()) {
    endEdit();
    return;
  }
  std::string next = content;
  if (input.keyDown(KeyCode::Backspace)) eraseLastCharacter(next);
  next += printable(input.textInput());
  // Backspace and typed text are applied together, giving at most one change notice for both.
  setText(std::move(next));
  if (input.keyDown(KeyCode::Escape) || input.buttonDown(ControllerButton::East)) {
    // Restoring comes before endEdit so that onEndEdit receives the old text; onValueChanged also
    // runs if the text differs.
    setText(beforeEdit);
    endEdit();
  } else if (input.keyDown(KeyCode::Return) || input.keyDown(KeyCode::KeypadEnter) ||
             input.buttonDown(ControllerButton::South)) {
    endEdit();
    // A handler may close the panel holding this field; run a copy so it outlives that.
    if (auto handler = onSubmit) handler(content);
  }
}

void InputField::drawSelf(DrawList& list, const Rect& screen, const UiDrawState& state) const {
  list.add(FillRectCommand{screen, withAlpha(stateColor(state), state.alpha)});
  const float pad = textSize * 0.4f;
  const float top = screen.y + (screen.h - textSize) / 2;
  list.add(PushClipCommand{screen});
  if (content.empty() && !editing) {
    list.add(TextCommand{placeholder, screen.x + pad, top, textSize, withAlpha(placeholderColor, state.alpha),
                         TextAlign::Left});
  } else {
    list.add(TextCommand{content, screen.x + pad, top, textSize, withAlpha(textColor, state.alpha),
                         TextAlign::Left});
  }
  if (editing) {
    const float caret = screen.x + pad + measureText(content, textSize);
    list.add(LineCommand{caret, top, caret, top + textSize, withAlpha(textColor, state.alpha), 2});
  }
  list.add(PopClipCommand{});
}

}  // namespace dojo::platform
