// The controls' own rules: how labels size themselves, the stake selector's
// arrows, keys and bounds, what buttons and entry boxes take, and how memos
// keep and show their lines.

#include "LayerProbe.h"

#include "Spin.h"
#include "StdCtrls.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

// memoLooks_data passes these two enums through test table columns, and addColumn and QFETCH need
// a type to be known to Qt's metatype system. The macro specialises a global template, so it
// stands outside any namespace and names the types in full.
Q_DECLARE_METATYPE(vcl::TScrollStyle)
Q_DECLARE_METATYPE(vcl::TBorderStyle)

using namespace vcl;
using layertest::Painted;
using layertest::ShowAndWait;

namespace {

// The stake selector as the table has it, and a button to take the focus away.
class TStakeForm : public TForm {
public:
    // The range goes in before the value, so 1 is already a legal stake when it is set. Each beep
    // adds to the form's own counter, which lets a test tell a refused input from one that was
    // silently ignored.
    TStakeForm()
    {
        SetBounds(40, 40, 240, 160);
        Spin = new TSpinEdit(this);
        Spin->SetBounds(20, 20, 41, 22);
        Spin->SetMinValue(1);
        Spin->SetMaxValue(50);
        Spin->SetValue(1);
        Spin->SetEditorEnabled(false);
        Other = new TButton(this);
        Other->SetBounds(100, 20, 75, 25);
        SetBeepHook([this] { ++beeps; });
    }
    // The hook holds a pointer to this form, so it is emptied as the form goes; a beep in a later
    // test would otherwise count into an object that no longer exists.
    ~TStakeForm() override { SetBeepHook({}); }

    // The cast is unchecked: it relies on the layer building the selector on a QSpinBox.
    QSpinBox* Box() const { return static_cast<QSpinBox*>(Spin->QtWidget()); }
    // Finds the line edit inside the spin box. Qt gives it mouse, wheel, menu and drop events of
    // its own, so some tests must address it apart from the box.
    QLineEdit* Editor() const { return Box()->findChild<QLineEdit*>(); }

    // Clicks the selector's up or down arrow button with the mouse.
    void ClickArrow(bool up, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The style works out where the arrows lie from this option, so the button symbols and the
        // frame are copied from the real box; with other values the click could land beside the
        // arrow. Both steps are marked possible whatever the value, so the option is the same at
        // either bound.
        QStyleOptionSpinBox option;
        option.initFrom(Box());
        option.subControls = QStyle::SC_All;
        option.buttonSymbols = Box()->buttonSymbols();
        option.frame = Box()->hasFrame();
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QRect button = Box()->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                            up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, Box());
        QTest::mouseClick(Box(), Qt::LeftButton, modifiers, button.center());
    }

