#pragma once
// The stake selector: a number with up and down arrow buttons.

#include "Controls.h"

namespace vcl {

// The value steps by one, by the arrow buttons (held down, they repeat) and
// the Up and Down keys only, whatever the modifiers; Page Up, Page Down and the
// wheel change nothing. With EditorEnabled off, typed characters, Backspace and
// pastes of any kind are refused with a beep while the Delete key still works;
// no text can be dropped on it, and text set by assistive technology is
// refused as typing is.
// A text that does not convert reads as MinValue; a value outside the range
// is rewritten as the nearer bound when the focus leaves.
class TSpinEdit : public TWinControl {
public:
    explicit TSpinEdit(TForm* owner);
    int MinValue() const { return m_minValue; }
    void SetMinValue(int value);
    int MaxValue() const { return m_maxValue; }
    void SetMaxValue(int value);
    int Value() const;
    void SetValue(int value);
    bool EditorEnabled() const { return m_editorEnabled; }
    void SetEditorEnabled(bool enabled) { m_editorEnabled = enabled; }
    String Text() const;

    QAccessible::Role QtAccessibleRole() const override { return QAccessible::SpinBox; }
    bool QtHasText() const override { return true; }
    String QtText() const override { return Text(); }
    bool QtEditText(const String& text) override;
    int QtCursorPosition() const override;
    void QtSetCursorPosition(int position) override;
    std::optional<QtRange> QtValue() const override { return QtRange{Value(), m_minValue, m_maxValue}; }
    void QtSetValue(int value) override;

private:
    void ApplyRange();

    int m_minValue = 0;
    int m_maxValue = 100;
    bool m_editorEnabled = true;
};

} // namespace vcl
