// What the desktop does around a running handler, as the classic one does it:
// input and close requests queued for a window the handler has hidden reach
// nothing; what Qt does while a wait answers the desktop arrives at once; a control
// hidden or disabled while it has the focus leaves it to its window; a
// Refresh repairs whatever another window uncovered meanwhile; and the waits
// run on the system's finest timer.

#include "LayerProbe.h"

#include "OperatingSystem.h"
#include "StdCtrls.h"
#include "System.h"
#include "WindowReports.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSysInfo>
#include <QWindow>

using namespace vcl;
using layertest::OnScreen;
using layertest::Painted;
using layertest::ShowAndWait;
using layertest::TProbe;
using layertest::TTargetForm;

namespace {

// Posts input to the window as the window system queues it: Qt picks the
// control that gets it only when it is taken from the queue.
void PostInput(TForm& form, const QString& input, QPoint at)
{
    if (input == "click") {
        layertest::PostClick(form, at);
        return;
    }
    QWindow* window = form.QtWindow()->windowHandle();
    if (input == "close") {
        QCoreApplication::postEvent(window, new QCloseEvent);
        return;
    }
    const Qt::Key key = input == "Space" ? Qt::Key_Space : Qt::Key_Return;
    const QString text = input == "Space" ? QStringLiteral(" ") : QStringLiteral("\r");
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

// The sign-up as the table has it, in tab order: the entry box, the name's OK,
// the amount's OK (hidden until the name is given), the round's start (disabled
// until the amount is accepted) and the way out.
class TSignUpForm : public TForm {
public:
    TSignUpForm()
    {
        SetBounds(80, 80, 320, 200);
        Edit = new TEdit(this);
        Edit->SetBounds(10, 10, 120, 21);
        NameOk = Button(140, 10, "name");
        AmountOk = Button(140, 10, "amount");
        AmountOk->Hide();
        Start = Button(10, 60, "start");
        Start->SetEnabled(false);
        Leave = Button(100, 60, "leave");
    }

    TButton* Button(int left, int top, const QString& name)
    {
        auto* button = new TButton(this);
        button->SetBounds(left, top, 75, 25);
        button->SetCaption(name);
        button->OnClick = [this, name] { clicked << name; };
        return button;
    }

    QString Focus() const
    {
        const std::pair<const char*, const TWinControl*> controls[] = {
            {"edit", Edit}, {"name", NameOk}, {"amount", AmountOk}, {"start", Start}, {"leave", Leave}};
        for (const auto& [name, control] : controls)
            if (control->Focused())
                return name;
        return QStringLiteral("none");
    }

    // The keys as the window system delivers them: to the window, which hands
    // them to whatever has the focus.
    void Key(Qt::Key key) { QTest::keyClick(QtWindow()->windowHandle(), key); }

    TEdit* Edit;
    TButton* NameOk;
    TButton* AmountOk;
    TButton* Start;
    TButton* Leave;
    QStringList clicked;
};

// A form whose "screen" can be spoilt where another window stood over it.
class TCoveredForm : public TForm {
public:
    TCoveredForm()
    {
        SetBounds(40, 40, 300, 200);
        Probe = new TProbe(this, QRect(10, 10, 60, 60), Qt::red);
        Button = new TButton(this);
        Button->SetBounds(120, 20, 75, 25);
        Button->SetCaption("OK");
    }

    // What the window system shows where another window was taken away: its
    // picture, until the program paints the area again.
    void Spoil(const QRect& area)
    {
        const QRect inWindow = area.translated(QtSurface()->mapTo(QtWindow(), QPoint(0, 0)));
        QBackingStore* store = QtWindow()->backingStore();
        QPainter painter(store->paintDevice());
        painter.fillRect(inWindow, Qt::magenta);
        painter.end();
        store->flush(QRegion(inWindow), QtWindow()->windowHandle());
    }

    TProbe* Probe;
    TButton* Button;
};

// The kinds of event a widget receives while it is watched, of those a test asks about.
class EventLog : public QObject {
public:
    explicit EventLog(QWidget* widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    ~EventLog() override { m_widget->removeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::ChildAdded)
            types << event->type();
        return false;
    }

    QList<QEvent::Type> types;

private:
    QWidget* m_widget;
};

const QRgb kMagenta = qRgb(255, 0, 255);

int Count(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

} // namespace

class LayerDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { layertest::StartToolkit(); }
    void cleanup()
    {
        QtSetExposureSource({});
        QtSetCompositorPlacesWindows({});
    }

    // The player clicks, presses a key or asks to close the window while a
    // handler runs; the handler hides the window before it returns. Taken from
    // the queue afterwards, the input is for a window that is not there and
    // reaches neither its controls nor its close handler, also where the window
    // stays on the screen a moment longer (a compositor that places windows).
    void inputQueuedForAWindowHiddenMeanwhileIsDropped_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("arrives");
        for (const char* input : {"click", "Space", "Return", "close"}) {
            QTest::addRow("%s, window still shown", input) << QString(input) << "" << true;
            QTest::addRow("%s, window hidden", input) << QString(input) << "hide" << false;
            QTest::addRow("%s, window hidden, leaving later", input) << QString(input) << "hide, leave later"
                                                                      << false;
            QTest::addRow("%s, hidden and shown again", input) << QString(input) << "hide, show" << true;
        }
        QTest::newRow("click on a graphic control, window still shown") << "click probe" << "" << true;
        QTest::newRow("click on a graphic control, window hidden") << "click probe" << "hide" << false;
    }
    void inputQueuedForAWindowHiddenMeanwhileIsDropped()
    {
        QFETCH(QString, input);
        QFETCH(QString, meanwhile);
        QFETCH(bool, arrives);
        TTargetForm form;
        int closes = 0;
        form.OnCloseRequest = [&] { ++closes; };
        QVERIFY(ShowAndWait(form));
        form.Button->SetFocus();
        QVERIFY(form.Button->Focused());
        const bool onProbe = input == "click probe";
        const bool close = input == "close";
        PostInput(form, onProbe ? QStringLiteral("click") : input,
                  (onProbe ? form.Probe->QtBounds() : form.Button->QtBounds()).center());
        QtSetCompositorPlacesWindows(meanwhile.endsWith("leave later"));
        if (meanwhile.startsWith("hide"))
            form.Hide();
        if (meanwhile.endsWith("show"))
            form.Show();
        QCoreApplication::processEvents();
        QCOMPARE(closes, close && arrives ? 1 : 0);
        QCOMPARE(form.clicks, !onProbe && !close && arrives ? 1 : 0);
        QCOMPARE(form.Probe->presses.size(), size_t(onProbe && arrives ? 1 : 0));
        QCOMPARE(form.Probe->releases.size(), size_t(onProbe && arrives ? 1 : 0));
    }

