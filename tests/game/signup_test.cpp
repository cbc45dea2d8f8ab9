// The sign-up dialogue: the player's name, then the amount he brings to the
// table. The cheat's remarks, the pauses between them, and what the entry box,
// the purses and the start button are left in.

#include "GameFixture.h"

#include <QtTest>

using vcl::String;

namespace {

// The leading blanks belong to the expected caption. The tests compare whole strings, so trimming
// them here would fail startsByAskingTheName.
const String kAskName = QStringLiteral("           Как Вас зовут?");
const String kAskAmount = QStringLiteral("Сколько у Вас рублей?");
const String kNobody = QStringLiteral("Мистер Пустое Место");
// "ОК" with Cyrillic letters, as the cheat writes it.
const String kAccepted = QStringLiteral("\u041E\u041A! У меня столько же");
const String kPlaceBets = QStringLiteral("Делайте ставки и начнем");

// Listed in the order they are shown. The first two are each followed by a pause and the last one
// stays on the message line, which is why remarkOnScreenDuringPause takes only mid(0, 2).
const QStringList kTooLittle = {QStringLiteral("На эти гроши"), QStringLiteral("Играйте на кухне"),
                                QStringLiteral("Минимальная ставка-100р.")};
const QStringList kTooMuch = {QStringLiteral("Игра только на наличные"), QStringLiteral("В Ваш кейс войдет 100000"),
                              QStringLiteral("Сколько имеете нала?")};
// A single remark with no pause after it, unlike the two refusals above.
const QStringList kNotANumber = {QStringLiteral("Введите ЧИСЛО ваших руб.!")};

enum class Answer { TooLittle, TooMuch, NotANumber, Accepted };

// One entry for each recorded frame, repeats kept, so comparing the list checks the number and
// order of the repaints as well as the words.
QStringList Messages(const std::vector<TableFrame>& frames)
{
    QStringList messages;
    for (const TableFrame& frame : frames)
        messages << frame.message;
    return messages;
}

// Copied into a QList so that QCOMPARE sees the same type as the expected waits.
QList<int> Waits(const GameFixture& game) { return QList<int>(game.waits.begin(), game.waits.end()); }

// The message line, up to the entry box that stands over its right end.
QImage MessageStrip(const QImage& window)
{
    // Cutting at Edit1's left edge keeps the entry box out of the picture. Otherwise its being
    // emptied, disabled or hidden could make two strips differ while the message stayed the same.
    return window.copy(QRect(0, Form1->Label2->Top(), Form1->Edit1->Left(), Form1->Label2->Height()));
}

QImage MessageOnScreen() { return MessageStrip(GameFixture::GrabScreen()); }

// A mouse click on OK takes the focus from the entry box, so the handler has to give it back.
void Press(vcl::TButton* ok)
{
    ok->SetFocus();
    ok->QtClick();
}

} // namespace

// Lets a test table's column carry an Answer to QFETCH. The macro must stand at global scope, so
// it comes after the unnamed namespace has closed.
Q_DECLARE_METATYPE(Answer)

class SignUp : public QObject {
    Q_OBJECT

private slots:
    // Button3 confirms the name, Button4 the amount, and Button1 starts the round. At the outset
    // just the first of them can be used.
    void startsByAskingTheName()
    {
        GameFixture game;
        QCOMPARE(Form1->Label2->Caption(), kAskName);
        QCOMPARE(Form1->Edit1->Text(), String());
        QVERIFY(Form1->Edit1->Enabled());
        QVERIFY(Form1->Edit1->Focused());
        QVERIFY(Form1->Button3->Visible());
        QVERIFY(!Form1->Button4->Visible());
        QVERIFY(!Form1->Button1->Enabled());
        QCOMPARE(Form1->Label12->Caption(), QStringLiteral("0"));
        QCOMPARE(Form1->Label9->Caption(), String());
        QCOMPARE(Form1->Label11->Caption(), String());
        QVERIFY(!Form1->Shape4->Visible());
        QVERIFY(!Form1->SpeedButton1->Visible());
        QVERIFY(!Form1->SpeedButton2->Visible());
        QVERIFY(!Form1->SpeedButton3->Visible());
        QVERIFY(!Form1->Image2->Visible());
        QVERIFY(!Form1->Image3->Visible());
    }

