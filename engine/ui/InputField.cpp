/*
 * Keeps an edited value as UTF-8 and holds a label, a placeholder and a caret image in step with
 * it. Text arrives whole through Assign or in pieces through OnTextInput, and both pass it through
 * Filter. A change updates the value and caret, then the label, and raises onValueChanged last, so
 * listeners see the finished state. The caret is a byte offset into the value, which ShownOffset
 * translates for a label that may show mask characters. LateUpdate places the caret and scrolls
 * the label, also without focus, when the scroll returns to zero.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

// One full blink in units of unscaledTime; PlaceCaret lights the caret for the first 55 percent,
// about 0.58.
constexpr double kBlinkPeriod = 1.06;
constexpr float kCaretWidth = 4.0f;

// Covers the no-break, ideographic and fixed-width spaces besides the plain one. Tabs and line
// breaks need no test, as Filter drops control characters first.
bool IsSpace(uint32_t cp) {
    return cp == ' ' || cp == 0xA0 || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200A);
}

}  // namespace

void InputField::SetTextComponent(Text* text) {
    text_ = text;
    if (text_ != nullptr) {
        // Typed markup must show literally: if tags were interpreted, offsets in the value would
        // no longer match offsets in the label.
        text_->SetRichText(false);
        text_->SetWrap(false);
        text_->SetRaycastTarget(false);
    }
    ForceLabelUpdate();
}

void InputField::SetPlaceholder(Text* placeholder) {
    placeholder_ = placeholder;
    if (placeholder_ != nullptr)
        placeholder_->SetRaycastTarget(false);
    ForceLabelUpdate();
}

void InputField::SetText(std::string text) {
    Assign(std::move(text), true);
}
void InputField::SetTextWithoutNotify(std::string text) {
    Assign(std::move(text), false);
}

void InputField::Assign(std::string text, bool notify) {
    // The new text replaces the old, so a decimal point in the old value must not count against
    // it; hence inserting is false.
    std::string filtered =
        Filter(text, characterLimit_ > 0 ? static_cast<size_t>(characterLimit_) : SIZE_MAX, false);
    // Compared after filtering, so a text that differs only in refused characters raises no event
    // and leaves the caret alone.
    if (filtered == value_)
        return;
    value_ = std::move(filtered);
    caret_ = value_.size();
    ForceLabelUpdate();
    if (notify)
        onValueChanged_.Invoke(value_);
}

// This overrides an earlier SetInputType, so call that afterwards to show a password in clear. The
// held value is not filtered again and may contain characters the new type refuses.
void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    inputType_ = type == ContentType::Password ? InputType::Password : InputType::Standard;
    ForceLabelUpdate();
}

void InputField::SetInputType(InputType type) {
    inputType_ = type;
    ForceLabelUpdate();
}

std::string InputField::Filter(std::string_view utf8, size_t room, bool inserting) const {
    std::string out;
    size_t count = 0;
    bool hasPoint = inserting && value_.find('.') != std::string::npos;
    bool first = true;
    // utf8::Next advances i, so the loop has no step of its own. Refused characters do not use up
    // room.
    for (size_t i = 0; i < utf8.size() && count < room;) {
        uint32_t cp = utf8::Next(utf8, i);
        // Skipped before first is cleared, so a leading control character does not cost a minus
        // its place.
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0))
            continue;  // controls, line breaks
        bool ok = true;
        switch (contentType_) {
            case ContentType::Standard:
                break;
            case ContentType::EmailAddress:
            case ContentType::Password:
                ok = !IsSpace(cp);
                break;
            case ContentType::Pin:
                ok = cp >= '0' && cp <= '9';
                break;
            case ContentType::IntegerNumber:
                // The minus must be the first character that is not a control: "-5" stays, while
                // "5-3" becomes "53" and "a-5" becomes "5".
                ok = (cp >= '0' && cp <= '9') || (cp == '-' && first && out.empty());
                break;
            case ContentType::DecimalNumber:
                // "1.2.3" becomes "1.23"; inserted into a value that already has a point, it
                // becomes "123".
                ok = (cp >= '0' && cp <= '9') || (cp == '-' && first && out.empty()) ||
                     (cp == '.' && !hasPoint);
                if (cp == '.' && ok)
                    hasPoint = true;
                break;
        }
        first = false;
        if (!ok)
            continue;
        utf8::Append(out, cp);
        ++count;
    }
    return out;
}

std::string InputField::Shown() const {
    if (inputType_ != InputType::Password)
        return value_;
    std::string s;
    const size_t n = utf8::CountCodePoints(value_);
    for (size_t i = 0; i < n; ++i)
        s += mask_;
    return s;
}

size_t InputField::ShownOffset(size_t valueOffset) const {
    if (inputType_ != InputType::Password)
        return valueOffset;
    // With the three byte bullet as mask, offset 3 in "aé" (1 + 2 bytes) is two characters, so 6
    // in the label.
    return utf8::CountCodePoints(std::string_view(value_).substr(0, valueOffset)) * mask_.size();
}

void InputField::ForceLabelUpdate() {
    if (text_ != nullptr) {
        text_->SetText(Shown());
        text_->SetEnabled(!value_.empty() || focused_ || placeholder_ == nullptr);
    }
    if (placeholder_ != nullptr)
        placeholder_->SetEnabled(value_.empty() && !focused_);
}

void InputField::ActivateInputField() {
    Canvas* c = nullptr;
    // The search starts at the field's own object and stops at the nearest canvas. Focus goes
    // through that canvas's event system so that its record of the selection agrees; without a
    // canvas the field focuses itself.
    for (GameObject* o = &gameObject(); o != nullptr && c == nullptr; o = o->Parent())
        c = o->GetComponent<Canvas>();
    if (c != nullptr) {
        c->Root().Events().SetSelected(&gameObject());
    } else {
        OnSelect();
    }
}

void InputField::DeactivateInputField() {
    if (!focused_)
        return;
    Canvas* c = nullptr;
    for (GameObject* o = &gameObject(); o != nullptr && c == nullptr; o = o->Parent())
        c = o->GetComponent<Canvas>();
    // The selection is cleared only while it is still this field, so one that has moved to another
    // object is left alone.
    if (c != nullptr && c->Root().Events().currentSelected() == &gameObject()) {
        c->Root().Events().SetSelected(nullptr);
    } else {
        OnDeselect();
    }
}

void InputField::SetCaretPosition(size_t byteOffset) {
    caret_ = std::min(byteOffset, value_.size());
    // Steps back over UTF-8 continuation bytes (10xxxxxx): offset 1 in "é" becomes 0. The end of
    // the text is a boundary already.
    while (caret_ > 0 && caret_ < value_.size() &&
           (static_cast<unsigned char>(value_[caret_]) & 0xC0) == 0x80)
        --caret_;
    blinkStart_ = Time().unscaledTime;
}

void InputField::OnSelect() {
    if (!IsInteractable())
        return;
    focused_ = true;
    caret_ = value_.size();
    blinkStart_ = Time().unscaledTime;
    ForceLabelUpdate();
}

void InputField::OnDeselect() {
    if (!focused_)
        return;
    // Cleared before the event, so a listener that calls DeactivateInputField returns at once and
    // onEndEdit is not raised twice.
    focused_ = false;
    ForceLabelUpdate();
    onEndEdit_.Invoke(value_);
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // Tested after the base class has handled the press, so focus gained during that call counts.
    if (!focused_ || text_ == nullptr)
        return;
    // Caret to the character boundary nearest the press.
    Vector2 local;
    if (!text_->rectTransform().ScreenPointToLocal(e.position, local))
        return;
    // The offsets measured below need a layout that matches the current text.
    text_->UpdateLayout();
    std::vector<size_t> bounds = TextLayout::GraphemeBoundaries(value_);
    size_t best = value_.size();
    float bestDistance = INFINITY;
    for (size_t b : bounds) {
        float x = text_->LocalXOfOffset(ShownOffset(b), nullptr);
        // Strictly less, so a press exactly halfway picks the earlier boundary. Boundaries come
        // from the value but are measured in the shown label.
        if (std::fabs(x - local.x) < bestDistance) {
            bestDistance = std::fabs(x - local.x);
            best = b;
        }
    }
    SetCaretPosition(best);
}

void InputField::OnPointerClick(PointerEventData&) {}

void InputField::OnTextInput(std::string_view utf8) {
    if (!focused_ || !IsInteractable())
        return;
    size_t have = utf8::CountCodePoints(value_);
    // The limit may have been lowered below the current length, so the subtraction is guarded
    // against wrapping: limit 10 with 8 held leaves 2, with 12 held leaves 0.
    size_t room = characterLimit_ > 0
                      ? (have >= static_cast<size_t>(characterLimit_) ? 0 : characterLimit_ - have)
                      : SIZE_MAX;
    std::string add = Filter(utf8, room, true);
    if (contentType_ == ContentType::IntegerNumber || contentType_ == ContentType::DecimalNumber) {
        // Filter judges a minus by its place in the added text alone; with the caret at 1, an
        // added "-5" is cut to "5".
        if (caret_ > 0 && !add.empty() && add[0] == '-')
            add.erase(0, 1);  // a minus only in front
    }
    if (add.empty())
        return;
    value_.insert(caret_, add);
    caret_ += add.size();
    blinkStart_ = Time().unscaledTime;
    ForceLabelUpdate();
    onValueChanged_.Invoke(value_);
}

void InputField::OnEditKey(EditKey key) {
    if (!focused_)
        return;
    // Computed once from the unedited value, so previous and next must be called before value_
    // changes.
    std::vector<size_t> bounds = TextLayout::GraphemeBoundaries(value_);
    // Gives the last boundary before the caret, or 0. Backspace thus removes a letter and its
    // combining accent together.
    auto previous = [&] {
        size_t p = 0;
        for (size_t b : bounds) {
            if (b < caret_)
                p = b;
        }
        return p;
    };
    auto next = [&] {
        for (size_t b : bounds) {
            if (b > caret_)
                return b;
        }
        return value_.size();
    };
    blinkStart_ = Time().unscaledTime;
    switch (key) {
        case EditKey::Backspace:
            if (caret_ > 0) {
                size_t p = previous();
                value_.erase(p, caret_ - p);
                caret_ = p;
                ForceLabelUpdate();
                onValueChanged_.Invoke(value_);
            }
            break;
        case EditKey::Delete:
            if (caret_ < value_.size()) {
                // The caret stays put, since the following text moves up to it.
                value_.erase(caret_, next() - caret_);
                ForceLabelUpdate();
                onValueChanged_.Invoke(value_);
            }
            break;
        case EditKey::Left:
            caret_ = previous();
            break;
        case EditKey::Right:
            caret_ = next();
            break;
        case EditKey::Home:
            caret_ = 0;
            break;
        case EditKey::End:
            caret_ = value_.size();
            break;
        case EditKey::Enter:
        // Both keys end the edit and keep the typed text; Escape restores nothing.
        case EditKey::Escape:
            DeactivateInputField();
            break;
        case EditKey::Tab:
            break;
    }
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Raises onEndEdit if the field was being edited.
    DeactivateInputField();
    if (caretImage_ != nullptr)
        caretImage_->SetEnabled(false);
}

void InputField::EnsureCaret() {
    if (caretImage_ != nullptr || text_ == nullptr)
        return;
    // A child of the label, so it moves along when the label scrolls; it stays hidden until
    // PlaceCaret has positioned it.
    RectTransform& rt = RectTransform::Create(scene(), "Caret", &text_->rectTransform());
    caretImage_ = &rt.gameObject().AddComponent<Image>();
    caretImage_->SetRaycastTarget(false);
    caretImage_->SetEnabled(false);
}

void InputField::PlaceCaret() {
    if (text_ == nullptr)
        return;
    EnsureCaret();
    RectTransform& trt = text_->rectTransform();
    text_->UpdateLayout();
    int line = 0;
    const float x = text_->LocalXOfOffset(ShownOffset(caret_), &line);
    const Rect r = trt.rect();
    // Scroll the label under its mask so that the caret stays in view; the label's own
    // width is the window onto the text.
    const float view = r.width;
    const float textWidth = text_->Layout().Width();
    const float cx = x - r.xMin();
    const float before = scroll_;
    // With a view of 200 and a caret at 250, scroll becomes 54, putting the caret's 4 units
    // against the right edge. Moving back to 30 sets scroll to 30, the left edge. In between, the
    // scroll stays as it is.
    if (textWidth + kCaretWidth <= view) {
        scroll_ = 0.0f;
    } else if (cx - scroll_ > view - kCaretWidth) {
        scroll_ = cx - view + kCaretWidth;
    } else if (cx - scroll_ < 0.0f) {
        scroll_ = cx;
    }
    if (!focused_)
        scroll_ = 0.0f;
    if (scroll_ != before)
        trt.SetAnchoredPosition(trt.anchoredPosition() + Vector2(before - scroll_, 0.0f));
    const float lineHeight = text_->Layout().LineHeight();
    const float top = text_->LineOrigin(line).y;
    RectTransform& crt = RectTransform::Of(caretImage_->gameObject());
    crt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    crt.SetPivot({0.5f, 0.5f});
    crt.SetSizeDelta({kCaretWidth, lineHeight * 0.8f});
    // The pivot is central, so half the width is added to put the caret's left edge at the text
    // position.
    crt.SetLocalPosition({x + kCaretWidth * 0.5f, top - lineHeight * 0.5f, 0.0f});
    // Edits and caret moves reset blinkStart_, so the phase restarts at 0 with the caret lit.
    const double phase = std::fmod(Time().unscaledTime - blinkStart_, kBlinkPeriod);
    caretImage_->SetColor(caretColor_);
    caretImage_->SetEnabled(focused_ && phase < kBlinkPeriod * 0.55);
}

void InputField::LateUpdate() {
    PlaceCaret();
}

}  // namespace engine
