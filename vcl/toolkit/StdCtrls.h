#pragma once
// Labels, push buttons, entry boxes and memos.

#include "Controls.h"

#include <vector>

namespace vcl {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// The text a caption shows: an ampersand alone hides, two show one.
String QtShownText(const String& caption);

// A caption painted by its form. With AutoSize on (the default) the box takes
// the caption's size, keeping its Left; an ampersand underlines the next
// character and two of them show one.
class TLabel : public TGraphicControl {
public:
    explicit TLabel(TForm* owner);

    String Caption() const { return m_caption; }
    void SetCaption(const String& caption);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    // A live status (a message line): assistive technology announces each
    // caption that reaches the screen, once, and reads it as the window's status.
    bool LiveStatus() const { return m_liveStatus; }
    void SetLiveStatus(bool live) { m_liveStatus = live; }
    // A live value (a purse): assistive technology announces each new caption
    // that reaches the screen after the caption of its title, once.
    TLabel* LiveTitle() const { return m_liveTitle; }
    void SetLiveValue(TLabel* title) { m_liveTitle = title; }
    // The control the caption names: assistive technology reads the caption
    // as that control's name.
    TWinControl* FocusControl() const { return m_focusControl; }
    void SetFocusControl(TWinControl* control) { m_focusControl = control; }
    // The caption as it shows: an ampersand alone hides, two show one.
    String QtShownCaption() const;

    void QtPaint(QPainter& painter) override;
    QAccessible::Role QtAccessibleRole() const override;
    String QtAccessibleName() const override;
    // It fills its box with its colour.
    QRect QtOpaqueRect() const override { return QtBounds(); }
    bool QtShowsSomething() const override { return !QtShownCaption().isEmpty(); }
    TWinControl* QtLabelledControl() const override { return m_focusControl; }
    bool QtHasText() const override { return true; }
    String QtText() const override { return QtShownCaption(); }

protected:
    void LookChanged() override;

private:
    void AdjustSize();

    String m_caption;
    bool m_autoSize = true;
    TAlignment m_alignment = taLeftJustify;
    bool m_liveStatus = false;
    TLabel* m_liveTitle = nullptr;
    TWinControl* m_focusControl = nullptr;
    String m_announced; // the caption assistive technology was last told of
    bool m_painted = false; // once, its first caption was part of its window's first frame
};

// A push button. It acts on a click, or on Space or Enter while it has the
// focus; no button is a window's default or cancel button.
class TButton : public TWinControl {
public:
    explicit TButton(TForm* owner);
    String Caption() const;
    void SetCaption(const String& caption);
    // Presses the button as a click would (only when it is enabled and visible).
    void QtClick();

    QAccessible::Role QtAccessibleRole() const override { return QAccessible::PushButton; }
    String QtAccessibleName() const override;
    bool QtPressable() const override { return true; }
    void QtPress() override;

protected:
    void BoundsChanged(const QRect& old) override;
    void LookChanged() override;

private:
    void FitCaption();
};

class TEdit : public TWinControl {
public:
    explicit TEdit(TForm* owner);
    String Text() const;
    void SetText(const String& text);

    QAccessible::Role QtAccessibleRole() const override { return QAccessible::EditableText; }
    bool QtHasText() const override { return true; }
    String QtText() const override { return Text(); }
    bool QtEditText(const String& text) override;
    int QtCursorPosition() const override;
    void QtSetCursorPosition(int position) override;
};

// The lines of a memo.
class TStrings {
public:
    int Count() const { return static_cast<int>(m_lines.size()); }
    String Strings(int index) const { return m_lines.at(static_cast<size_t>(index)); }
    void Add(const String& line);
    void Clear();
    std::function<void()> OnChange;

private:
    std::vector<String> m_lines;
};

enum TScrollStyle { ssNone, ssVertical };
enum TBorderStyle { bsNone, bsSingle };

// Multi-line text that wraps at word boundaries.
class TMemo : public TWinControl {
public:
    explicit TMemo(TForm* owner);
    TStrings& Lines() { return m_lines; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    TScrollStyle ScrollBars() const { return m_scrollBars; }
    void SetScrollBars(TScrollStyle scrollBars);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle borderStyle);

    QAccessible::Role QtAccessibleRole() const override { return QAccessible::EditableText; }
    bool QtHasText() const override { return true; }
    String QtText() const override;
    bool QtEditText(const String& text) override;
    int QtCursorPosition() const override;
    void QtSetCursorPosition(int position) override;

protected:
    void LookChanged() override;

private:
    void LinesChanged();

    TStrings m_lines;
    int m_linesInWidget = 0; // the lines the widget holds, as set by the layer
    bool m_readOnly = false;
    TScrollStyle m_scrollBars = ssNone;
    TBorderStyle m_borderStyle = bsSingle;
};

} // namespace vcl
