// The side windows: the exit confirmation, About and Help. The table hides
// while one is open and comes back exactly as it was; only the exit's OK ends
// the program. Their texts are checked word for word.

#include "GameFixture.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

#include <map>

using namespace vcl;

namespace {

// The Cyrillic "ОК" of the game-over and Help windows, told apart from the Latin "OK".
const String kCyrillicOk = QString::fromUtf16(u"\u041E\u041A");

// The cast is unchecked, so it relies on the memo's Qt widget being a QPlainTextEdit. Tests use it
// to see the text and frame Qt really shows, apart from what the memo reports about itself.
QPlainTextEdit* Editor(TMemo* memo) { return static_cast<QPlainTextEdit*>(memo->QtWidget()); }

// Copies the memo's own line list, trailing spaces included, so that it can be compared with an
// expected QStringList in one check. An empty memo gives an empty list.
QStringList Lines(TMemo* memo)
{
    QStringList lines;
    for (int i = 0; i < memo->Lines().Count(); ++i)
        lines << memo->Lines().Strings(i);
    return lines;
}

// Everything of the table a side window could disturb, one entry a property.
QStringList TableState()
{
    // The entries are added in a fixed order, and two snapshots are compared position by position.
    // Names such as "cup" and "button" repeat, so the position tells which one differs.
    QStringList state;
    // Each value is turned into text behind its name, so hidden arrows give "arrows=false" and a
    // failed comparison names the property. Passing both arguments in one call keeps a percent
    // sign in a value from being taken for a placeholder.
    auto add = [&](const char* name, const QVariant& value) { state << QString("%1=%2").arg(name, value.toString()); };
    add("message", Form1->Label2->Caption());
    add("name", Form1->Label4->Caption());
    add("cheat", Form1->Label9->Caption());
    add("player", Form1->Label11->Caption());
    add("round", Form1->Label12->Caption());
    const TShape* cups[] = {Form1->Shape1, Form1->Shape2, Form1->Shape3};
    for (const TShape* cup : cups) {
        add("cup", QString("%1,%2 %3x%4 %5").arg(cup->Left()).arg(cup->Top()).arg(cup->Width())
                       .arg(cup->Height()).arg(cup->Shape() == stCircle ? "circle" : "rectangle"));
    }
    // Records which cup each slot reference points to, as an index into cups. After a single
    // Swap12 from the starting order the entries are 1, 0, 2. A reference to none of the three
    // cups would give 3.
    const TShape* order[] = {CupAt1, CupAt2, CupAt3};
    for (const TShape* cup : order)
        add("slot", int(std::find(std::begin(cups), std::end(cups), cup) - std::begin(cups)));
    add("ball", QString("%1 %2").arg(Form1->Shape4->Left()).arg(Form1->Shape4->Visible()));
    add("pot", QString("%1 %2 %3").arg(Form1->Image2->Top()).arg(Form1->Image3->Top()).arg(Form1->Image2->Visible()));
    add("hands", QString("%1 %2").arg(Form1->Image4->Top()).arg(Form1->Image5->Top()));
    // The three arrows share one entry, which is true as soon as one of them is visible.
    add("arrows", Form1->SpeedButton1->Visible() || Form1->SpeedButton2->Visible() || Form1->SpeedButton3->Visible());
    // The quotes make an empty entry, or one with spaces at its ends, readable in a failure
    // message.
    add("entry", QString("'%1' %2 %3").arg(Form1->Edit1->Text()).arg(Form1->Edit1->Visible()).arg(Form1->Edit1->Enabled()));
    const TButton* buttons[] = {Form1->Button1, Form1->Button2, Form1->Button3,
                                Form1->Button4, Form1->Button5, Form1->Button6};
    for (const TButton* button : buttons)
        add("button", QString("%1 %2 %3").arg(button->Caption()).arg(button->Visible()).arg(button->Enabled()));
    add("stake", QString("%1 %2").arg(Form1->SpinEdit1->Value()).arg(Form1->SpinEdit1->Enabled()));
    return state;
}

// The moments at which a side window is opened: before the name is accepted, after it but before
// the amount is, and after one finished round.
enum class TableStage { AskingName, AskingAmount, BetweenRounds };

// Brings the table to the stage, with something half typed where it asks.
void PlayTo(GameFixture& g, TableStage stage)
{
    switch (stage) {
    case TableStage::AskingName:
        // Button3 is not pressed, so the name stays half typed and the table still asks for it.
        Form1->Edit1->SetText("Ва");
        break;
    case TableStage::AskingAmount:
        Form1->Edit1->SetText("Вася");
        // Accepts the name and moves the table on to the amount, where "12" is then left
        // unconfirmed.
        Form1->Button3->QtClick();
        Form1->Edit1->SetText("12");
        break;
    case TableStage::BetweenRounds:
        // Both purses start at 900, so a stake of 3, which is 300 rubles, is accepted and cannot
        // ruin either side in one round.
        g.SignUp("Вася", "900");
        Form1->SpinEdit1->SetValue(3);
        g.draws = {1, 2, 0, 2, 1};
        Form1->Button1->QtClick();
        // A real mouse click at the arrow's centre on the table's surface. It must follow
        // Button1's click, which returns only when the shuffle is over and the arrows are visible.
        QTest::mouseClick(Form1->QtSurface(), Qt::LeftButton, {}, Form1->SpeedButton3->QtBounds().center());
        // Round 1 shows that the stake was not refused. The cheat's purse must have moved from
        // 900, to 600 if the player found the ball or to 1200 if not, so either outcome will do. A
        // failure here returns only from PlayTo, and the caller has to check for it.
        QVERIFY(Form1->Label12->Caption() == "1" && Form1->Label9->Caption() != "900");
        break;
    }
}

// The ways out of a side window. CloseEvent delivers only the event, so hiding the window is left
// to whatever handles it, while WindowClose goes through QWidget::close(), which sends the event
// and hides the widget once it is accepted.
enum class Leave { Button, CloseEvent, WindowClose };

// Plain pointers to the forms and buttons in use; the struct owns none of them.
struct SideWindow {
    TButton* opener; // on the table
    TForm* window;
    TButton* back; // takes the player back to the table
    TButton* first; // focused when the window first opens
};

// The argument is the number in the form's name: 2, 4 or 5. Other values fall through to Form5, so
// a new window needs its own case.
SideWindow Side(int which)
{
    switch (which) {
    // The exit window is the one where the two buttons differ: Cancel leads back to the table,
    // while OK has the focus at first.
    case 2: return {Form1->Button2, Form2, Form2->Button2, Form2->Button1};
    case 4: return {Form1->Button5, Form4, Form4->Button1, Form4->Button1};
    default: return {Form1->Button6, Form5, Form5->Button1, Form5->Button1};
    }
}

} // namespace