    void name_data()
    {
        QTest::addColumn<String>("typed");
        QTest::addColumn<String>("name");
        QTest::addColumn<QStringList>("shown"); // the message at each Refresh
        QTest::addColumn<QList<bool>>("entryEnabled"); // the entry box at each Refresh
        QTest::addColumn<QList<int>>("waits");

        // A typed name leads straight to the next question: no Refresh and no wait, so the three
        // lists are empty.
        QTest::newRow("a name") << QStringLiteral("Вася") << QStringLiteral("Вася") << QStringList() << QList<bool>()
                                << QList<int>();
        // The text is not trimmed. Three blanks are kept as the name, and the substitute name is
        // not used.
        QTest::newRow("blanks are a name") << QStringLiteral("   ") << QStringLiteral("   ") << QStringList()
                                           << QList<bool>() << QList<int>();
        // Three frames but two waits: each of the two remarks is followed by 2000, then the
        // question for the amount appears with the entry box enabled again.
        QTest::newRow("nothing typed")
            << String() << kNobody
            << QStringList{kNobody + "?", QStringLiteral("А карман у Вас не пустой?"), kAskAmount}
            << QList<bool>{false, false, true} << QList<int>{2000, 2000};
    }

    void name()
    {
        QFETCH(String, typed);
        QFETCH(String, name);
        QFETCH(QStringList, shown);
        QFETCH(QList<bool>, entryEnabled);
        QFETCH(QList<int>, waits);

        GameFixture game;
        Form1->Edit1->SetText(typed);
        Press(Form1->Button3);

        // A failed QCOMPARE leaves the test, so past this line there are as many frames as
        // expected messages, and entryEnabled.at(i) below stays in range. For the rows with a
        // typed name the loop has nothing to visit, and the checks after it do the work.
        QCOMPARE(Messages(game.frames), shown);
        QCOMPARE(Waits(game), waits);
        for (size_t i = 0; i < game.frames.size(); ++i) {
            const TableFrame& frame = game.frames[i];
            QCOMPARE(frame.playerName, name);
            QCOMPARE(frame.entryEnabled, entryEnabled.at(qsizetype(i)));
            QVERIFY(!frame.nameOkVisible);
            // The amount's OK button comes only with the question for the amount.
            QCOMPARE(frame.amountOkVisible, frame.message == kAskAmount);
        }

        QCOMPARE(Form1->Label4->Caption(), name);
        QCOMPARE(Form1->Label2->Caption(), kAskAmount);
        // The entry box serves both questions, so the name has to be gone from it before the
        // amount is typed.
        QCOMPARE(Form1->Edit1->Text(), String());
        QVERIFY(Form1->Edit1->Enabled());
        QVERIFY(Form1->Edit1->Focused());
        QVERIFY(!Form1->Button3->Visible());
        QVERIFY(Form1->Button4->Visible());
        QVERIFY(!Form1->Button1->Enabled());
    }

    // The ampersand underlines the next letter and takes no room itself.
    void ampersandInNameTakesNoRoom()
    {
        GameFixture game;
        Form1->Edit1->SetText(QStringLiteral("Tom&Jerry"));
        Form1->Button3->QtClick();
        QCOMPARE(Form1->Label4->Caption(), QStringLiteral("Tom&Jerry"));
        // Taken before the caption is replaced. Measuring both captions on the same label keeps
        // the font and the other settings equal.
        const int width = Form1->Label4->Width();
        Form1->Label4->SetCaption(QStringLiteral("TomJerry"));
        QCOMPARE(width, Form1->Label4->Width());
    }

    // The name sits under the player's purse and grows to the right on one line,
    // past the window's edge if it must.
    void longNameGrowsToTheRight()
    {
        GameFixture game;
        // Measured with the short initial caption, so the later comparison shows that the long
        // name has not wrapped to a second line.
        const int lineHeight = Form1->Label4->Height();
        // The last hand's breadth of the name's line, up to the window's edge.
        const QRect edge(Form1->ClientWidth() - 60, Form1->Label4->Top() + 1, 60, lineHeight - 1);
        // Paints the empty strip first, so that the grab taken next is a true picture of the line
        // without a name.
        Form1->Refresh();
        const QImage blank = GameFixture::GrabScreen().copy(edge);

        // 31 characters repeated 8 times make 248, enough to run past the window's edge, which the
        // width check below confirms.
        Form1->Edit1->SetText(QStringLiteral("Константин Константинопольский ").repeated(8));
        Form1->Button3->QtClick();
        Form1->Refresh();
        QCOMPARE(Form1->Label4->Left(), 312);
        QCOMPARE(Form1->Label4->Height(), lineHeight);
        QVERIFY(Form1->Label4->Left() + Form1->Label4->Width() > Form1->ClientWidth());
        QVERIFY2(GameFixture::GrabScreen().copy(edge) != blank, "the name is not painted out to the window's edge");
    }

