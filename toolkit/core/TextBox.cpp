/*
 * Keeps the text of an input field in step with the backend's native control. Changes made by the
 * program are marked dirty and go out in EmitContent, while the user's edits come in through
 * OnUserEdit and are stored without being sent back. Text and caret travel separately from the
 * look of the input, so a change of font does not resend the value.
 */
#include "TextBox.h"

#include "Host.h"
#include "KeyCodes.h"

namespace toolkit {

TextBox::TextBox() {
    SetIsTabStop(true);
    SetTakesMouse(true);
    SetCursor(Cursor::IBeam);
}

void TextBox::SetText(std::string text, Caret caret) {
    const bool caretToEnd = caret == Caret::ToEnd;
    // Equal text still goes on when the caret is to move, as the caret is sent together with the
    // value.
    if (text == text_ && !caretToEnd) return;
    const bool changed = text != text_;
    text_ = std::move(text);
    // The request holds until it is sent; a later call with Caret::Stay does not cancel it.
    caretToEnd_ = caretToEnd_ || caretToEnd;
    MarkDirty(DirtyValue);
    if (changed) TextChanged.Raise();
}

void TextBox::PutCaretAtEnd() {
    caretToEnd_ = true;
    MarkDirty(DirtyValue);
}

void TextBox::SetIsReadOnly(bool v) {
    if (readOnly_ == v) return;
    readOnly_ = v;
    MarkDirty(DirtyInput);
}

void TextBox::SetAcceptsReturn(bool v) {
    if (multiLine_ == v) return;
    multiLine_ = v;
    MarkDirty(DirtyInput);
}

void TextBox::SetForeground(BrushPtr b) {
    Control::SetForeground(std::move(b));
    MarkDirty(DirtyInput);
}

void TextBox::SetFont(const toolkit::Font& f) {
    Control::SetFont(f);
    MarkDirty(DirtyInput);
}

void TextBox::OnUserEdit(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    TextChanged.Raise();
}

// Has the stored text sent again and returns what was added after it: "abc" over "ab" gives "c".
// An edit elsewhere gives an empty string.
std::string TextBox::RefuseNodeText(std::string_view text) {
    MarkDirty(DirtyValue);
    if (text.size() <= text_.size() || text.substr(0, text_.size()) != text_) return {};
    return std::string(text.substr(text_.size()));
}

bool TextBox::TypeKey(int key, std::string_view text) {
    if (readOnly_ || !IsEnabled()) return false;
    std::string typed = text_;
    if (key == Keys::Backspace) {
        // Whole characters: the continuation bytes of UTF-8 go with their lead byte.
        while (!typed.empty() && (static_cast<unsigned char>(typed.back()) & 0xC0) == 0x80)
            typed.pop_back();
        // Takes the lead byte: for a two-byte character the loop removed the second byte and this
        // removes the first.
        if (!typed.empty()) typed.pop_back();
    } else if (!text.empty() && (multiLine_ || text.find('\n') == std::string_view::npos)) {
        typed += text;
    } else {
        return false;
    }
    SetText(std::move(typed), Caret::ToEnd);
    return true;
}

Size TextBox::MeasureOverride(Size) {
    const Size chrome = ChromeSize();
    const Host* h = GetHost() ? GetHost() : Host::TryCurrent();
    const double line = h ? h->Metrics().LineHeight(Font()) : Font().Size;
    return {chrome.Width, chrome.Height + line};
}

void TextBox::EmitContent(RenderBatch& batch, std::uint32_t dirty) {
    Control::EmitContent(batch, dirty);
    if (dirty & DirtyInput) batch.push_back({OpCode::TextInput, Id(), InputLook(multiLine_, readOnly_)});
    if (dirty & DirtyValue) {
        batch.push_back({OpCode::InputValue, Id(), InputValueArgs{text_, caretToEnd_}});
        caretToEnd_ = false;
    }
    // A full send mentions the enabled state just for a disabled box; a partial one sends it
    // either way.
    if ((dirty & DirtyEnabled) && (dirty != DirtyAll || !IsEnabled()))
        batch.push_back({OpCode::Enabled, Id(), IsEnabled()});
}

} // namespace toolkit