// Test data columns keep their values in QVariant, which has to know these enums. The macro must
// stand outside any namespace, so it comes after the unnamed one is closed, and before the first
// use in addColumn.
Q_DECLARE_METATYPE(TableStage)
Q_DECLARE_METATYPE(Leave)

class SideWindows : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data first, then the slot of the same name once for each row
    // it added.
    void tableComesBackUntouched_data();
    void tableComesBackUntouched();
    void leavingTheGameEndsTheProgram_data();
    void leavingTheGameEndsTheProgram();
    void captions_data();
    void captions();
    void helpTexts();
    void memosAreOnlyRead();
};

void SideWindows::tableComesBackUntouched_data()
{
    QTest::addColumn<TableStage>("stage");
    QTest::addColumn<int>("window");
    QTest::addColumn<Leave>("leave");
    const std::pair<const char*, TableStage> stages[] = {{"asking the name", TableStage::AskingName},
                                                         {"asking the amount", TableStage::AskingAmount},
                                                         {"between rounds", TableStage::BetweenRounds}};
    const std::pair<const char*, int> windows[] = {{"exit", 2}, {"About", 4}, {"Help", 5}};
    const std::pair<const char*, Leave> ways[] = {{"its button", Leave::Button},
                                                  {"a close event", Leave::CloseEvent},
                                                  {"the window's close", Leave::WindowClose}};
    // Three stages, three windows and three ways out give 27 rows, named like "asking the name,
    // exit left by its button". Values are streamed in the order the columns were added.
    for (const auto& [stageName, stage] : stages) {
        for (const auto& [windowName, window] : windows) {
            for (const auto& [wayName, way] : ways)
                QTest::addRow("%s, %s left by %s", stageName, windowName, wayName) << stage << window << way;
        }
    }
}

