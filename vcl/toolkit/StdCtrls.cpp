#include "StdCtrls.h"

#include "Forms.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <limits>

namespace vcl {

namespace {

constexpr int kLabelTextFlags = Qt::TextSingleLine | Qt::TextShowMnemonic;

// A push button that Enter presses as well as Space, as on the classic
// desktop, without making it the window's default button.
class QtButton : public QPushButton {
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }

public:
    // The width the style leaves the caption, which it draws centred and cuts
    // at both ends.
    qreal CaptionRoom() const
    {
        QStyleOptionButton option;
        initStyleOption(&option);
        return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
    }
};

} // namespace

String QtShownText(const String& caption)
{
    String shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The character after an ampersand shows (underlined); a last one hides.
        if (caption[i] == QLatin1Char('&') && ++i == caption.size())
            break;
        shown += caption[i];
    }
    return shown;
}

TLabel::TLabel(TForm* owner)
    : TGraphicControl(owner)
{
    AdjustSize();
}

void TLabel::SetCaption(const String& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    AdjustSize();
    Invalidate();
}

void TLabel::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    AdjustSize();
}

void TLabel::SetAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    Invalidate();
}

void TLabel::LookChanged()
{
    AdjustSize();
    Invalidate();
}

void TLabel::AdjustSize()
{
    if (!m_autoSize)
        return;
    // An empty caption measures as one blank, so the box never vanishes.
    const QFontMetrics metrics(Font().QtFont());
    const QSize size = metrics.size(kLabelTextFlags, m_caption.isEmpty() ? QStringLiteral(" ") : m_caption);
    SetBounds(Left(), Top(), size.width(), metrics.height());
}

void TLabel::QtPaint(QPainter& painter)
{
    const QRect box(0, 0, Width(), Height());
    painter.fillRect(box, QtColor(Color()));
    painter.setFont(Font().QtFont());
    painter.setPen(QtColor(Font().Color()));
    int align = Qt::AlignTop;
    switch (m_alignment) {
    case taLeftJustify: align |= Qt::AlignLeft; break;
    case taRightJustify: align |= Qt::AlignRight; break;
    case taCenter: align |= Qt::AlignHCenter; break;
    }
    // A fixed box cuts the caption at its edges instead of wrapping it.
    painter.drawText(m_autoSize ? box : QRect(0, 0, 32767, Height()), kLabelTextFlags | align, m_caption);
    // Painted, the caption is on the screen: now it is news, unless it came
    // with the window, as part of what the window shows when it opens.
    if (!m_painted) {
        m_painted = true;
        m_announced = m_caption;
    } else if (m_caption != m_announced) {
        const String before = m_announced;
        m_announced = m_caption;
        Changed(TControlChange::Text, QtShownText(before));
    }
}

String TLabel::QtShownCaption() const { return QtShownText(m_caption); }

QAccessible::Role TLabel::QtAccessibleRole() const
{
    return m_liveStatus ? QAccessible::StatusBar : QAccessible::StaticText;
}

String TLabel::QtAccessibleName() const
{
    return AccessibleName().isEmpty() ? QtShownCaption() : AccessibleName();
}

TButton::TButton(TForm* owner)
    : TWinControl(owner, new QtButton)
{
    auto* button = static_cast<QPushButton*>(QtWidget());
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, [this] { Click(); });
}

String TButton::Caption() const { return static_cast<QPushButton*>(QtWidget())->text(); }

void TButton::SetCaption(const String& caption)
{
    static_cast<QPushButton*>(QtWidget())->setText(caption);
    FitCaption();
}

void TButton::BoundsChanged(const QRect& old)
{
    TWinControl::BoundsChanged(old);
    FitCaption();
}

void TButton::LookChanged()
{
    TWinControl::LookChanged();
    FitCaption();
}

// The layout's buttons were made for the classic font. Where the font that
// serves is wider (Liberation Sans where Windows' Microsoft Sans Serif is
// missing, as under Wine), a caption that would overrun the room the style
// leaves it is drawn narrower, just enough to fit, instead of losing its first
// and last letters; a caption that fits keeps the font as it is.
void TButton::FitCaption()
{
    auto* button = static_cast<QtButton*>(QtWidget());
    const String shown = QtShownText(Caption());
    const qreal room = button->CaptionRoom();
    QFont font = Font().QtFont();
    const auto wide = [&] { return QFontMetricsF(font, button).horizontalAdvance(shown); };
    // Hinting keeps a narrowed font's widths from shrinking in proportion: a
    // step or two more may be needed. Half as wide is as far as it goes.
    for (int stretch = 100; stretch > 50 && wide() > room;) {
        stretch = std::min(stretch - 1, static_cast<int>(stretch * room / wide()));
        font.setStretch(std::max(stretch, 50));
    }
    button->setFont(font);
}

