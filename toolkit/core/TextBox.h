#pragma once

#include "Control.h"

#include <string>

namespace toolkit {

// An editable text field, drawn natively by the backend (transparent and borderless unless a
// background or border is set). The backend reports the user's edits (TextChanged follows).
class TextBox : public Control {
public:
    TextBox();

    const std::string& Text() const { return text_; }
    // Sets the text; with Caret::ToEnd the caret goes after the last character.
    enum class Caret { Stay, ToEnd };
    void SetText(std::string text, Caret caret = Caret::Stay);
    void PutCaretAtEnd();
    bool IsReadOnly() const { return readOnly_; }
    void SetIsReadOnly(bool v);
    bool AcceptsReturn() const { return multiLine_; }
    void SetAcceptsReturn(bool v);

    Event<> TextChanged;

    NodeKind Kind() const override { return NodeKind::TextInput; }
    void SetForeground(BrushPtr b) override;
    void SetFont(const toolkit::Font& f) override;

    // From the backend: the user changed the text.
    void OnUserEdit(std::string text);
    void OnNodeText(std::string text) override { OnUserEdit(std::move(text)); }
    std::string RefuseNodeText(std::string_view text) override;
    // A typed character goes to the end of the text (where the caret stands while the reader types);
    // Backspace takes the last character back.
    bool TypeKey(int key, std::string_view text) override;

protected:
    Size MeasureOverride(Size available) override;
    void EmitContent(RenderBatch& batch, std::uint32_t dirty) override;

private:
    std::string text_;
    bool readOnly_ = false;
    bool multiLine_ = false;
    bool caretToEnd_ = false;
};

} // namespace toolkit