// Exit then Cancel, About then OK, Help then OK, or a window manager's close
// of any of them: the table hides meanwhile and comes back as it was left.
void SideWindows::tableComesBackUntouched()
{
    QFETCH(TableStage, stage);
    QFETCH(int, window);
    QFETCH(Leave, leave);

    GameFixture g;
    PlayTo(g, stage);
    // A failed check inside PlayTo does not stop this function, so without this test it would go
    // on with a table in the wrong stage.
    if (QTest::currentTestFailed())
        return;
    // Taken after the table has reached its stage and before the opener is pressed, so the opening
    // itself is also covered by the final comparison.
    const QStringList before = TableState();
    const SideWindow side = Side(window);

    QVERIFY(side.opener->Enabled());
    side.opener->QtClick();
    QVERIFY(!Form1->Visible());
    QVERIFY(side.window->Visible());
    QVERIFY(side.first->Focused());

    switch (leave) {
    case Leave::Button:
        side.back->QtClick();
        break;
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    // The braces give it a scope inside the switch.
    case Leave::CloseEvent: {
        QCloseEvent close;
        QApplication::sendEvent(side.window->QtWindow(), &close);
        break;
    }
    case Leave::WindowClose:
        side.window->QtWindow()->close();
        break;
    }
    QVERIFY(Form1->Visible());
    QVERIFY(!side.window->Visible());
    // For the exit window this means that closing it from outside counts as Cancel, not as OK.
    QVERIFY(!Application->Terminated());
    QCOMPARE(TableState(), before);
}

void SideWindows::leavingTheGameEndsTheProgram_data()
{
    QTest::addColumn<bool>("confirmed"); // through the exit's OK, or the table's own close
    QTest::addRow("the exit's OK") << true;
    QTest::addRow("the table closed by the window manager") << false;
}

// Leaving ends the program; the exit confirmation goes with it.
void SideWindows::leavingTheGameEndsTheProgram()
{
    QFETCH(bool, confirmed);

    GameFixture g;
    if (confirmed) {
        // Opening the confirmation must not end the program by itself; that waits for its OK.
        Form1->Button2->QtClick();
        QVERIFY(Form2->Visible());
        QVERIFY(!Application->Terminated());
        Form2->Button1->QtClick();
        QVERIFY(!Form2->Visible());
    } else {
        // Closing the table directly must end the program without the confirmation's OK being
        // pressed.
        Form1->QtWindow()->close();
    }
    QVERIFY(Application->Terminated());
}