void TButton::QtClick()
{
    if (Visible() && Enabled())
        static_cast<QPushButton*>(QtWidget())->click();
}

String TButton::QtAccessibleName() const
{
    return AccessibleName().isEmpty() ? QtShownText(Caption()) : AccessibleName();
}

void TButton::QtPress()
{
    if (QtUsable())
        QtClick();
}

TEdit::TEdit(TForm* owner)
    : TWinControl(owner, new QLineEdit)
{
    // No length limit of its own: whatever is typed reaches the program whole.
    static_cast<QLineEdit*>(QtWidget())->setMaxLength(std::numeric_limits<int>::max());
}

String TEdit::Text() const { return static_cast<QLineEdit*>(QtWidget())->text(); }
void TEdit::SetText(const String& text) { static_cast<QLineEdit*>(QtWidget())->setText(text); }

bool TEdit::QtEditText(const String& text)
{
    if (!QtUsable())
        return false;
    SetText(text);
    return true;
}

int TEdit::QtCursorPosition() const { return static_cast<QLineEdit*>(QtWidget())->cursorPosition(); }
void TEdit::QtSetCursorPosition(int position) { static_cast<QLineEdit*>(QtWidget())->setCursorPosition(position); }

void TStrings::Add(const String& line)
{
    m_lines.push_back(line);
    if (OnChange)
        OnChange();
}

void TStrings::Clear()
{
    m_lines.clear();
    if (OnChange)
        OnChange();
}

TMemo::TMemo(TForm* owner)
    : TWinControl(owner, new QPlainTextEdit)
{
    auto* edit = static_cast<QPlainTextEdit*>(QtWidget());
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->document()->setDocumentMargin(1);
    SetColor(clWindow);
    m_lines.OnChange = [this] { LinesChanged(); };
}

void TMemo::LinesChanged()
{
    auto* edit = static_cast<QPlainTextEdit*>(QtWidget());
    QTextDocument* document = edit->document();
    const int count = m_lines.Count();
    // The help's memos are filled a line at a time at start-up; setting the
    // whole text at each line would lay it out again and again. A line added
    // after the ones already shown goes in alone, where the player's cursor
    // and the scroll position do not see it, as if the whole text had been set.
    if (count > 1 && m_linesInWidget == count - 1 && !document->isModified()) {
        document->setUndoRedoEnabled(false);
        QTextCursor end(document);
        end.movePosition(QTextCursor::End);
        end.insertBlock();
        end.insertText(m_lines.Strings(count - 1));
        document->setUndoRedoEnabled(true);
        document->setModified(false);
    } else {
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << m_lines.Strings(i);
        edit->setPlainText(lines.join(QLatin1Char('\n')));
    }
    m_linesInWidget = count;
}

String TMemo::QtText() const { return static_cast<QPlainTextEdit*>(QtWidget())->toPlainText(); }

bool TMemo::QtEditText(const String& text)
{
    if (!QtUsable() || m_readOnly)
        return false;
    // As typing does, the edit changes what the memo shows, not its lines.
    auto* edit = static_cast<QPlainTextEdit*>(QtWidget());
    QTextCursor all(edit->document());
    all.select(QTextCursor::Document);
    all.insertText(text);
    return true;
}

int TMemo::QtCursorPosition() const { return static_cast<QPlainTextEdit*>(QtWidget())->textCursor().position(); }

void TMemo::QtSetCursorPosition(int position)
{
    auto* edit = static_cast<QPlainTextEdit*>(QtWidget());
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(std::clamp(position, 0, static_cast<int>(QtText().size())));
    edit->setTextCursor(cursor);
}

void TMemo::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    static_cast<QPlainTextEdit*>(QtWidget())->setReadOnly(readOnly);
}

void TMemo::SetScrollBars(TScrollStyle scrollBars)
{
    m_scrollBars = scrollBars;
    static_cast<QPlainTextEdit*>(QtWidget())->setVerticalScrollBarPolicy(
        scrollBars == ssVertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetBorderStyle(TBorderStyle borderStyle)
{
    m_borderStyle = borderStyle;
    static_cast<QPlainTextEdit*>(QtWidget())->setFrameStyle(
        borderStyle == bsSingle ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
}

void TMemo::LookChanged()
{
    TWinControl::LookChanged();
    QPalette palette = QtWidget()->palette();
    palette.setColor(QPalette::Base, QtColor(Color()));
    QtWidget()->setPalette(palette);
}

} // namespace vcl