    // A notch of the wheel over the selector's text, as the desktop delivers it.
    void Wheel(int notches)
    {
        // The event carries the position twice, in the editor's own coordinates and in the
        // screen's, and both must name the same point.
        const QPointF at = QRectF(Editor()->rect()).center();
        // Qt counts wheel movement in eighths of a degree, and a usual notch is 15 degrees, hence
        // 120 for each. One notch up gives +120, one down -120.
        QWheelEvent wheel(at, Editor()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Marks the event as coming from the window system, a flag that ordinary code cannot set;
        // Qt Test's helper class has access to it.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(Editor(), &wheel); // sendEvent would make it the program's own
    }

    TSpinEdit* Spin;
    TButton* Other;
    // Counts from the moment the form is built, so a beep during a test's own preparation would
    // show in its result too.
    int beeps = 0;
};

// Pixels darker than this are text, whatever the background.
int Darkest(const QImage& image)
{
    // Starts at white, so an area without any darker pixel, or an empty image, gives 255.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and the test of the same name then runs once for each row, reading its columns with QFETCH. Rows
// share no controls: each run builds its own form.
class LayerControls : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot once, before the first test, so the toolkit is started by the time
    // any form is built.
    void initTestCase() { layertest::StartToolkit(); }

    // A purse or a name label keeps its Left when its caption changes and
    // grows or shrinks to the right; an empty one still has the width of a blank.
    void labelSizesToItsCaptionKeepingItsLeft_data()
    {
        // The rows cover both directions of change and both ways through an empty caption, where
        // the width cannot come from the text itself.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("grows") << "0" << "100000";
        QTest::newRow("shrinks") << "Деньги шулера(руб)" << "1";
        QTest::newRow("from empty") << "" << "Вася";
        QTest::newRow("to empty") << "Вася" << "";
    }
    void labelSizesToItsCaptionKeepingItsLeft()
    {
        // The label is measured under the first caption and again under the second, so the test
        // sees the change and not just the final size.
        QFETCH(QString, first);
        QFETCH(QString, second);
        TForm form;
        auto* label = new TLabel(&form);
        label->SetLeft(408);
        label->SetTop(344);
        label->SetCaption(first);
        const QRect before = label->QtBounds();
        label->SetCaption(second);
        const QRect after = label->QtBounds();
        QCOMPARE(after.topLeft(), QPoint(408, 344));
        // The height must not depend on the text, so a label that goes from empty to filled stays
        // as tall as it was.
        QCOMPARE(after.height(), before.height());
        QVERIFY(after.width() > 0);
        const QFontMetrics metrics(label->Font().QtFont());
        // The width must equal the text's advance in the label's own font, with no margin added.
        // An empty caption is measured as a single blank.
        QCOMPARE(after.width(), metrics.horizontalAdvance(second.isEmpty() ? QStringLiteral(" ") : second));
        // Checks that the direction of the change agrees with the font: from "0" to "100000" both
        // sides are true, from "Вася" to empty both are false.
        QCOMPARE(after.width() > before.width(), metrics.horizontalAdvance(second) > metrics.horizontalAdvance(first));
    }

    void labelFollowsItsFontAndHonoursAutoSizeOff()
    {
        TForm form;
        auto* label = new TLabel(&form);
        label->SetCaption("Ставка");
        const QRect small = label->QtBounds();
        // The font is changed through the reference that Font() returns, with no new caption after
        // it, so the label has to notice the change by itself and measure again.
        label->Font().SetHeight(-24);
        QVERIFY(label->Height() > small.height());
        QVERIFY(label->Width() > small.width());

        auto* fixed = new TLabel(&form);
        // Sizing is switched off before the bounds are given, so nothing the label does for its
        // caption can replace them.
        fixed->SetAutoSize(false);
        fixed->SetBounds(0, 0, 241, 65);
        fixed->SetCaption("Тюбельки");
        fixed->Font().SetHeight(-48);
        fixed->SetCaption("");
        // A caption, a much larger font and then an empty caption each would have resized a label
        // that sizes itself; here the bounds must stay exactly as set.
        QCOMPARE(fixed->QtBounds(), QRect(0, 0, 241, 65));
    }

    void stakeStepsByOneWithinItsBounds_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("steps"); // positive up, negative down
        QTest::addColumn<int>("expected");
        // Every case is run by keyboard and by mouse, since the two take different ways through
        // the spin box: six cases for each, twelve rows in all.
        for (const char* how : {"keys", "arrow buttons"}) {
            QTest::addRow("%s: up", how) << 7 << QString(how) << 1 << 8;
            QTest::addRow("%s: down", how) << 7 << QString(how) << -1 << 6;
            // Two of the five steps reach 50 by way of 49; the other three must leave it there.
            QTest::addRow("%s: up to the top", how) << 48 << QString(how) << 5 << 50;
            QTest::addRow("%s: down to the bottom", how) << 3 << QString(how) << -5 << 1;
            QTest::addRow("%s: no wrap at 50", how) << 50 << QString(how) << 1 << 50;
            QTest::addRow("%s: no wrap at 1", how) << 1 << QString(how) << -1 << 1;
        }
    }
    void stakeStepsByOneWithinItsBounds()
    {
        QFETCH(int, start);
        QFETCH(QString, how);
        QFETCH(int, steps);
        QFETCH(int, expected);
        TStakeForm form;
        form.Spin->SetValue(start);
        QVERIFY(ShowAndWait(form));
        // The sign of steps picks the direction and its size the number of presses, so -5 is five
        // presses downwards.
        for (int i = 0; i < std::abs(steps); ++i) {
            if (how == "keys")
                QTest::keyClick(form.Box(), steps > 0 ? Qt::Key_Up : Qt::Key_Down);
            else
                form.ClickArrow(steps > 0);
        }
        QCOMPARE(form.Spin->Value(), expected);
        QCOMPARE(form.Spin->Text(), QString::number(expected));
        // Pressing on at a bound is no refused input: it changes nothing and makes no sound.
        QCOMPARE(form.beeps, 0);
    }

