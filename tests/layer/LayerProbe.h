#pragma once
// What the layer's tests stand on: the toolkit started once, a graphic control
// that paints one colour and counts what it receives, a form with a button and
// such a control, a click queued as the window system queues it, and the
// pixels of a form as they are painted now and as they are on the screen.

#include "Controls.h"
#include "Application.h"
#include "StdCtrls.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPoint>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <vector>

namespace layertest {

inline void StartToolkit()
{
    static int argc = 1;
    static char name[] = "tyubelki-layer-test";
    static char* argv[] = {name, nullptr};
    vcl::Application->Initialize(argc, argv);
    // A blinking text cursor would make two grabs of the same form differ.
    QApplication::setCursorFlashTime(0);
}

// A graphic control that fills its box with one colour. With spill on it paints
// far beyond its box, so that only the form's clip keeps it inside.
class TProbe : public vcl::TGraphicControl {
public:
    TProbe(vcl::TForm* owner, const QRect& box, QColor colour, bool spill = false)
        : TGraphicControl(owner)
        , m_colour(colour)
        , m_spill(spill)
    {
        SetBounds(box.x(), box.y(), box.width(), box.height());
    }

    void QtPaint(QPainter& painter) override
    {
        ++paints;
        painter.fillRect(m_spill ? QRect(-2000, -2000, 4000, 4000) : QRect(0, 0, Width(), Height()), m_colour);
    }
    void QtMouseDown(int x, int y) override { presses.emplace_back(x, y); }
    void QtMouseUp(int x, int y) override { releases.emplace_back(x, y); }

    // Repaints in another colour, as any property change of a control would.
    void SetColour(QColor colour)
    {
        m_colour = colour;
        Invalidate();
    }

    int paints = 0;
    std::vector<QPoint> presses; // in the probe's own coordinates
    std::vector<QPoint> releases;

private:
    QColor m_colour;
    bool m_spill;
};

// A push button and a graphic control, side by side; the button counts its clicks.
class TTargetForm : public vcl::TForm {
public:
    TTargetForm()
    {
        SetBounds(60, 60, 260, 160);
        Button = new vcl::TButton(this);
        Button->SetBounds(20, 20, 75, 25);
        Button->SetCaption("OK");
        Button->OnClick = [this] { ++clicks; };
        Probe = new TProbe(this, QRect(120, 20, 40, 40), Qt::red);
    }
    vcl::TButton* Button;
    TProbe* Probe;
    int clicks = 0;
};

// Posts a click at a point of the form's controls as the window system queues
// it: Qt picks the control that gets it only when it is taken from the queue.
inline void PostClick(vcl::TForm& form, QPoint at)
{
    QWindow* window = form.QtWindow()->windowHandle();
    const QPointF local(form.QtSurface()->mapTo(form.QtWindow(), at));
    const QPointF global(form.QtWindow()->mapToGlobal(local.toPoint()));
    QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

// Shows the form and waits until it can be painted and takes input.
inline bool ShowAndWait(vcl::TForm& form)
{
    form.Show();
    return QTest::qWaitForWindowExposed(form.QtWindow()) && QTest::qWaitForWindowActive(form.QtWindow());
}

// The controls' area painted afresh, in control coordinates (the frame is not part of it).
inline QImage Painted(const vcl::TForm& form)
{
    return form.QtSurface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the screen shows of the form's inner area, in control coordinates: only
// what was really painted and flushed, nothing painted for the asking.
inline QImage OnScreen(const vcl::TForm& form)
{
    QWidget* window = form.QtWindow();
    const QPoint origin = form.QtSurface()->mapTo(window, QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), origin.x(), origin.y(), form.QtSurface()->width(),
                     form.QtSurface()->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Gathers the region of every paint a widget receives while it lives.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, QRegion& painted)
        : m_widget(widget)
        , m_painted(painted)
    {
        widget->installEventFilter(this);
    }
    ~PaintWatch() override { m_widget->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            m_painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QWidget* m_widget;
    QRegion& m_painted;
};

// Types text into the widget one key a character, Cyrillic included (QTest's
// own keyClicks takes only ASCII).
inline void Type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        const Qt::Key key = c.isDigit() ? Qt::Key(Qt::Key_0 + c.digitValue()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
    }
}

inline QRgb Rgb(QColor colour) { return colour.rgb(); }
inline QRgb Rgb(vcl::TColor colour) { return vcl::QtColor(colour).rgb(); }

// The pixels of rect that differ from colour, for a message that shows where.
inline QString Stray(const QImage& image, const QRect& rect, QRgb colour)
{
    QStringList stray;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) != colour && stray.size() < 8)
                stray << QStringLiteral("(%1,%2)=#%3").arg(x).arg(y).arg(image.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'));
    return stray.join(QLatin1Char(' '));
}

} // namespace layertest