void SideWindows::captions_data()
{
    // Rows name the control by text instead of pointing at it, because the data slot runs before
    // captions() makes its fixture.
    QTest::addColumn<QString>("control");
    QTest::addColumn<String>("caption");
    QTest::addRow("exit: taunt") << "Form2.Label1" << String("Не доиграв уходят только трусы");
    QTest::addRow("exit: OK") << "Form2.Button1" << String("OK");
    QTest::addRow("exit: Cancel") << "Form2.Button2" << String("Отмена");
    // The space at the end belongs to the caption and is compared too. The label numbers do not
    // follow the reading order: here Label2 is on the left and Label1 on the right.
    QTest::addRow("game over: cheat ruined, left") << "Form3.Label2" << String("Я разорён. ");
    QTest::addRow("game over: cheat ruined, right") << "Form3.Label1" << String("Вы победили!");
    QTest::addRow("game over: player ruined, left") << "Form3.Label3" << String("Я выиграл!");
    QTest::addRow("game over: player ruined, right") << "Form3.Label4" << String("А Вы разорены.");
    QTest::addRow("game over: OK") << "Form3.Button1" << kCyrillicOk;
    QTest::addRow("About: title") << "Form4.Label1" << String("Тюбельки");
    QTest::addRow("About: credit 1") << "Form4.Label2" << String("Игру");
    QTest::addRow("About: credit 2") << "Form4.Label3" << String("написала");
    QTest::addRow("About: credit 3") << "Form4.Label4" << String("Команда");
    QTest::addRow("About: credit 4") << "Form4.Label5" << String("открытого");
    QTest::addRow("About: credit 5") << "Form4.Label6" << String("кода");
    QTest::addRow("About: year") << "Form4.Label7" << String("2026 г.");
    // Latin letters here and in the exit window, Cyrillic ones in the game-over and Help windows.
    // They look alike but do not compare equal.
    QTest::addRow("About: OK") << "Form4.Button1" << String("OK");
    QTest::addRow("Help: title") << "Form5.Label1" << String("Тюбельки");
    QTest::addRow("Help: attention") << "Form5.Label2" << String("Внимание!");
    QTest::addRow("Help: OK") << "Form5.Button1" << kCyrillicOk;
}

void SideWindows::captions()
{
    QFETCH(QString, control);
    QFETCH(String, caption);

    GameFixture g;
    // The whole table is read for every row, although a row looks up just one entry. A new row in
    // captions_data needs its control added here.
    const std::map<QString, String> shown = {
        {"Form2.Label1", Form2->Label1->Caption()}, {"Form2.Button1", Form2->Button1->Caption()},
        {"Form2.Button2", Form2->Button2->Caption()}, {"Form3.Label1", Form3->Label1->Caption()},
        {"Form3.Label2", Form3->Label2->Caption()}, {"Form3.Label3", Form3->Label3->Caption()},
        {"Form3.Label4", Form3->Label4->Caption()}, {"Form3.Button1", Form3->Button1->Caption()},
        {"Form4.Label1", Form4->Label1->Caption()}, {"Form4.Label2", Form4->Label2->Caption()},
        {"Form4.Label3", Form4->Label3->Caption()}, {"Form4.Label4", Form4->Label4->Caption()},
        {"Form4.Label5", Form4->Label5->Caption()}, {"Form4.Label6", Form4->Label6->Caption()},
        {"Form4.Label7", Form4->Label7->Caption()}, {"Form4.Button1", Form4->Button1->Caption()},
        {"Form5.Label1", Form5->Label1->Caption()}, {"Form5.Label2", Form5->Label2->Caption()},
        {"Form5.Button1", Form5->Button1->Caption()},
    };
    // at() throws for a control missing from the map, so a mistyped name cannot pass as an empty
    // caption.
    QCOMPARE(shown.at(control), caption);
}

