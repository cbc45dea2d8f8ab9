// Windows: where they stand, their title-bar buttons, scrolling, the keys no
// window may take for itself, the first focus and the tab order. What Show,
// Hide and Close do is in layer_visibility_test.

#include "LayerProbe.h"

#include "Spin.h"
#include "StdCtrls.h"
#include <QScrollArea>
#include <QScrollBar>

using namespace vcl;
using layertest::ShowAndWait;

namespace {

// An entry box, the stake selector and two buttons, created in that order.
class TKeysForm : public TForm {
public:
    TKeysForm()
    {
        // Creation order matters here: the tab tests expect edit, spin, ok, cancel as places 0 to
        // 3 until a test sets another tab order. Creating a control elsewhere in the sequence
        // changes the expected names in their tables.
        SetBounds(100, 100, 300, 200);
        Edit = new TEdit(this);
        Edit->SetBounds(8, 8, 120, 21);
        Spin = new TSpinEdit(this);
        Spin->SetBounds(8, 40, 41, 22);
        Spin->SetMinValue(1);
        Spin->SetMaxValue(50);
        // Lies inside the range 1 to 50 set just before; the Enter and Escape test expects this
        // same 7 to survive its keys.
        Spin->SetValue(7);
        Spin->SetEditorEnabled(false);
        Ok = new TButton(this);
        Ok->SetBounds(8, 80, 75, 25);
        Ok->OnClick = [this] { ++okClicks; };
        Cancel = new TButton(this);
        Cancel->SetBounds(100, 80, 75, 25);
        Cancel->OnClick = [this] { ++cancelClicks; };
    }

    TEdit* Edit;
    TSpinEdit* Spin;
    TButton* Ok;
    TButton* Cancel;
    int okClicks = 0;
    int cancelClicks = 0;
};

class TOtherForm : public TForm {};

// The names are the ones the test tables use for the same controls, so both must change together.
// "none" means that none of the four reports the focus, which matches no table entry and so fails
// the comparison.
QString FocusName(const TKeysForm& form)
{
    if (form.Edit->Focused()) return QStringLiteral("edit");
    if (form.Spin->Focused()) return QStringLiteral("spin");
    if (form.Ok->Focused()) return QStringLiteral("ok");
    if (form.Cancel->Focused()) return QStringLiteral("cancel");
    return QStringLiteral("none");
}

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. The form is local to the test function, so every row starts with a new one, and
// a failed check, which returns early, still destroys it.
class LayerWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { layertest::StartToolkit(); }

    void boundsAreTheOuterFrame_data()
    {
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<bool>("buttons");
        // The bounds are the whole window with its frame. If the frame took 4 pixels on the left
        // and 4 on the right, the client width of this row would have to be 529 - 8 = 521.
        QTest::newRow("main window") << QRect(33, 50, 529, 418) << true;
        QTest::newRow("exit question") << QRect(149, 107, 435, 124) << false;
        QTest::newRow("narrow help") << QRect(190, 31, 163, 380) << false;
    }
    void boundsAreTheOuterFrame()
    {
        QFETCH(QRect, bounds);
        QFETCH(bool, buttons);
        TOtherForm form;
        // Only the rows without buttons touch the icons; the first row tests the form's own
        // default set.
        if (!buttons)
            form.SetBorderIcons({});
        form.SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        QVERIFY(ShowAndWait(form));
        QCOMPARE(QRect(form.Left(), form.Top(), form.Width(), form.Height()), bounds);
        QCOMPARE(form.QtWindow()->frameGeometry(), bounds);
        // Read after the window has shown, because windowHandle() is null until the native window
        // exists. The margins are taken from the window rather than written down, so the check
        // holds for any frame size.
        const QMargins frame = form.QtWindow()->windowHandle()->frameMargins();
        QCOMPARE(form.ClientWidth(), bounds.width() - frame.left() - frame.right());
        QCOMPARE(form.ClientHeight(), bounds.height() - frame.top() - frame.bottom());
    }

    // The player moves a window, it is hidden and shown again: it comes back
    // where the player left it, and says so while hidden.
    void hiddenWindowKeepsItsPlaceAndState()
    {
        TOtherForm form;
        form.SetCaption("Справка");
        form.SetBounds(100, 80, 200, 150);
        auto* edit = new TEdit(&form);
        QVERIFY(ShowAndWait(form));
        edit->SetText("Вася");
        // QWidget::move places the frame's corner, the same corner that Left and Top report. The
        // form may learn of the move only through a later event, so the next line polls instead of
        // comparing once.
        form.QtWindow()->move(140, 90);
        QTRY_COMPARE(form.Left(), 140);
        form.Hide();
        QVERIFY(!form.Visible());
        // Position from the move, size from SetBounds: both must be answered while no window is on
        // the screen.
        QCOMPARE(QRect(form.Left(), form.Top(), form.Width(), form.Height()), QRect(140, 90, 200, 150));
        QCOMPARE(form.Caption(), QString("Справка"));
        QCOMPARE(edit->Text(), QString("Вася"));
        QVERIFY(ShowAndWait(form));
        QCOMPARE(form.QtWindow()->frameGeometry(), QRect(140, 90, 200, 150));
    }