    // Holding an arrow down: the first repeat after 400 ms, then every 100 ms.
    void stakeArrowsRepeatAtTheClassicPace()
    {
        TStakeForm form;
        // The box's own style is asked for the hints that a spin box uses for its repeat timing,
        // so the test need not hold a button down and measure real time. The box is passed along
        // because a style may answer differently for different widgets.
        QStyle* style = form.Box()->style();
        QCOMPARE(style->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, form.Box()), 400);
        QCOMPARE(style->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, form.Box()), 100);
        // The rest of the style is the desktop's.
        QCOMPARE(style->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, nullptr, form.Box()),
                 QApplication::style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, nullptr, form.Box()));
    }

    // Only the arrow buttons and the Up and Down keys change the stake, one at
    // a time, with Ctrl held or not; Qt's other ways step by ten or by the
    // wheel. A paste of any kind is refused with a beep, as typing is.
    void stakeChangesOnlyByItsArrowsAndUpAndDown_data()
    {
        // The beeps column separates two outcomes that both leave 7: Page Up and the wheel are
        // ignored in silence, while pasted or composed text is refused with one beep.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("expected"); // from 7
        QTest::addColumn<int>("beeps");
        QTest::newRow("Up") << "Up" << 8 << 0;
        QTest::newRow("Down") << "Down" << 6 << 0;
        QTest::newRow("up arrow button") << "arrow up" << 8 << 0;
        QTest::newRow("down arrow button") << "arrow down" << 6 << 0;
        QTest::newRow("up arrow button with Ctrl") << "Ctrl+arrow up" << 8 << 0;
        QTest::newRow("down arrow button with Ctrl") << "Ctrl+arrow down" << 6 << 0;
        QTest::newRow("Page Up") << "Page Up" << 7 << 0;
        QTest::newRow("Page Down") << "Page Down" << 7 << 0;
        QTest::newRow("Ctrl+Up") << "Ctrl+Up" << 8 << 0;
        QTest::newRow("Ctrl+Down") << "Ctrl+Down" << 6 << 0;
        QTest::newRow("wheel up") << "wheel up" << 7 << 0;
        QTest::newRow("wheel down") << "wheel down" << 7 << 0;
        QTest::newRow("Ctrl+V") << "Ctrl+V" << 7 << 1;
        QTest::newRow("Shift+Insert") << "Shift+Insert" << 7 << 1;
        QTest::newRow("middle click: the X selection") << "middle click" << 7 << 1;
        QTest::newRow("text from an input method") << "input method" << 7 << 1;
    }
    void stakeChangesOnlyByItsArrowsAndUpAndDown()
    {
        QFETCH(QString, action);
        QFETCH(int, expected);
        QFETCH(int, beeps);
        // The pasted text differs from the stake and lies within its bounds, so if a paste got
        // through, the range could not hide it: the text would no longer read 7.
        QGuiApplication::clipboard()->setText("3");
        TStakeForm form;
        form.Spin->SetValue(7);
        QVERIFY(ShowAndWait(form));
        // The wheel acts on what lies under the pointer, focused or not.
        const bool wheel = action.startsWith("wheel");
        // For the wheel rows the focus is put on the other button, so the check at the end also
        // shows that turning the wheel over the selector does not draw the focus to it.
        TWinControl* focused = wheel ? static_cast<TWinControl*>(form.Other) : form.Spin;
        focused->SetFocus();
        QSpinBox* box = form.Box();
        // The order of these branches matters. "Ctrl+arrow up" also begins with "Ctrl+", so the
        // arrow test has to come first; in the later key branch it would not equal "Ctrl+Up" and
        // would be sent as the Down key.
        if (action == "Up" || action == "Down")
            QTest::keyClick(box, action == "Up" ? Qt::Key_Up : Qt::Key_Down);
        else if (action.endsWith("arrow up") || action.endsWith("arrow down"))
            form.ClickArrow(action.endsWith("up"), action.startsWith("Ctrl") ? Qt::ControlModifier : Qt::NoModifier);
        else if (action.startsWith("Page"))
            QTest::keyClick(box, action == "Page Up" ? Qt::Key_PageUp : Qt::Key_PageDown);
        else if (action.startsWith("Ctrl+") && action != "Ctrl+V")
            QTest::keyClick(box, action == "Ctrl+Up" ? Qt::Key_Up : Qt::Key_Down, Qt::ControlModifier);
        else if (wheel)
            form.Wheel(action == "wheel up" ? 1 : -1);
        else if (action == "Ctrl+V")
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        else if (action == "Shift+Insert")
            QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        else if (action == "middle click")
            QTest::mouseClick(form.Editor(), Qt::MiddleButton, Qt::NoModifier, form.Editor()->rect().center());
        else {
            // An input method delivers finished text in an event of its own, without a key press,
            // so refusing keys is not enough to keep it out.
            QInputMethodEvent typed;
            typed.setCommitString("3");
            QApplication::sendEvent(box, &typed);
        }
        // The text is compared as well as the value, because text that does not convert can still
        // read as a number and so go unnoticed in the value alone.
        QCOMPARE(form.Spin->Text(), QString::number(expected));
        QCOMPARE(form.Spin->Value(), expected);
        QCOMPARE(form.beeps, beeps);
        QVERIFY(focused->Focused());
    }

    // Nor does the selector offer a menu to paste from, or take a drop.
    void stakeOffersNoMenuAndTakesNoDrop()
    {
        TStakeForm form;
        form.Spin->SetValue(7);
        QVERIFY(ShowAndWait(form));
        // The box and its inner line edit are tried separately, since a line edit has a context
        // menu and accepts drops in its own right.
        for (QWidget* widget : {static_cast<QWidget*>(form.Box()), static_cast<QWidget*>(form.Editor())}) {
            const QPoint at = widget->rect().center();
            QContextMenuEvent menu(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
            QApplication::sendEvent(widget, &menu);
            QWidget* popup = QApplication::activePopupWidget();
            // The menu is closed before the check, because a failing check leaves the test at once
            // and would leave an open popup to catch the input of later tests.
            if (popup)
                popup->close();
            // The class name in the message tells which of the two widgets opened the menu.
            QVERIFY2(!popup, widget->metaObject()->className());
            QVERIFY(!widget->acceptDrops());
        }
        QCOMPARE(form.Spin->Value(), 7);
    }

    // With the editor off the player cannot type a stake: characters and
    // Backspace are refused with a beep, Delete still works.
    void stakeRefusesTypingButNotDelete_data()
    {
        // The rows start from "12" with the cursor in front, so a change shows clearly: a digit
        // let through gives "512", a Delete gives "2".
        QTest::addColumn<bool>("editorEnabled");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text"); // typed with the key
        QTest::addColumn<QString>("expected"); // the text after, cursor at the start of "12"
        QTest::addColumn<int>("beeps");
        QTest::newRow("digit") << false << int(Qt::Key_5) << "5" << "12" << 1;
        QTest::newRow("letter") << false << int(Qt::Key_A) << "a" << "12" << 1;
        // This letter has no key code to give, so the row relies on the text alone; a refusal that
        // looked at key codes would miss it.
        QTest::newRow("Cyrillic letter") << false << int(Qt::Key_unknown) << "ж" << "12" << 1;
        QTest::newRow("blank") << false << int(Qt::Key_Space) << " " << "12" << 1;
        QTest::newRow("minus") << false << int(Qt::Key_Minus) << "-" << "12" << 1;
        // At the start of the text Backspace has nothing to remove, so the beep is what shows that
        // the key was refused.
        QTest::newRow("Backspace") << false << int(Qt::Key_Backspace) << "" << "12" << 1;
        QTest::newRow("Delete") << false << int(Qt::Key_Delete) << "" << "2" << 0;
        // 512 is far above the highest stake, yet it stands without a beep: the range is not
        // applied while the player is still typing.
        QTest::newRow("editor on: digit") << true << int(Qt::Key_5) << "5" << "512" << 0;
    }
    void stakeRefusesTypingButNotDelete()
    {
        QFETCH(bool, editorEnabled);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(int, beeps);
        TStakeForm form;
        // Overrides the form's own setting, which has the editor off, so one test serves both
        // kinds of row.
        form.Spin->SetEditorEnabled(editorEnabled);
        form.Spin->SetValue(12);
        QVERIFY(ShowAndWait(form));
        form.Spin->SetFocus();
        QTest::keyClick(form.Box(), Qt::Key_Home);
        // Sends the text together with the key, where keyClick would derive it from the key code
        // and could not produce a Cyrillic letter.
        QTest::sendKeyEvent(QTest::Click, form.Box(), Qt::Key(key), text, Qt::NoModifier);
        QCOMPARE(form.Spin->Text(), expected);
        QCOMPARE(form.beeps, beeps);
    }

    // Delete can leave any text in the box: what does not convert reads as the
    // lowest stake, and a number outside the range becomes the nearer bound
    // once the player leaves the box.
    void stakeReadsOddTextsAndBoundsThemOnLeaving_data()
    {
        // The value is read twice: in the middle of editing, when it may lie outside the range (0
        // or 99), and after the focus has gone. An empty textAfterLeaving means that the row makes
        // no claim about the text at that point.
        QTest::addColumn<bool>("editorEnabled");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("typed"); // with the editor on
        QTest::addColumn<int>("deletes"); // from the start of the text
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("textAfterLeaving");
        QTest::newRow("emptied") << false << 12 << "" << 2 << "" << 1 << "";
        // Deleting the 1 leaves "0", which converts and so reads as 0, not as the lowest stake;
        // leaving the box then raises it to 1.
        QTest::newRow("0 after deleting the 1 of 10") << false << 10 << "" << 1 << "0" << 0 << "1";
        QTest::newRow("2 after deleting the 1 of 12") << false << 12 << "" << 1 << "2" << 2 << "2";
        // The one Delete clears the initial "1" before the typing, so the text is "99" and not
        // "991". It reads as 99 until the box is left, then becomes 50.
        QTest::newRow("typed 99") << true << 1 << "99" << 1 << "99" << 99 << "50";
        QTest::newRow("typed a letter") << true << 1 << "x" << 1 << "x" << 1 << "";
    }
    void stakeReadsOddTextsAndBoundsThemOnLeaving()
    {
        QFETCH(bool, editorEnabled);
        QFETCH(int, start);
        QFETCH(QString, typed);
        QFETCH(int, deletes);
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(QString, textAfterLeaving);
        TStakeForm form;
        form.Spin->SetEditorEnabled(editorEnabled);
        form.Spin->SetValue(start);
        QVERIFY(ShowAndWait(form));
        form.Spin->SetFocus();
        QTest::keyClick(form.Box(), Qt::Key_Home);
        for (int i = 0; i < deletes; ++i)
            QTest::keyClick(form.Box(), Qt::Key_Delete);
        layertest::Type(form.Box(), typed);
        QCOMPARE(form.Spin->Text(), text);
        QCOMPARE(form.Spin->Value(), value);
        // Moving the focus away is what brings the value into range; the check that follows makes
        // sure the focus really moved.
        form.Other->SetFocus();
        QVERIFY(form.Other->Focused());
        if (!textAfterLeaving.isEmpty())
            QCOMPARE(form.Spin->Text(), textAfterLeaving);
        // Holds for every row, including those that left no number in the box: whatever the text
        // was, a stake read after leaving can be played.
        QVERIFY(form.Spin->Value() >= 1 && form.Spin->Value() <= 50);
    }

    void buttonActsOnAClickOnly_data()
    {
        // The last column is the number of calls expected for each way of clicking, of which the
        // test tries two.
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("clicks");
        QTest::newRow("enabled") << true << true << 1;
        QTest::newRow("disabled") << false << true << 0;
        QTest::newRow("hidden") << true << false << 0;
    }
    void buttonActsOnAClickOnly()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, visible);
        QFETCH(int, clicks);
        TForm form;
        auto* button = new TButton(&form);
        button->SetBounds(10, 10, 75, 25);
        button->SetCaption("Начать игру");
        int clicked = 0;
        button->OnClick = [&] { ++clicked; };
        QVERIFY(ShowAndWait(form));
        // The state is changed after the form is on the screen, as a running program would do it.
        button->SetEnabled(enabled);
        button->SetVisible(visible);
        // A hidden button has no place on the screen to click, so its row goes through QtClick
        // alone.
        if (visible)
            QTest::mouseClick(button->QtWidget(), Qt::LeftButton);
        button->QtClick();
        // Each row counts both ways together: the enabled button gives one call for the mouse and
        // one for QtClick, so 2; the disabled and the hidden one give 0.
        QCOMPARE(clicked, 2 * clicks);
        QCOMPARE(button->Caption(), QString("Начать игру"));
    }

    // The entry box passes the player's name and amount on whole, however long.
    void editKeepsWhatIsTypedWhole_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("typed");
        QTest::newRow("name") << "" << "Вася";
        QTest::newRow("amount after a name") << "Вася" << "100000";
        // A QLineEdit holds at most 32767 characters unless told otherwise, so 40000 shows whether
        // that limit has been lifted, and the typed "1" whether there is still room after them.
        QTest::newRow("very long") << QString(40000, u'9') << "1";
    }
    void editKeepsWhatIsTypedWhole()
    {
        QFETCH(QString, set);
        QFETCH(QString, typed);
        TForm form;
        auto* edit = new TEdit(&form);
        edit->SetBounds(10, 10, 137, 21);
        edit->SetText(set);
        QCOMPARE(edit->Text(), set);
        QVERIFY(ShowAndWait(form));
        // The cursor goes behind the preset text, so the typed characters are appended: "Вася" and
        // "100000" give "Вася100000".
        QTest::keyClick(edit->QtWidget(), Qt::Key_End);
        layertest::Type(edit->QtWidget(), typed);
        QCOMPARE(edit->Text(), set + typed);
    }

    // The help's lines are stored with their trailing blanks; the memo shows
    // them exactly so, and the player cannot change them.
    void memoKeepsEveryLineAsAddedAndReadOnly()
    {
        TForm form;
        auto* memo = new TMemo(&form);
        memo->SetBounds(0, 64, 153, 97);
        memo->SetReadOnly(true);
        // Chosen for what a text widget might trim or merge: trailing blanks, a line of one blank,
        // an empty line, leading blanks and quotation marks.
        const QStringList lines{"Работа с данной ", "программой ", " ", "", "    \"Тюбельки \"", "конец"};
        for (const QString& line : lines)
            memo->Lines().Add(line);
        auto* edit = static_cast<QPlainTextEdit*>(memo->QtWidget());
        QCOMPARE(memo->Lines().Count(), int(lines.size()));
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(memo->Lines().Strings(i), lines[i]);
        // Comparing the split list also rules out a line break after the last line, which would
        // add an empty seventh entry.
        QCOMPARE(edit->toPlainText().split(u'\n'), lines);
        QVERIFY(ShowAndWait(form));
        memo->SetFocus();
        // Letters and editing keys are both tried, as a widget could block insertion and still let
        // Backspace or Return alter the text.
        QTest::keyClicks(edit, "abc");
        for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return, Qt::Key_Tab})
            QTest::keyClick(edit->viewport(), key);
        QCOMPARE(edit->toPlainText().split(u'\n'), lines);
        // Clearing through the lines must work although the memo is read-only: that setting binds
        // the player, not the program.
        memo->Lines().Clear();
        QCOMPARE(edit->toPlainText(), QString());
    }

    // What the player typed into a memo that can be edited gives way to the
    // lines when one is added: the memo shows its lines, nothing else.
    void memoShowsItsLinesAfterThePlayerTyped()
    {
        TForm form;
        auto* memo = new TMemo(&form);
        memo->SetBounds(0, 0, 153, 97);
        memo->Lines().Add("первая");
        memo->Lines().Add("вторая");
        QVERIFY(ShowAndWait(form));
        memo->SetFocus();
        auto* edit = static_cast<QPlainTextEdit*>(memo->QtWidget());
        QTest::keyClicks(edit, "xyz");
        // Makes sure the typing arrived; without this the comparison after the next Add could pass
        // with nothing to remove.
        QVERIFY(edit->toPlainText().contains("xyz"));
        memo->Lines().Add("третья");
        QCOMPARE(edit->toPlainText(), QString("первая\nвторая\nтретья"));
        // A second Add shows that the memo goes on correctly after its text was replaced, with
        // each line there once and in order.
        memo->Lines().Add("четвёртая");
        QCOMPARE(edit->toPlainText(), QString("первая\nвторая\nтретья\nчетвёртая"));
    }

    // A long line breaks between words, never inside one that fits.
    void memoWrapsAtWordBoundaries()
    {
        TForm form;
        auto* memo = new TMemo(&form);
        memo->SetBounds(0, 0, 153, 200);
        const QString line = "Игра идёт только на виртуальные деньги, выигрывайте.";
        memo->Lines().Add(line);
        QVERIFY(ShowAndWait(form));
        auto* edit = static_cast<QPlainTextEdit*>(memo->QtWidget());
        // The whole line is one text block; where it wraps is recorded in the block's layout, not
        // as line breaks in the text.
        const QTextBlock block = edit->document()->firstBlock();
        QTextLayout* layout = block.layout();
        // If the text fitted on one line, the loop below would have nothing to look at and the
        // test would pass without testing anything.
        QVERIFY(layout->lineCount() > 1);
        // Starts at 1 because the first visual line has no character before it. For each later
        // one, the character just before its start must be a blank, so the break came after a
        // whole word.
        for (int i = 1; i < layout->lineCount(); ++i)
            QCOMPARE(line.at(layout->lineAt(i).textStart() - 1), QChar(u' '));
    }

    void memoLooks_data()
    {
        QTest::addColumn<TScrollStyle>("scrollBars");
        QTest::addColumn<TBorderStyle>("border");
        QTest::newRow("warning: no bar, no border") << ssNone << bsNone;
        QTest::newRow("rules: bar and border") << ssVertical << bsSingle;
        QTest::newRow("bar, no border") << ssVertical << bsNone;
        QTest::newRow("border, no bar") << ssNone << bsSingle;
    }
    void memoLooks()
    {
        QFETCH(TScrollStyle, scrollBars);
        QFETCH(TBorderStyle, border);
        TForm form;
        // Larger than the memo on every side, so both the bar and the border lie inside the
        // painted picture.
        form.SetBounds(40, 40, 240, 240);
        auto* memo = new TMemo(&form);
        memo->SetBounds(10, 10, 153, 60);
        memo->SetReadOnly(true);
        // A colour that a border would hardly use, so a single pixel tells the memo's background
        // from its frame.
        memo->SetColor(clAqua);
        memo->SetScrollBars(scrollBars);
        memo->SetBorderStyle(border);
        for (int i = 0; i < 20; ++i) // more than the memo shows
            memo->Lines().Add("строка");
        QVERIFY(ShowAndWait(form));
        auto* edit = static_cast<QPlainTextEdit*>(memo->QtWidget());
        // The bar must follow the setting in both directions, though the text is too long in every
        // row: with ssNone it stays away even when there is something to scroll.
        QCOMPARE(edit->verticalScrollBar()->isVisible(), scrollBars == ssVertical);
        QVERIFY(!edit->horizontalScrollBar()->isVisible());
        // Filled a line at a time, it still opens at its first line.
        QCOMPARE(edit->verticalScrollBar()->value(), 0);
        // Adding lines must not drag the cursor along to the end, or the memo would scroll down to
        // it.
        QCOMPARE(edit->textCursor().position(), 0);
        const QImage image = Painted(form);
        const QRgb aqua = qRgb(0, 255, 255);
        // Looks at the memo's left edge, 30 pixels down, and then at its top edge, 70 pixels in:
        // at (10, 40) and (80, 10). Without a border the background reaches the very edge, so both
        // are aqua; with one, neither is.
        QCOMPARE(image.pixel(memo->Left(), memo->Top() + 30) == aqua, border == bsNone);
        QCOMPARE(image.pixel(memo->Left() + 70, memo->Top()) == aqua, border == bsNone);
    }

    // The disabled warning memo shows its text greyed, whatever its colours.
    void disabledMemoAndButtonLookDisabled_data()
    {
        // Setting a colour or a font gives the control values of its own, which could also take
        // the place of the grey for disabled text; the second row checks that they do not.
        QTest::addColumn<bool>("recoloured");
        QTest::newRow("default colours") << false;
        QTest::newRow("colour and font set") << true;
    }
    void disabledMemoAndButtonLookDisabled()
    {
        QFETCH(bool, recoloured);
        TForm form;
        form.SetBounds(40, 40, 300, 200);
        auto* memo = new TMemo(&form);
        memo->SetBounds(10, 10, 153, 60);
        memo->SetReadOnly(true);
        // Without a border the memo's whole area can be searched for its darkest pixel, as no
        // frame can be mistaken for text.
        memo->SetBorderStyle(bsNone);
        memo->Lines().Add("Работа с данной ");
        auto* button = new TButton(&form);
        button->SetBounds(10, 100, 75, 25);
        button->SetCaption("Выход");
        if (recoloured) {
            memo->SetColor(clMenu);
            memo->Font().SetHeight(-13);
            button->Font().SetHeight(-13);
        }
        QVERIFY(ShowAndWait(form));
        const int memoText = Darkest(Painted(form).copy(memo->QtBounds()));
        // The button's outline is cut off by 4 pixels on each side, so that the darkest pixel
        // found belongs to the caption.
        const int buttonText = Darkest(Painted(form).copy(button->QtBounds().adjusted(4, 4, -4, -4)));
        // Both controls are measured while enabled first, so the test compares each with itself
        // and needs no fixed grey from the desktop's style. If the text was black (0), its darkest
        // pixel must now be above 40.
        memo->SetEnabled(false);
        button->SetEnabled(false);
        QVERIFY(Darkest(Painted(form).copy(memo->QtBounds())) > memoText + 40);
        QVERIFY(Darkest(Painted(form).copy(button->QtBounds().adjusted(4, 4, -4, -4))) > buttonText + 40);
    }
};

// Supplies main, which creates the application object before any slot runs. The moc include after
// it is needed because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(LayerControls)
#include "layer_controls_test.moc"