// The warning and the rules, line by line as the memos hold and show them.
void SideWindows::helpTexts()
{
    // Spaces at the ends of lines count, because the comparisons below are exact.
    const QStringList warning = {
        "Работа с данной ", "программой ", "противопоказана людям с ", "индивидуальной ",
        "непереносимостью к ", "мельканию картинки на ", "экране (эпилепсия и т.п.).",
    };
    const QStringList rules = {
        "Игровая программа", "    \"Тюбельки \"", "Моделирует широко ", "распространенную у ",
        "уличных мошенников ", "азартную игру.", "С данной программой Вы ", "можете азартно ",
        "предаваться игре, ", "рискуя лишь ", "виртуальными деньгами ", "и не боясь разориться, ",
        "попутно развивая при ", "этом наблюдательность ", "и реакцию, которые ", "помогут Вам заработать ",
        "настоящие деньги в ", "реальной жизни.", "Играть в нее не просто, а ", "очень просто. Просто ",
        "выполняйте все ", "указания и выигрывайте.", "Слолжность (скорость) ", "игры зависит от ставки.",
        "Естественно, что не ", "рискуя собственными ", "деньгами и не отсылая ", "автору проигранные ",
        "деньги,Вы не можете ", "претендовать на ", "получение настоящих ", "денег у автора.",
        "Желаю успехов в игре и ", "богатства в жизни!", " ",
    };
    // These counts guard the expected lists themselves. A lost comma would join two neighbouring
    // literals without a compile error and leave, for example, 34 rules instead of 35. The last
    // rule line is a single space and is counted.
    QCOMPARE(warning.size(), 7);
    QCOMPARE(rules.size(), 35);

    GameFixture g;
    QCOMPARE(Lines(Form5->Memo1), warning);
    QCOMPARE(Lines(Form5->Memo2), rules);
    // The same lines are checked again as Qt shows them. join puts breaks only between lines, so 7
    // lines have 6 breaks and none at the end.
    QCOMPARE(Editor(Form5->Memo1)->toPlainText(), warning.join('\n'));
    QCOMPARE(Editor(Form5->Memo2)->toPlainText(), rules.join('\n'));
    // For the licence notice the number of lines and a few key words are checked, not the full
    // wording.
    QCOMPARE(Form4->Memo1->Lines().Count(), 5);
    QCOMPARE(Editor(Form4->Memo1)->toPlainText().split('\n').size(), 5);
    // The notice names the game's licence and Qt's, whose LGPL asks for it.
    const QString notice = Editor(Form4->Memo1)->toPlainText();
    QVERIFY2(notice.contains("MIT") && notice.contains("Qt") && notice.contains("LGPL"), qPrintable(notice));
}

// The warning is disabled and borderless; the rules scroll in a sunken box;
// the licence is read-only. Typing into any of them changes nothing.
void SideWindows::memosAreOnlyRead()
{
    GameFixture g;
    // Help has to be open, since a scroll bar does not count as visible while its window is
    // hidden. Processing events then lets the layout settle before the scroll range is read.
    Form1->Button6->QtClick();
    QVERIFY(Form5->Visible());
    QApplication::processEvents();

    TMemo* warning = Form5->Memo1;
    QVERIFY(!warning->Enabled());
    // The memo and its Qt widget are asked separately, so the disabled state must have reached the
    // widget.
    QVERIFY(!warning->QtWidget()->isEnabled());
    QVERIFY(warning->ReadOnly());
    QCOMPARE(Editor(warning)->frameShape(), QFrame::NoFrame);

    TMemo* rules = Form5->Memo2;
    QVERIFY(rules->Enabled());
    QVERIFY(rules->ReadOnly());
    QCOMPARE(rules->ScrollBars(), ssVertical);
    QVERIFY(Editor(rules)->verticalScrollBar()->isVisible());
    // A maximum above zero means that the rules are longer than the box and there is something to
    // scroll.
    QVERIFY(Editor(rules)->verticalScrollBar()->maximum() > 0);
    QVERIFY(Editor(rules)->frameShape() != QFrame::NoFrame);
    QCOMPARE(Editor(rules)->frameShadow(), QFrame::Sunken);

    QVERIFY(Form4->Memo1->ReadOnly());

    // Form4 is not opened here; QTest sends the keys straight to the given widget.
    for (TMemo* memo : {rules, Form4->Memo1}) {
        const QString text = Editor(memo)->toPlainText();
        memo->SetFocus();
        // One comparison after all the keys is enough, since they would not cancel out. In an
        // editable memo Backspace would remove only the typed space, and "abc" would remain.
        QTest::keyClicks(memo->QtWidget(), "abc ");
        QTest::keyClick(memo->QtWidget(), Qt::Key_Backspace);
        QTest::keyClick(memo->QtWidget(), Qt::Key_Delete);
        QTest::keyClick(memo->QtWidget(), Qt::Key_Return);
        QTest::keyClick(memo->QtWidget(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(Editor(memo)->toPlainText(), text);
    }
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and must already be known there.
QTEST_MAIN(SideWindows)
#include "sidewindows_test.moc"