    void amount_data()
    {
        QTest::addColumn<String>("typed");
        QTest::addColumn<Answer>("answer");

        // Amounts from 100 to 100000 are accepted, both ends included, and the rows stand on
        // either side of each limit. Hex is read as a 32-bit signed number: $1F4 is 500 and
        // accepted, while $FFFFFFFF is -1 and so too little. Decimal does not wrap: 2147483647 is
        // too much, but 2147483648 is not a number at all. Leading blanks are allowed, trailing
        // ones are not. Length alone decides nothing: 99997 zeros and "500" still make 500.
        const struct {
            const char* row;
            String typed;
            Answer answer;
        } rows[] = {
            {"99", "99", Answer::TooLittle},
            {"100", "100", Answer::Accepted},
            {"100000", "100000", Answer::Accepted},
            {"100001", "100001", Answer::TooMuch},
            {"leading blank", " 500", Answer::Accepted},
            {"dollar hex", "$1F4", Answer::Accepted},
            {"0x hex", "0x1f4", Answer::Accepted},
            {"X hex", "X1F4", Answer::Accepted},
            {"plus sign", "+100", Answer::Accepted},
            {"minus sign", "-100", Answer::TooLittle},
            {"hex with the top bit is -1", "$FFFFFFFF", Answer::TooLittle},
            {"hex lowest int", "$80000000", Answer::TooLittle},
            {"largest int", "2147483647", Answer::TooMuch},
            {"past the largest int", "2147483648", Answer::NotANumber},
            {"empty", "", Answer::NotANumber},
            {"blanks", "   ", Answer::NotANumber},
            {"blank inside", "12 3", Answer::NotANumber},
            {"trailing blank", "500 ", Answer::NotANumber},
            {"letters", "abc", Answer::NotANumber},
            {"full-width digits", QStringLiteral("１００"), Answer::NotANumber},
            {"Arabic-Indic digits", QStringLiteral("٥٠٠"), Answer::NotANumber},
            {"100 000 nines", String(100000, u'9'), Answer::NotANumber},
            {"500 padded with zeros to 100 000 characters", String(99997, u'0') + "500", Answer::Accepted},
        };
        for (const auto& r : rows)
            QTest::newRow(r.row) << r.typed << r.answer;
    }

    void amount()
    {
        QFETCH(String, typed);
        QFETCH(Answer, answer);

        const String name = QStringLiteral("Вася");
        GameFixture game;
        Form1->Edit1->SetText(name);
        Press(Form1->Button3);
        // Keeps whatever the name step recorded out of the comparisons. It has to come before
        // Button4 is pressed.
        game.ClearRecord();
        Form1->Edit1->SetText(typed);
        Press(Form1->Button4);

        const bool accepted = answer == Answer::Accepted;
        QStringList shown;
        QList<int> waits;
        // A wait follows each remark except the last of a refusal, so three remarks give two
        // waits. The lone remark on a wrong number gives none, while the lone remark on acceptance
        // is followed by one.
        switch (answer) {
        case Answer::TooLittle: shown = kTooLittle; waits = {2000, 2000}; break;
        case Answer::TooMuch: shown = kTooMuch; waits = {2000, 2000}; break;
        case Answer::NotANumber: shown = kNotANumber; break;
        case Answer::Accepted: shown = {kAccepted}; waits = {2000}; break;
        }
        QCOMPARE(Messages(game.frames), shown);
        QCOMPARE(Waits(game), waits);

        // Both purses show the amount exactly as it was typed.
        const String purse = accepted ? typed : String();
        // These hold at each Refresh, from the first remark on. On acceptance the purses are
        // already filled and the entry box hidden, yet the start button is still disabled; it
        // becomes enabled only by the end, as checked below.
        for (const TableFrame& frame : game.frames) {
            QCOMPARE(frame.cheatPurse, purse);
            QCOMPARE(frame.playerPurse, purse);
            QCOMPARE(frame.playerName, name);
            QVERIFY(!frame.startEnabled);
            QVERIFY(!frame.potVisible);
            QCOMPARE(frame.amountOkVisible, !accepted);
            QCOMPARE(frame.entryVisible, !accepted);
            if (!accepted) {
                QCOMPARE(frame.entryText, String());
                // Nothing can be typed while the cheat speaks.
                QCOMPARE(frame.entryEnabled, answer == Answer::NotANumber);
            }
        }

        // On acceptance the final caption is not among the recorded messages: it is set after the
        // pause, with no Refresh recorded for it.
        QCOMPARE(Form1->Label2->Caption(), accepted ? kPlaceBets : shown.last());
        QCOMPARE(Form1->Label9->Caption(), purse);
        QCOMPARE(Form1->Label11->Caption(), purse);
        QCOMPARE(Form1->Label4->Caption(), name);
        QCOMPARE(Form1->Label12->Caption(), QStringLiteral("0"));
        // An accepted amount stays in the hidden entry box, while a refused one is cleared.
        QCOMPARE(Form1->Edit1->Text(), accepted ? typed : String());
        // After a refusal for size the last frame still has the box disabled, so it must be
        // enabled after that final Refresh.
        QVERIFY(Form1->Edit1->Enabled());
        QCOMPARE(Form1->Edit1->Visible(), !accepted);
        QCOMPARE(Form1->Edit1->Focused(), !accepted);
        QVERIFY(!Form1->Button3->Visible());
        QCOMPARE(Form1->Button4->Visible(), !accepted);
        QCOMPARE(Form1->Button1->Enabled(), accepted);
        QCOMPARE(Form1->Image2->Visible(), accepted);
        QCOMPARE(Form1->Image3->Visible(), accepted);
        QVERIFY(!Form1->Shape4->Visible());
        QVERIFY(!Form1->SpeedButton2->Visible());
    }

