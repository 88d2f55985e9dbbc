#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Image;
class RectTransform;
class Text;

// A one-line text entry. Tapping it takes keyboard focus (the backend then shows the
// keyboard and sends text and keys); Enter, Escape or tapping elsewhere ends the edit.
// - The text component shows the text (or one mask character per character when the input
//   type is Password); the placeholder shows while the field is empty and not focused.
// - Content types restrict what can be typed: e-mail and password take any visible
//   character except spaces, numbers take digits (a leading minus, one decimal point).
// - onValueChanged is raised for every change made by typing or by SetText; SetTextWithoutNotify
//   changes the text silently. onEndEdit is raised with the text when focus leaves.
// The text component should sit in a masked area child of the field, so that a long text
// scrolls under the mask to keep the caret in view.
class InputField final : public Selectable,
                         public IPointerClickHandler,
                         public ISelectHandler,
                         public ITextInputHandler {
  public:
    enum class ContentType : uint8_t {
        Standard,
        EmailAddress,
        Password,
        Pin,
        IntegerNumber,
        DecimalNumber
    };
    enum class InputType : uint8_t { Standard, Password };

    // Not owned; both must be on this object or below it.
    void SetTextComponent(Text* text);
    void SetPlaceholder(Text* placeholder);
    Text* textComponent() const { return text_; }

    const std::string& text() const { return value_; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    ContentType contentType() const { return contentType_; }
    // Password also sets the input type to Password; the others to Standard.
    void SetContentType(ContentType type);
    InputType inputType() const { return inputType_; }
    void SetInputType(InputType type);
    // 0: no limit; counted in characters (code points).
    void SetCharacterLimit(int limit) { characterLimit_ = limit < 0 ? 0 : limit; }
    void SetMaskCharacter(std::string utf8) { mask_ = std::move(utf8); }
    void SetCaretColor(Color c) { caretColor_ = c; }

    bool isFocused() const { return focused_; }
    // Takes or gives up keyboard focus, as a tap on it or elsewhere would.
    void ActivateInputField();
    void DeactivateInputField();
    // Caret as a byte offset into text(), always on a character boundary.
    size_t caretPosition() const { return caret_; }
    void SetCaretPosition(size_t byteOffset);
    // Re-shows the label now (after the input type changed, for example).
    void ForceLabelUpdate();

    Event<const std::string&>& onValueChanged() { return onValueChanged_; }
    Event<const std::string&>& onEndEdit() { return onEndEdit_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view utf8) override;
    void OnEditKey(EditKey key) override;

  protected:
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void Assign(std::string text, bool notify);
    // Keeps what the content type allows, at most `roomInCharacters`; `inserting` into the
    // current value (which matters for the single decimal point).
    std::string Filter(std::string_view utf8, size_t roomInCharacters, bool inserting) const;
    std::string Shown() const;
    // Byte offset in the shown label of a byte offset in the value.
    size_t ShownOffset(size_t valueOffset) const;
    void EnsureCaret();
    void PlaceCaret();

    Text* text_ = nullptr;
    Text* placeholder_ = nullptr;
    std::string value_;
    ContentType contentType_ = ContentType::Standard;
    InputType inputType_ = InputType::Standard;
    int characterLimit_ = 0;
    std::string mask_ = "\xE2\x80\xA2";  // U+2022 bullet
    Color caretColor_{0.12f, 0.14f, 0.2f, 1.0f};
    bool focused_ = false;
    size_t caret_ = 0;
    double blinkStart_ = 0.0;
    float scroll_ = 0.0f;
    Image* caretImage_ = nullptr;
    Event<const std::string&> onValueChanged_;
    Event<const std::string&> onEndEdit_;
};

}  // namespace engine
