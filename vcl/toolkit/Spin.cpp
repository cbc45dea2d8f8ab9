#include "Spin.h"

#include "SysUtils.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSpinBox>
#include <QWheelEvent>

#include <algorithm>

namespace vcl {

namespace {

// Holding an arrow button down repeats after 400 ms, then every 100 ms.
class QtSpinStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_SpinBox_ClickAutoRepeatThreshold)
            return 400;
        if (hint == SH_SpinBox_ClickAutoRepeatRate)
            return 100;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

class QtSpinBox : public QSpinBox {
public:
    explicit QtSpinBox(const TSpinEdit* owner)
        : m_owner(owner)
    {
        setContextMenuPolicy(Qt::NoContextMenu);
        setKeyboardTracking(true);
        setWrapping(false);
        // The wheel changes nothing, and does not take the focus either.
        setFocusPolicy(Qt::StrongFocus);
        lineEdit()->installEventFilter(this);
    }

    QLineEdit* Editor() const { return lineEdit(); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (Unstepped(event)) {
            event->ignore();
            return;
        }
        if (!m_owner->EditorEnabled() && Refused(event)) {
            Beep();
            return;
        }
        QSpinBox::keyPressEvent(event);
    }

    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

    // One step at a time, whatever Qt makes of a held Ctrl on the arrow buttons.
    void stepBy(int steps) override { QSpinBox::stepBy(steps > 0 ? 1 : steps < 0 ? -1 : 0); }

    // Text from an input method is typing too (the spin box hands it to its
    // editor from here, not through inputMethodEvent).
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::InputMethod && !m_owner->EditorEnabled()) {
            const auto* typed = static_cast<const QInputMethodEvent*>(event);
            if (!typed->commitString().isEmpty() || !typed->preeditString().isEmpty()) {
                Beep();
                return true;
            }
        }
        return QSpinBox::event(event);
    }

    // A middle click in the text pastes the X selection: refused like typing.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (IsMiddleClick(event) && watched == lineEdit() && !m_owner->EditorEnabled()) {
            if (event->type() == QEvent::MouseButtonRelease)
                Beep();
            return true;
        }
        return QSpinBox::eventFilter(watched, event);
    }

    // Any text the editor can be left with is taken, and read as the toolkit
    // reads it, so that Delete may empty the box.
    QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
    int valueFromText(const QString& text) const override
    {
        try {
            return StrToInt(text);
        } catch (const EConvertError&) {
            return minimum();
        }
    }

private:
    // Page Up and Page Down would step by ten. Up and Down with Ctrl would too,
    // but stepBy keeps every step to one.
    static bool Unstepped(const QKeyEvent* event)
    {
        return event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    }

    static bool IsMiddleClick(const QEvent* event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return static_cast<const QMouseEvent*>(event)->button() == Qt::MiddleButton;
        default:
            return false;
        }
    }

    static bool Refused(const QKeyEvent* event)
    {
        if (event->key() == Qt::Key_Backspace || event->matches(QKeySequence::Paste)
            || event->matches(QKeySequence::Cut))
            return true;
        const QString text = event->text();
        return !text.isEmpty() && text.at(0).isPrint();
    }

    const TSpinEdit* m_owner;
};

QtSpinBox* Box(QWidget* widget) { return static_cast<QtSpinBox*>(widget); }

} // namespace

TSpinEdit::TSpinEdit(TForm* owner)
    : TWinControl(owner, new QtSpinBox(this))
{
    static QtSpinStyle* style = new QtSpinStyle;
    QtWidget()->setStyle(style);
    ApplyRange();
}

bool TSpinEdit::QtEditText(const String& text)
{
    if (!QtUsable())
        return false;
    if (!m_editorEnabled) {
        Beep();
        return false;
    }
    Box(QtWidget())->Editor()->setText(text);
    return true;
}

int TSpinEdit::QtCursorPosition() const { return Box(QtWidget())->Editor()->cursorPosition(); }
void TSpinEdit::QtSetCursorPosition(int position) { Box(QtWidget())->Editor()->setCursorPosition(position); }

void TSpinEdit::QtSetValue(int value)
{
    if (QtUsable())
        SetValue(std::clamp(value, m_minValue, m_maxValue));
}

void TSpinEdit::ApplyRange()
{
    Box(QtWidget())->setRange(m_minValue, m_maxValue);
}

void TSpinEdit::SetMinValue(int value)
{
    m_minValue = value;
    ApplyRange();
}

void TSpinEdit::SetMaxValue(int value)
{
    m_maxValue = value;
    ApplyRange();
}

int TSpinEdit::Value() const
{
    try {
        return StrToInt(Text());
    } catch (const EConvertError&) {
        return m_minValue;
    }
}

void TSpinEdit::SetValue(int value)
{
    Box(QtWidget())->setValue(value);
}

String TSpinEdit::Text() const
{
    return Box(QtWidget())->Editor()->text();
}

} // namespace vcl