    // During each pause the screen shows the remark just made: the Refresh
    // before the wait has painted it, not only set it.
    void remarkOnScreenDuringPause_data()
    {
        QTest::addColumn<String>("name");
        QTest::addColumn<String>("amount"); // typed only when the name is given
        QTest::addColumn<QStringList>("pauses");

        QTest::newRow("nameless") << String() << String()
                                  << QStringList{kNobody + "?", QStringLiteral("А карман у Вас не пустой?")};
        // The third remark is left out because no pause follows it.
        QTest::newRow("too little") << QStringLiteral("Вася") << QStringLiteral("99") << kTooLittle.mid(0, 2);
        QTest::newRow("too much") << QStringLiteral("Вася") << QStringLiteral("100001") << kTooMuch.mid(0, 2);
        QTest::newRow("accepted") << QStringLiteral("Вася") << QStringLiteral("500") << QStringList{kAccepted};
    }

    void remarkOnScreenDuringPause()
    {
        QFETCH(String, name);
        QFETCH(String, amount);
        QFETCH(QStringList, pauses);

        GameFixture game;
        Form1->Edit1->SetText(name);
        // With a name, the first question is answered here and the amount's button is pressed
        // later. Without one, the name's button itself sets off the remarks.
        if (!name.isEmpty()) {
            Form1->Button3->QtClick();
            Form1->Edit1->SetText(amount);
        }
        // Brings the screen up to date, so that "before" really shows the message that stood there
        // ahead of the first remark.
        Form1->Refresh();
        const QImage before = MessageOnScreen();
        game.ClearRecord();

        QList<QImage> onScreen;
        QStringList recorded;
        // Runs at each wait inside the handler and adds to both lists together, so they keep the
        // same length. If no frame has been recorded yet it notes an empty string, which fails the
        // comparison below instead of reading from an empty list.
        game.onSleep = [&](int) {
            onScreen << MessageOnScreen();
            recorded << (game.frames.empty() ? String() : game.frames.back().message);
        };
        Press(name.isEmpty() ? Form1->Button3 : Form1->Button4);
        // The hook refers to local lists that are destroyed before game is, so it is removed as
        // soon as the press is over.
        game.onSleep = {};

        // Also establishes that onScreen has one picture for each expected pause, so the indexing
        // below stays in range.
        QCOMPARE(recorded, pauses);
        for (qsizetype i = 0; i < pauses.size(); ++i) {
            // The first picture is held against the screen before the press, each later one
            // against the pause before it. This catches a remark that was set but not painted.
            const QImage& previous = i == 0 ? before : onScreen.at(i - 1);
            QVERIFY2(onScreen.at(i) != previous, qPrintable("still the previous message at: " + pauses.at(i)));
            // Paints the same words afresh as the reference. The caption can be changed freely
            // now, since the pictures from the pauses have already been taken.
            Form1->Label2->SetCaption(pauses.at(i));
            Form1->Refresh();
            QVERIFY2(onScreen.at(i) == MessageOnScreen(), qPrintable("not painted: " + pauses.at(i)));
        }
    }
};

// Supplies main with an application object and runs the slots. The moc file is included after it
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(SignUp)
#include "signup_test.moc"