    // Text from an input method goes straight to the control with the focus,
    // and a drop to whatever accepts it under the pointer: for a window hidden
    // meanwhile, neither reaches the entry box.
    void textForAWindowHiddenMeanwhileIsDropped_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("hide");
        for (const char* input : {"input method", "drop"}) {
            QTest::addRow("%s, window still shown", input) << QString(input) << false;
            QTest::addRow("%s, window hidden", input) << QString(input) << true;
        }
    }
    void textForAWindowHiddenMeanwhileIsDropped()
    {
        QFETCH(QString, input);
        QFETCH(bool, hide);
        TSignUpForm form;
        QVERIFY(ShowAndWait(form));
        form.Edit->SetFocus();
        QMimeData dragged;
        dragged.setText("Вася");
        if (input == "input method") {
            auto* typed = new QInputMethodEvent;
            typed->setCommitString("Вася");
            QCoreApplication::postEvent(form.Edit->QtWidget(), typed);
        } else {
            QWindow* window = form.QtWindow()->windowHandle();
            const QPointF at(form.QtSurface()->mapTo(form.QtWindow(), form.Edit->QtBounds().center()));
            QCoreApplication::postEvent(window, new QDragEnterEvent(at.toPoint(), Qt::CopyAction, &dragged,
                                                                    Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(
                window, new QDropEvent(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier));
        }
        if (hide)
            form.Hide();
        QCoreApplication::processEvents();
        QCOMPARE(form.Edit->Text(), hide ? QString() : QStringLiteral("Вася"));
    }

    // The handler hides or disables the control that has the focus: no control
    // has it afterwards, not even once the window is activated again, until the
    // handler gives it to one or the player presses Tab.
    void focusedControlHiddenOrDisabledLeavesTheFocusToTheWindow_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("focusAfter"); // once the handler is done
        QTest::addColumn<QString>("afterTab");
        // The amount accepted: the entry box and the amount's OK go, the round can start.
        QTest::newRow("amount's OK hidden") << "amount accepted" << "none" << "start";
        // An empty name: the entry box is disabled for the cheat's remarks,
        // then enabled and focused again by the handler.
        QTest::newRow("entry box disabled, focused again") << "empty name" << "edit" << "name";
        // The round: its start button disabled while it has the focus, enabled at the end.
        QTest::newRow("start disabled, enabled again") << "round" << "none" << "edit";
        QTest::newRow("control without the focus hidden") << "other hidden" << "leave" << "edit";
    }
    void focusedControlHiddenOrDisabledLeavesTheFocusToTheWindow()
    {
        QFETCH(QString, scene);
        QFETCH(QString, focusAfter);
        QFETCH(QString, afterTab);
        TSignUpForm form;
        QVERIFY(ShowAndWait(form));
        QCOMPARE(form.Focus(), QString("edit"));
        if (scene == "amount accepted") {
            form.NameOk->Hide();
            form.AmountOk->Show();
            form.AmountOk->SetFocus();
            form.Edit->Hide();
            form.AmountOk->Hide();
            form.Start->SetEnabled(true);
        } else if (scene == "empty name") {
            form.Edit->SetEnabled(false);
            QCOMPARE(form.Focus(), QString("none"));
            form.Edit->SetEnabled(true);
            form.Edit->SetFocus();
        } else if (scene == "round") {
            form.Start->SetEnabled(true);
            form.Start->SetFocus();
            form.Start->SetEnabled(false);
            form.Start->SetEnabled(true);
        } else {
            form.Leave->SetFocus();
            form.NameOk->Hide();
        }
        QCOMPARE(form.Focus(), focusAfter);

        // Another window comes to the front and goes: Qt would give a window
        // without a focused control the first one in tab order.
        TForm other;
        other.SetBounds(300, 300, 100, 80);
        QVERIFY(ShowAndWait(other));
        other.Hide();
        form.QtWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.QtWindow()));
        QCOMPARE(form.Focus(), focusAfter);

        if (focusAfter == "none") {
            form.Key(Qt::Key_Return);
            form.Key(Qt::Key_Space);
            QCoreApplication::processEvents();
            QCOMPARE(form.clicked, QStringList());
            QCOMPARE(form.Focus(), QString("none"));
        }
        form.Key(Qt::Key_Tab);
        QCOMPARE(form.Focus(), afterTab);
    }

    // Assistive technology's calls come in during a handler's wait, as queued
    // calls, and run there. What Qt does in them reaches its receivers at once,
    // as it happens (a widget hidden, an object given a parent): held for the
    // handler's end, it would arrive after the fact, pointing at what may be
    // gone by then. The paint the hiding asks for still waits.
    void qtsOwnDoingsInAWaitArriveAtOnce()
    {
        TTargetForm form;
        QVERIFY(ShowAndWait(form));
        QWidget* button = form.Button->QtWidget();
        EventLog log(button);
        QRegion painted;
        layertest::PaintWatch watch(form.QtSurface(), painted);
        QObject child;
        QList<QEvent::Type> seenInCall;
        QMetaObject::invokeMethod(form.QtWindow(), [&] {
            button->hide();
            child.setParent(button);
            seenInCall = log.types;
            child.setParent(nullptr);
        }, Qt::QueuedConnection);
        Sleep(60);
        QCOMPARE(seenInCall, (QList<QEvent::Type>{QEvent::Hide, QEvent::ChildAdded}));
        QVERIFY(painted.isEmpty());
        QTRY_VERIFY(painted.intersects(form.Button->QtBounds()));
    }

    // Another window stood over the form while a handler ran and was taken
    // away: the window system reports the uncovered area, and the next Refresh
    // paints it with whatever the handler changed, before it returns.
    void refreshRepairsWhatWasUncovered_data()
    {
        QTest::addColumn<QRect>("spoilt");
        QTest::addColumn<QRect>("reported");
        QTest::addColumn<bool>("changed"); // the probe recoloured before the Refresh
        const QRect overProbe(20, 20, 30, 30);
        const QRect overButton(110, 15, 100, 40);
        QTest::newRow("nothing reported: the picture stays") << overProbe << QRect() << false;
        QTest::newRow("over a graphic control") << overProbe << overProbe << false;
        QTest::newRow("over a windowed control") << overButton << overButton << false;
        QTest::newRow("over the bare form") << QRect(200, 100, 50, 40) << QRect(200, 100, 50, 40) << false;
        QTest::newRow("over a control that changed meanwhile") << overProbe << overProbe << true;
        QTest::newRow("a changed control beside the area") << overButton << overButton << true;
    }
    void refreshRepairsWhatWasUncovered()
    {
        QFETCH(QRect, spoilt);
        QFETCH(QRect, reported);
        QFETCH(bool, changed);
        TCoveredForm form;
        QVERIFY(ShowAndWait(form));
        QTRY_COMPARE(OnScreen(form).pixel(30, 30), layertest::Rgb(QColor(Qt::red)));
        form.Spoil(spoilt);
        QCOMPARE(Count(OnScreen(form), spoilt, kMagenta), spoilt.width() * spoilt.height());

        QRegion pending(reported);
        QtSetExposureSource([&](QWidget* window) {
            if (window != form.QtWindow())
                return QRegion();
            const QRegion taken = pending;
            pending = QRegion();
            return taken;
        });
        if (changed)
            form.Probe->SetColour(Qt::blue);
        form.Refresh();

        const QImage screen = OnScreen(form);
        const QImage truth = Painted(form);
        if (reported.isEmpty()) {
            QCOMPARE(Count(screen, spoilt, kMagenta), spoilt.width() * spoilt.height());
        } else {
            for (int y = spoilt.top(); y <= spoilt.bottom(); ++y)
                for (int x = spoilt.left(); x <= spoilt.right(); ++x)
                    QVERIFY2(screen.pixel(x, y) == truth.pixel(x, y),
                             qPrintable(QStringLiteral("(%1,%2) is #%3").arg(x).arg(y).arg(screen.pixel(x, y) & 0xffffff, 6, 16)));
        }
        if (changed)
            QCOMPARE(screen.pixel(30, 30), layertest::Rgb(QColor(Qt::blue)));
        QVERIFY(pending.isEmpty());
    }

    // A wait ends on time only on a fine timer: the system's, read back while a
    // wait runs (a queued call runs there, as assistive technology's do). On
    // Windows the finest period is 1 ms, against a tick of 15.6 ms untuned; on
    // Linux the game asks for a timer slack of 1 ns, against 50 us untuned, so
    // there a microsecond is the bound that tells the two apart.
    void aWaitRunsOnAFineTimer()
    {
        long long granularity = -1;
        QMetaObject::invokeMethod(qApp, [&granularity] { granularity = QtTimerGranularity(); }, Qt::QueuedConnection);
        Sleep(30);
        QVERIFY2(granularity >= 0, "read during the wait");
        const long long finest = QSysInfo::kernelType() == QLatin1String("linux") ? 1000 : 1000000;
        QVERIFY2(granularity <= finest, qPrintable(QStringLiteral("%1 ns").arg(granularity)));
    }
};

QTEST_MAIN(LayerDesktop)
#include "layer_desktop_test.moc"