    // Bounds set while the window is hidden are where it shows next.
    void boundsSetWhileHiddenTakeEffectOnShow()
    {
        TOtherForm form;
        form.SetBounds(100, 80, 200, 150);
        QVERIFY(ShowAndWait(form));
        form.Hide();
        form.SetBounds(150, 120, 260, 170);
        // The new bounds must be reported at once, before the next Show applies them to the
        // window.
        QCOMPARE(QRect(form.Left(), form.Top(), form.Width(), form.Height()), QRect(150, 120, 260, 170));
        QVERIFY(ShowAndWait(form));
        QCOMPARE(form.QtWindow()->frameGeometry(), QRect(150, 120, 260, 170));
    }

    void borderIconsChooseTheTitleBarButtons_data()
    {
        QTest::addColumn<TBorderIcons>("icons");
        QTest::addColumn<int>("present");
        QTest::addColumn<int>("absent");
        // Kept as int so that the hints can be combined with | and stored in the int columns.
        // Every bit in "present" must be set and every bit in "absent" clear; a bit in neither
        // column is not checked, such as CustomizeWindowHint in the first row.
        const int close = Qt::WindowCloseButtonHint;
        const int minimize = Qt::WindowMinimizeButtonHint;
        const int maximize = Qt::WindowMaximizeButtonHint;
        const int menu = Qt::WindowSystemMenuHint;
        QTest::newRow("table: close and minimize")
            << TBorderIcons{biSystemMenu, biMinimize} << int(close | minimize | menu | Qt::WindowTitleHint)
            << maximize;
        QTest::newRow("dialogs: caption only")
            << TBorderIcons{} << int(Qt::CustomizeWindowHint | Qt::WindowTitleHint)
            << (close | minimize | maximize | menu);
        QTest::newRow("all three") << TBorderIcons{biSystemMenu, biMinimize, biMaximize}
                                   << (close | minimize | maximize | menu) << 0;
        // Expects exactly what the empty set gives: without biSystemMenu, biMinimize alone must
        // bring neither a button nor a menu.
        QTest::newRow("minimize without a menu is no button")
            << TBorderIcons{biMinimize} << int(Qt::CustomizeWindowHint | Qt::WindowTitleHint)
            << (close | minimize | maximize | menu);
    }
    void borderIconsChooseTheTitleBarButtons()
    {
        QFETCH(TBorderIcons, icons);
        QFETCH(int, present);
        QFETCH(int, absent);
        TOtherForm form;
        form.SetBorderIcons(icons);
        QVERIFY(ShowAndWait(form));
        const int flags = int(form.QtWindow()->windowFlags());
        // The mask strips the hints and leaves the window type. Comparing the whole type matters
        // because Qt::Dialog also contains the Qt::Window bit, so testing that bit alone would let
        // a dialog pass.
        QCOMPARE(flags & Qt::WindowType_Mask, int(Qt::Window));
        QCOMPARE(flags & present, present);
        QCOMPARE(flags & absent, 0);
    }

