// What Show, Hide and Close do on the main form and on the others: closing the
// main form ends the program after the handler, closing another hides it or
// asks its handler, and where the compositor places every window a hidden
// window leaves the screen only once the window shown in its place shows,
// never during the handler that hid it.

#include "LayerProbe.h"

#include "StdCtrls.h"
#include "System.h"
#include "WindowReports.h"

#include <QCloseEvent>
#include <QTimer>

#include <functional>

using namespace vcl;
using layertest::ShowAndWait;
using layertest::TTargetForm;

namespace {

// What the close handler saw; kept by the test, as the forms end with the program.
struct CloseRecord {
    bool terminatedInHandler = false;
    bool visibleAfterClose = false;
    bool ranAfterClose = false;
};

// The main form of the close tests: its button runs a handler that closes the
// form and then goes on.
class TMainForm : public TForm {
public:
    TMainForm()
    {
        Quit = new TButton(this);
        Quit->SetBounds(10, 10, 75, 25);
        Quit->OnClick = [this] {
            Close();
            record->terminatedInHandler = Application->Terminated();
            record->visibleAfterClose = Visible();
            record->ranAfterClose = true;
        };
    }
    TButton* Quit;
    CloseRecord* record = nullptr;
};

class TOtherForm : public TForm {};

// Holds back the window system's word that a window is on the screen (its
// expose events), until the test lets it through.
class ExposeGate : public QObject {
public:
    void Close(TForm& form)
    {
        m_window = form.QtWindow()->windowHandle();
        m_window->installEventFilter(this);
    }
    void Open()
    {
        m_window->removeEventFilter(this);
        QExposeEvent exposed(QRect(QPoint(0, 0), m_window->size()));
        QCoreApplication::sendEvent(m_window, &exposed);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Expose; }

private:
    QWindow* m_window = nullptr;
};

// The main window and a side window where the compositor places every window.
void MainAndSideWindow(TTargetForm*& main, TTargetForm*& side)
{
    QtSetCompositorPlacesWindows(true);
    Application->CreateForm(main);
    Application->CreateForm(side);
}

// Runs the application's loop with its main form until the form ends it, or
// returns -1 when it is still running after a generous while.
int RunUntilTerminated(const std::function<void()>& action)
{
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, action);
    start.start(0);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    guard.start(5000);
    return Application->Run();
}

} // namespace

class LayerVisibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { layertest::StartToolkit(); }
    void cleanup()
    {
        QtSetCompositorPlacesWindows({});
        Application->QtDestroyForms();
    }

    // Closing the main form ends the program once the handler returns: the
    // rest of the handler still runs, on a window that is still shown.
    void closingTheMainFormEndsTheProgramAfterTheHandler()
    {
        TMainForm* main = nullptr;
        TOtherForm* other = nullptr;
        Application->CreateForm(main);
        Application->CreateForm(other);
        QCOMPARE(Application->MainForm(), main);
        CloseRecord record;
        main->record = &record;
        const int status = RunUntilTerminated([main] { main->Quit->QtClick(); });
        QCOMPARE(status, 0);
        QVERIFY(record.ranAfterClose);
        QVERIFY(record.terminatedInHandler);
        QVERIFY(record.visibleAfterClose);
    }

    void windowManagerCloseOfTheMainFormEndsTheProgram_data()
    {
        QTest::addColumn<bool>("byWidget");
        QTest::newRow("close event") << false;
        QTest::newRow("QWidget::close") << true;
    }
    void windowManagerCloseOfTheMainFormEndsTheProgram()
    {
        QFETCH(bool, byWidget);
        TMainForm* main = nullptr;
        Application->CreateForm(main);
        bool terminated = false;
        bool stillShown = false;
        const int status = RunUntilTerminated([&] {
            if (byWidget) {
                main->QtWindow()->close();
            } else {
                QCloseEvent request;
                QApplication::sendEvent(main->QtWindow(), &request);
            }
            terminated = Application->Terminated();
            stillShown = main->Visible();
        });
        QCOMPARE(status, 0);
        QVERIFY(terminated);
        QVERIFY(stillShown);
    }

    void closingAnotherFormHidesIt()
    {
        TMainForm* main = nullptr;
        TOtherForm* other = nullptr;
        Application->CreateForm(main);
        Application->CreateForm(other);
        QVERIFY(ShowAndWait(*main));
        QVERIFY(ShowAndWait(*other));
        other->Close();
        QVERIFY(!other->Visible());
        QVERIFY(main->Visible());
        QVERIFY(!Application->Terminated());
    }

    void windowManagerCloseOfAnotherForm_data()
    {
        QTest::addColumn<bool>("withHandler");
        QTest::addColumn<bool>("byWidget");
        QTest::newRow("no handler: hides") << false << false;
        QTest::newRow("no handler, QWidget::close: hides") << false << true;
        QTest::newRow("handler decides") << true << false;
        QTest::newRow("handler decides, QWidget::close") << true << true;
    }
    void windowManagerCloseOfAnotherForm()
    {
        QFETCH(bool, withHandler);
        QFETCH(bool, byWidget);
        TMainForm* main = nullptr;
        TOtherForm* other = nullptr;
        Application->CreateForm(main);
        Application->CreateForm(other);
        int requests = 0;
        if (withHandler)
            other->OnCloseRequest = [&] { ++requests; };
        QVERIFY(ShowAndWait(*other));
        if (byWidget) {
            other->QtWindow()->close();
        } else {
            QCloseEvent request;
            QApplication::sendEvent(other->QtWindow(), &request);
        }
        QCOMPARE(requests, withHandler ? 1 : 0);
        QCOMPARE(other->Visible(), withHandler);
        QVERIFY(!Application->Terminated());
    }

    // Where the compositor places every window (Wayland), a side window belongs
    // to the main window, and a hidden window leaves the screen only once the
    // window shown in its place shows: the compositor puts a side window over
    // the table only while the table is on the screen. Hidden, a window counts
    // as hidden at once, and input queued for it reaches nothing. Where the
    // program places its windows, a hidden window leaves at once.
    void aHiddenWindowLeavesTheScreenOnceTheWindowInItsPlaceShows_data()
    {
        QTest::addColumn<bool>("placed");
        QTest::addColumn<bool>("toSide");
        QTest::addColumn<bool>("hideFirst");
        for (bool placed : {true, false})
            for (bool toSide : {true, false})
                for (bool hideFirst : {true, false})
                    QTest::addRow("%s, %s, %s", placed ? "compositor places" : "program places",
                                  toSide ? "table to side window" : "side window to table",
                                  hideFirst ? "hide, show" : "show, hide")
                        << placed << toSide << hideFirst;
    }
    void aHiddenWindowLeavesTheScreenOnceTheWindowInItsPlaceShows()
    {
        QFETCH(bool, placed);
        QFETCH(bool, toSide);
        QFETCH(bool, hideFirst);
        QtSetCompositorPlacesWindows(placed);
        TTargetForm* main = nullptr;
        TTargetForm* side = nullptr;
        Application->CreateForm(main);
        Application->CreateForm(side);
        TTargetForm* from = toSide ? main : side;
        TTargetForm* to = toSide ? side : main;
        QVERIFY(ShowAndWait(*from));
        layertest::PostClick(*from, from->Button->QtBounds().center());

        // The handler: one window hidden, the other shown, in either order.
        ExposeGate gate;
        if (hideFirst)
            from->Hide();
        to->Show();
        gate.Close(*to);
        if (!hideFirst)
            from->Hide();
        QVERIFY(!from->Visible());
        QVERIFY(to->Visible());
        QWindow* const parent = to->QtWindow()->windowHandle()->transientParent();
        QCOMPARE(parent, placed && toSide ? main->QtWindow()->windowHandle() : nullptr);

        // The handler has returned; the new window is not on the screen yet.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(from->QtWindow()->isVisible(), placed);
        gate.Open();
        QTRY_VERIFY(!from->QtWindow()->isVisible());
        QCOMPARE(from->clicks, 0);
        QVERIFY(!from->Visible());
        QVERIFY(to->Visible());
    }

    // A hide that waits for a window that never shows ends all the same; a
    // window shown again before it left never leaves, and takes input.
    void aHideThatWaitsEnds_data()
    {
        QTest::addColumn<bool>("shownAgain");
        QTest::newRow("the new window never shows: leaves anyway") << false;
        QTest::newRow("shown again before it left: stays") << true;
    }
    void aHideThatWaitsEnds()
    {
        QFETCH(bool, shownAgain);
        TTargetForm* main = nullptr;
        TTargetForm* side = nullptr;
        MainAndSideWindow(main, side);
        QVERIFY(ShowAndWait(*main));
        int left = 0;
        QObject watch; // ends the watch with the test, before the forms go
        connect(main->QtWindow()->windowHandle(), &QWindow::visibleChanged, &watch, [&](bool visible) {
            left += !visible;
        });
        ExposeGate gate;
        main->Hide();
        side->Show();
        gate.Close(*side);
        if (shownAgain) {
            main->Show();
            side->Hide();
        }
        layertest::PostClick(*main, main->Button->QtBounds().center());
        if (shownAgain) {
            QTRY_VERIFY(!side->QtWindow()->isVisible());
            QCOMPARE(left, 0);
            QVERIFY(main->Visible());
            QTRY_COMPARE(main->clicks, 1);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(left, 1, 5000);
            QVERIFY(!main->Visible());
            QCOMPARE(main->clicks, 0);
        }
    }

    // A handler shows one window, hides the main window, then waits, with the
    // desktop served meanwhile: the main window stays on the screen through the
    // wait, whether the other window is new to the screen or was there already,
    // and leaves once the handler has returned.
    void aHiddenWindowStaysThroughTheHandlersWait_data()
    {
        QTest::addColumn<bool>("shownBefore");
        QTest::newRow("the other window shows anew") << false;
        QTest::newRow("the other window was on the screen") << true;
    }
    void aHiddenWindowStaysThroughTheHandlersWait()
    {
        QFETCH(bool, shownBefore);
        TTargetForm* main = nullptr;
        TTargetForm* side = nullptr;
        MainAndSideWindow(main, side);
        QVERIFY(ShowAndWait(*main));
        if (shownBefore)
            QVERIFY(ShowAndWait(*side));

        side->Show();
        main->Hide();
        Sleep(100);
        QVERIFY2(main->QtWindow()->isVisible(), "the main window left during the handler");

        QTRY_VERIFY(!main->QtWindow()->isVisible());
        QVERIFY(side->Visible());
    }
};

QTEST_MAIN(LayerVisibility)
#include "layer_visibility_test.moc"