    // The layout never follows the window: a window the player makes smaller
    // than its controls scrolls.
    void smallerWindowScrolls_data()
    {
        // The controls reach 200 + 75 = 275 across (the button) and 160 + 40 = 200 down (the
        // probe). A width of 150 therefore needs the horizontal bar and a height of 120 the
        // vertical one. In "narrow" and "low" the other direction has room to spare, so the bar
        // that appears does not force the second.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("roomy") << QSize(400, 300) << false << false;
        QTest::newRow("narrow") << QSize(150, 300) << true << false;
        QTest::newRow("low") << QSize(400, 120) << false << true;
        QTest::newRow("small") << QSize(120, 100) << true << true;
    }
    void smallerWindowScrolls()
    {
        QFETCH(QSize, size);
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);
        TOtherForm form;
        form.SetBounds(50, 50, 400, 300);
        auto* button = new TButton(&form);
        button->SetBounds(200, 150, 75, 25);
        auto* shape = new layertest::TProbe(&form, QRect(10, 160, 30, 40), Qt::red);
        QVERIFY(ShowAndWait(form));
        // QWidget::resize sets the size inside the frame, unlike SetBounds, which counts the frame
        // in.
        form.QtWindow()->resize(size); // the player drags the window's corner
        // The form's window must itself be the scroll area; otherwise the cast gives null and the
        // check below ends the test before the pointer is used.
        auto* area = qobject_cast<QScrollArea*>(form.QtWindow());
        QVERIFY(area);
        QTRY_COMPARE(area->horizontalScrollBar()->isVisible(), horizontal);
        QTRY_COMPARE(area->verticalScrollBar()->isVisible(), vertical);
        QCOMPARE(button->QtWidget()->geometry(), QRect(200, 150, 75, 25));
        // The surface may be larger than the controls' extent, as in the roomy row, but never
        // smaller, or part of a control could not be scrolled to.
        QVERIFY(form.QtSurface()->width() >= 275 && form.QtSurface()->height() >= 200);
        QCOMPARE(shape->QtBounds(), QRect(10, 160, 30, 40));
    }

    void backgroundIsTheFormColour_data()
    {
        QTest::addColumn<TColor>("colour");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("button face by default") << TColor(clBtnFace)
                                               << QApplication::palette().color(QPalette::Button).rgb();
        QTest::newRow("green") << TColor(clGreen) << qRgb(0, 128, 0);
    }
    void backgroundIsTheFormColour()
    {
        QFETCH(TColor, colour);
        QFETCH(QRgb, expected);
        TOtherForm form;
        form.SetBounds(50, 50, 200, 150);
        // The default row leaves the colour unset, so it tests what a new form starts with and not
        // what SetColor does.
        if (colour != clBtnFace)
            form.SetColor(colour);
        new layertest::TProbe(&form, QRect(20, 20, 30, 30), Qt::red);
        QVERIFY(ShowAndWait(form));
        const QImage image = layertest::Painted(form);
        // The first two points lie outside the probe, one near the top left and one in the far
        // corner, so the colour must fill the whole area. The third, 35, 35, lies inside the
        // probe's 20 to 49 and shows that the background does not cover it.
        QCOMPARE(image.pixel(10, 10), expected);
        QCOMPARE(image.pixel(image.width() - 1, image.height() - 1), expected);
        QCOMPARE(image.pixel(35, 35), qRgb(255, 0, 0));
    }

    // No window has a default or cancel button: Enter and Escape typed
    // anywhere but on a focused button press nothing.
    void enterAndEscapePressNothing_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("key");
        for (const char* where : {"edit", "spin"}) {
            QTest::addRow("%s: Return", where) << QString(where) << int(Qt::Key_Return);
            QTest::addRow("%s: Enter", where) << QString(where) << int(Qt::Key_Enter);
            QTest::addRow("%s: Escape", where) << QString(where) << int(Qt::Key_Escape);
        }
        // Only Escape is tried on the button, since Return and Enter do press a focused one, as
        // the next test expects.
        QTest::newRow("button: Escape") << QString("ok") << int(Qt::Key_Escape);
    }
    void enterAndEscapePressNothing()
    {
        QFETCH(QString, where);
        QFETCH(int, key);
        TKeysForm form;
        form.Edit->SetText("Вася");
        QVERIFY(ShowAndWait(form));
        // The casts give the branches a common type, as pointers to two different control classes
        // have none of their own. A name other than "edit" or "spin" selects the Ok button.
        TWinControl* target = where == "edit" ? static_cast<TWinControl*>(form.Edit)
            : where == "spin"                 ? static_cast<TWinControl*>(form.Spin)
                                              : form.Ok;
        target->SetFocus();
        // Asked of the window, because the Qt widget that takes the keys may be a part inside the
        // control.
        QWidget* focus = form.QtWindow()->focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key(key));
        // Lets anything the key has queued run first, so that a late click is counted too.
        QCoreApplication::processEvents();
        QCOMPARE(form.okClicks + form.cancelClicks, 0);
        QVERIFY(form.Visible());
        QCOMPARE(form.Edit->Text(), QString("Вася"));
        QCOMPARE(form.Spin->Value(), 7);
    }

    void focusedButtonIsPressedBySpaceAndEnter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Space") << int(Qt::Key_Space) << true << 1;
        QTest::newRow("Return") << int(Qt::Key_Return) << true << 1;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true << 1;
        QTest::newRow("Space on a disabled button") << int(Qt::Key_Space) << false << 0;
        QTest::newRow("Return on a disabled button") << int(Qt::Key_Return) << false << 0;
    }
    void focusedButtonIsPressedBySpaceAndEnter()
    {
        QFETCH(int, key);
        QFETCH(bool, enabled);
        QFETCH(int, clicks);
        TKeysForm form;
        QVERIFY(ShowAndWait(form));
        form.Cancel->SetFocus();
        form.Cancel->SetEnabled(enabled);
        // The key goes straight to this button's widget, so the disabled rows deliver it there
        // even if disabling has moved the focus away.
        QTest::keyClick(form.Cancel->QtWidget(), Qt::Key(key));
        QCOMPARE(form.cancelClicks, clicks);
        QCOMPARE(form.okClicks, 0);
    }

    void firstShowFocusesTheLowestTabOrder_data()
    {
        QTest::addColumn<bool>("editEnabled");
        QTest::addColumn<bool>("spinVisible");
        QTest::addColumn<int>("okTabOrder"); // -1: left in creation order
        QTest::addColumn<QString>("focused");
        QTest::newRow("the first created") << true << true << -1 << "edit";
        QTest::newRow("a disabled one is passed over") << false << true << -1 << "spin";
        QTest::newRow("a hidden one is passed over") << false << false << -1 << "ok";
        QTest::newRow("tab order before creation order") << true << true << 0 << "ok";
    }
    void firstShowFocusesTheLowestTabOrder()
    {
        QFETCH(bool, editEnabled);
        QFETCH(bool, spinVisible);
        QFETCH(int, okTabOrder);
        QFETCH(QString, focused);
        TKeysForm form;
        // All three settings must come before the first showing, which is when the focus is
        // chosen.
        form.Edit->SetEnabled(editEnabled);
        form.Spin->SetVisible(spinVisible);
        if (okTabOrder >= 0)
            form.Ok->SetTabOrder(okTabOrder);
        QVERIFY(ShowAndWait(form));
        QCOMPARE(FocusName(form), focused);
        // Only the first showing chooses; later showings keep the player's focus.
        form.Cancel->SetFocus();
        form.Hide();
        QVERIFY(ShowAndWait(form));
        QCOMPARE(FocusName(form), QString("cancel"));
    }

    void tabMovesInTabOrder_data()
    {
        // The list ends with the name it began with, to show that Tab wraps round. Moving Cancel
        // from 3 to 1 pushes Spin to 2 and Ok to 3, which gives edit, cancel, spin, ok, edit.
        QTest::addColumn<int>("cancelTabOrder"); // -1: left in creation order
        QTest::addColumn<QStringList>("order"); // from the first focus, one Tab a step
        QTest::newRow("creation order") << -1 << QStringList{"edit", "spin", "ok", "cancel", "edit"};
        QTest::newRow("last moved first") << 0 << QStringList{"cancel", "edit", "spin", "ok", "cancel"};
        QTest::newRow("last moved into the middle") << 1 << QStringList{"edit", "cancel", "spin", "ok", "edit"};
    }
    void tabMovesInTabOrder()
    {
        QFETCH(int, cancelTabOrder);
        QFETCH(QStringList, order);
        TKeysForm form;
        if (cancelTabOrder >= 0)
            form.Cancel->SetTabOrder(cancelTabOrder);
        QVERIFY(ShowAndWait(form));
        // Every control reports its place, none shares one.
        const std::pair<const char*, TWinControl*> controls[] = {
            {"edit", form.Edit}, {"spin", form.Spin}, {"ok", form.Ok}, {"cancel", form.Cancel}};
        // indexOf finds the first occurrence, so the repeated last name does no harm: in creation
        // order edit is expected at 0, not 4.
        for (const auto& [name, control] : controls)
            QCOMPARE(control->TabOrder(), order.indexOf(QString(name)));
        // The first entry is the focus that showing gave, before any key; five names therefore
        // take four Tabs.
        QStringList seen{FocusName(form)};
        for (int i = 1; i < order.size(); ++i) {
            // The focused widget is asked for again at each step, because the previous Tab has
            // moved the focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << FocusName(form);
        }
        QCOMPARE(seen, order);
    }

    void showDoesNotWaitAndHideKeepsTheControls()
    {
        TKeysForm form;
        form.Spin->SetValue(12);
        form.Show();
        // Checked before any wait: Show must count the form as visible at once, whether or not the
        // window has reached the screen.
        QVERIFY(form.Visible());
        QVERIFY(QTest::qWaitForWindowExposed(form.QtWindow()));
        form.Edit->SetText("1000");
        form.Hide();
        QVERIFY(!form.Visible());
        QCOMPARE(form.Edit->Text(), QString("1000"));
        QCOMPARE(form.Spin->Value(), 12);
        form.Show();
        QVERIFY(form.Visible());
        QCOMPARE(form.Edit->Text(), QString("1000"));
    }
};

// The generated main creates the QApplication before initTestCase runs. The class is declared in a
// .cpp file, so its moc output has to be included below it.
QTEST_MAIN(LayerWindow)
#include "layer_window_test.moc"
