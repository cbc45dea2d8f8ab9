// Assistive technology learns only what the screen shows and does only what the
// player could: a control hidden or painted over has no place and tells nothing
// while unseen; the cups and the ball at every moment of a round; presses, texts
// and values through it held to the mouse's and the keyboard's rules; the stake
// selector named by its label.

#include "Accessibility.h"
#include "AccessibleTree.h"
#include "Buttons.h"
#include "DesktopWait.h"
#include "GameFixture.h"
#include "StdCtrls.h"
#include "System.h"

#include <QAccessible>
#include <QtTest>

#include <memory>

using namespace vcl;

namespace {

GameFixture* game = nullptr;

// A label, and what may be painted over it, on a window of its own.
class TCoverForm : public TForm {
public:
    explicit TCoverForm(const QString& cover)
    {
        SetBounds(60, 60, 300, 200);
        if (cover == "beneath")
            Shape(QRect(10, 10, 120, 40));
        Label = new TLabel(this);
        Label->SetAutoSize(false);
        Label->SetBounds(20, 20, 80, 16);
        Label->SetCaption("Под шторкой");
        const QRect box = Label->QtBounds();
        const QRect larger = box.adjusted(-10, -10, 10, 10);
        if (cover == "rectangle")
            Shape(larger);
        else if (cover == "rectangle without a pen, the label's box")
            Shape(box)->Pen().SetStyle(psClear);
        else if (cover == "rectangle without a pen, larger")
            Shape(larger)->Pen().SetStyle(psClear);
        else if (cover == "circle")
            Shape(larger)->SetShape(stCircle);
        else if (cover == "half")
            Shape(QRect(box.left(), box.top(), box.width() / 2, box.height()));
        else if (cover == "two halves") {
            Shape(QRect(box.left(), box.top(), box.width() / 2, box.height()));
            Shape(QRect(box.left() + box.width() / 2, box.top(), box.width() / 2, box.height()));
        } else if (cover == "hidden rectangle")
            Shape(larger)->Hide();
        else if (cover == "flat button" || cover == "raised button") {
            auto* button = new TSpeedButton(this);
            button->SetBounds(larger.x(), larger.y(), larger.width(), larger.height());
            button->SetFlat(cover == "flat button");
        } else if (cover == "picture" || cover == "transparent picture") {
            auto* image = new TImage(this);
            image->SetBounds(larger.x(), larger.y(), larger.width(), larger.height());
            image->SetStretch(true);
            image->SetTransparent(cover == "transparent picture");
            image->Picture().LoadFromFile(":/pictures/emblem.bmp");
        } else if (cover == "push button") {
            auto* button = new TButton(this);
            button->SetBounds(larger.x(), larger.y(), larger.width(), larger.height());
        }
    }

    TShape* Shape(const QRect& box)
    {
        Cover = new TShape(this);
        Cover->SetBounds(box.x(), box.y(), box.width(), box.height());
        return Cover;
    }

    TLabel* Label;
    TShape* Cover = nullptr;
};

bool Seen(QAccessibleInterface* iface) { return !iface->state().invisible && !iface->rect().isEmpty(); }

} // namespace

class AccessibilityRules : public QObject {
    Q_OBJECT

private slots:
    void init() { game = new GameFixture; }

    void cleanup()
    {
        QtSetAccessibilityHook({});
        SetBeepHook({});
        delete game;
        game = nullptr;
    }

    // Whatever the later controls paint over whole hides the label: a shape or a
    // picture that fills the box, a raised button, a windowed control.
    void aControlPaintedOverWholeIsNotSeen_data()
    {
        QTest::addColumn<QString>("cover");
        QTest::addColumn<bool>("seen");
        QTest::newRow("nothing over it") << "none" << true;
        QTest::newRow("a rectangle") << "rectangle" << false;
        // Without a pen a rectangle leaves its last column and row unpainted.
        QTest::newRow("a rectangle without a pen, the label's box")
            << "rectangle without a pen, the label's box" << true;
        QTest::newRow("a rectangle without a pen, larger") << "rectangle without a pen, larger" << false;
        QTest::newRow("a circle: its box's corners show") << "circle" << true;
        QTest::newRow("a rectangle over half") << "half" << true;
        QTest::newRow("two rectangles, each over half") << "two halves" << false;
        QTest::newRow("a rectangle beneath") << "beneath" << true;
        QTest::newRow("a hidden rectangle") << "hidden rectangle" << true;
        QTest::newRow("a flat button") << "flat button" << true;
        QTest::newRow("a raised button") << "raised button" << false;
        QTest::newRow("a transparent picture") << "transparent picture" << true;
        QTest::newRow("a picture") << "picture" << false;
        QTest::newRow("a push button") << "push button" << false;
    }
    void aControlPaintedOverWholeIsNotSeen()
    {
        QFETCH(QString, cover);
        QFETCH(bool, seen);
        TCoverForm form(cover);
        form.Show();
        QAccessibleInterface* label = Find(&form, form.Label);
        QVERIFY(label);
        QCOMPARE(Seen(label), seen);
        QCOMPARE(label->text(QAccessible::Name), QStringLiteral("Под шторкой"));
        // Nor is it found under the pointer.
        const QPoint middle = form.QtSurface()->mapToGlobal(form.Label->QtBounds().center());
        if (!seen)
            QVERIFY(WindowOf(&form)->childAt(middle.x(), middle.y()) != label);
    }

    // Painted over, the label tells nothing of its new caption; it tells that it
    // came into sight, as a new object each time, and went out of it.
    void aCoveredControlTellsNothingUntilItComesIntoSight()
    {
        TCoverForm form("rectangle");
        form.Show();
        QApplication::processEvents();
        std::vector<QAccessible::Event> told;
        std::vector<QAccessible::Id> objects;
        QtSetAccessibilityHook([&](QAccessibleEvent* event) {
            QAccessibleInterface* label = Find(&form, form.Label);
            if (event->accessibleInterface() != label)
                return;
            told.push_back(event->type());
            if (event->type() == QAccessible::ObjectShow)
                objects.push_back(QAccessible::uniqueId(label));
        });
        form.Label->SetCaption("Новое");
        form.Refresh();
        form.Label->SetLeft(30);
        QCOMPARE(told, std::vector<QAccessible::Event>{});
        form.Cover->Hide();
        QCOMPARE(told, std::vector<QAccessible::Event>{QAccessible::ObjectShow});
        form.Label->SetCaption("Ещё новее");
        form.Refresh();
        form.Cover->Show();
        form.Cover->SetLeft(200); // it uncovers the label
        const std::vector<QAccessible::Event> expected = {QAccessible::ObjectShow, QAccessible::NameChanged,
                                                          QAccessible::ObjectHide, QAccessible::ObjectShow};
        QCOMPARE(told, expected);
        QCOMPARE(objects.size(), 2u);
        QVERIFY(objects[0] != objects[1]);
        QCOMPARE(Find(&form, form.Label)->text(QAccessible::Name), QStringLiteral("Ещё новее"));
    }

    // The curtains hide the hands until a hand comes out from under them.
    void aHandIsSeenOnlyOutOfItsCurtain()
    {
        QVERIFY(!Seen(Find(Form1, Form1->Image4)));
        Form1->Image4->SetTop(205);
        QVERIFY(Seen(Find(Form1, Form1->Image4)));
        Form1->Image4->SetTop(125);
        QVERIFY(!Seen(Find(Form1, Form1->Image4)));
    }

    // At every wait of a round, from the ball shown under the middle cup to the
    // arrows shown after the shuffle: nothing unseen has a place, the cups are
    // where they are painted, and the ball, once covered, is not seen and tells
    // nothing of its moves.
    void noMomentOfARoundTellsTheBallsSlot()
    {
        game->SignUp("Вася", "500");
        Form1->SpinEdit1->SetValue(5);
        QAccessibleInterface* window = WindowOf(Form1);
        const TShape* cups[] = {Form1->Shape1, Form1->Shape2, Form1->Shape3};
        // Assistive technology has met the ball before the round.
        QVERIFY(Find(Form1, Form1->Shape4));
        std::vector<QAccessible::Event> told;
        QtSetAccessibilityHook([&](QAccessibleEvent* event) {
            if (event->accessibleInterface() == Find(Form1, Form1->Shape4))
                told.push_back(event->type());
        });
        QStringList leaks;
        int covered = 0;
        const auto look = [&] {
            for (int i = 0; i < window->childCount(); ++i) {
                QAccessibleInterface* child = window->child(i);
                if (child->state().invisible && !child->rect().isEmpty())
                    leaks << child->text(QAccessible::Name) + " unseen, with a place";
            }
            if (!Form1->Shape4->Visible()) {
                ++covered;
                if (Seen(Find(Form1, Form1->Shape4)))
                    leaks << "the covered ball";
            }
            for (const TShape* cup : cups) {
                const QRect painted(Form1->QtSurface()->mapToGlobal(cup->QtBounds().topLeft()), cup->QtBounds().size());
                if (Find(Form1, cup)->rect() != painted)
                    leaks << "a cup not where it is painted";
            }
        };
        game->onSleep = [&](int) { look(); };
        game->draws = {0, 2, 1, 1, 0, 2, 2, 1, 0, 1, 2};
        Form1->Button1->QtClick();
        game->onSleep = nullptr;
        look();
        QVERIFY(Form1->SpeedButton1->Visible());
        QVERIFY2(covered > 20, qPrintable(QString::number(covered)));
        QCOMPARE(leaks, QStringList());
        const std::vector<QAccessible::Event> expected = {QAccessible::ObjectShow, QAccessible::ObjectHide};
        QCOMPARE(told, expected);
    }

    // A press, a text or a number through assistive technology does what the
    // player could do, and nothing while the player could not: for a control
    // hidden, disabled, or on a hidden window, also when hidden before the press
    // is taken from the queue.
    void nothingIsDoneThatThePlayerCouldNotDo_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("state");
        for (const char* control : {"push button", "arrow", "entry", "stake"}) {
            for (const char* state : {"usable", "hidden", "disabled", "window hidden"})
                QTest::addRow("%s, %s", control, state) << QString(control) << QString(state);
        }
        // A press waits in the queue, as a click does.
        for (const char* control : {"push button", "arrow"})
            QTest::addRow("%s, window hidden meanwhile", control) << QString(control) << "window hidden meanwhile";
    }
    void nothingIsDoneThatThePlayerCouldNotDo()
    {
        QFETCH(QString, control);
        QFETCH(QString, state);
        game->SignUp("Вася", "500");
        int clicks = 0;
        TControl* target = nullptr;
        std::function<void()> act;
        std::function<bool()> done;
        if (control == "push button") {
            target = Form1->Button2; // "Выход"
            Form1->Button2->OnClick = [&clicks] { ++clicks; };
            act = [] { Find(Form1->Button2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); };
            done = [&clicks] { return clicks == 1; };
        } else if (control == "arrow") {
            target = Form1->SpeedButton2;
            Form1->SpeedButton2->Show();
            Form1->SpeedButton2->OnClick = [&clicks] { ++clicks; };
            act = [] {
                Find(Form1, Form1->SpeedButton2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            };
            done = [&clicks] { return clicks == 1; };
        } else if (control == "entry") {
            target = Form1->Edit1;
            Form1->Edit1->SetText("");
            Form1->Edit1->Show();
            Form1->Edit1->SetEnabled(true);
            act = [] { Find(Form1->Edit1)->editableTextInterface()->insertText(0, "Вася"); };
            done = [] { return Form1->Edit1->Text() == "Вася"; };
        } else {
            target = Form1->SpinEdit1;
            act = [] { Find(Form1->SpinEdit1)->valueInterface()->setCurrentValue(7); };
            done = [] { return Form1->SpinEdit1->Value() == 7; };
        }
        if (state == "hidden")
            target->Hide();
        else if (state == "disabled")
            target->SetEnabled(false);
        else if (state == "window hidden")
            Form1->Hide();
        act();
        if (state == "window hidden meanwhile")
            Form1->Hide();
        QApplication::processEvents();
        QCOMPARE(done(), state == "usable");
    }

    // A wait answers the desktop's pings, and the bus's calls come in with that
    // reading: questions are answered there, but a press, a text or a number
    // acts only once the running sequence has ended, as the player's would.
    void aDeedThroughTheBusWaitsForTheRunningSequence_data()
    {
        QTest::addColumn<QString>("deed");
        QTest::newRow("press") << "press";
        QTest::newRow("number") << "number";
        QTest::newRow("text") << "text";
        QTest::newRow("cursor") << "cursor";
    }
    void aDeedThroughTheBusWaitsForTheRunningSequence()
    {
        QFETCH(QString, deed);
        game->SignUp("Вася", "500");
        int clicks = 0;
        Form1->Button2->OnClick = [&clicks] { ++clicks; };
        Form1->SpinEdit1->SetValue(7);
        Form1->Edit1->SetText("");
        Form1->Edit1->Show();
        Form1->Edit1->SetEnabled(true);
        std::function<bool()> done;
        if (deed == "press")
            done = [&clicks] { return clicks == 1; };
        else if (deed == "number")
            done = [] { return Form1->SpinEdit1->Value() == 20; };
        else if (deed == "text")
            done = [] { return Form1->Edit1->Text() == "Вася"; };
        else
            done = [] { return Find(Form1->Edit1)->textInterface()->cursorPosition() == 1; };
        if (deed == "cursor")
            Form1->Edit1->SetText("Вася");
        QString heard;
        QMetaObject::invokeMethod(
            qApp,
            [deed, &heard] {
                heard = Find(Form1->SpinEdit1)->text(QAccessible::Name);
                if (deed == "press")
                    Find(Form1->Button2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                else if (deed == "number")
                    Find(Form1->SpinEdit1)->valueInterface()->setCurrentValue(20);
                else if (deed == "text")
                    Find(Form1->Edit1)->editableTextInterface()->insertText(0, "Вася");
                else
                    Find(Form1->Edit1)->textInterface()->setCursorPosition(1);
            },
            Qt::QueuedConnection);
        // A handler's wait, real, with the desktop's service.
        QtServeDesktopDuringWaits();
        SetSleepHook({});
        Sleep(60);
        QCOMPARE(heard, QStringLiteral("Ставка"));
        QVERIFY2(!done(), "acted inside the sequence");
        QTRY_VERIFY(done());
    }

    // A deed put off till the sequence's end goes with its window when the
    // window is destroyed first: nothing acts on the controls that went with it.
    void aDeedForAWindowDestroyedMeanwhileIsDropped_data()
    {
        QTest::addColumn<QString>("deed");
        QTest::newRow("press of a push button") << "press";
        QTest::newRow("press of a painted button") << "arrow";
        QTest::newRow("text") << "text";
    }
    void aDeedForAWindowDestroyedMeanwhileIsDropped()
    {
        QFETCH(QString, deed);
        auto form = std::make_unique<TForm>();
        auto* button = new TButton(form.get());
        auto* arrow = new TSpeedButton(form.get());
        arrow->SetBounds(100, 10, 40, 40);
        auto* entry = new TEdit(form.get());
        entry->SetBounds(10, 60, 80, 21);
        form->Show();
        bool acted = false;
        button->OnClick = arrow->OnClick = [&acted] { acted = true; };
        TForm* window = form.get();
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                if (deed == "press")
                    Find(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                else if (deed == "arrow")
                    Find(window, arrow)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                else
                    Find(entry)->editableTextInterface()->insertText(0, "Вася");
            },
            Qt::QueuedConnection);
        QtServeDesktopDuringWaits();
        SetSleepHook({});
        Sleep(30);
        form.reset();
        QTest::qWait(20);
        QVERIFY(!acted);
    }

    // Text set through assistive technology is typing, refused with a beep; a
    // number set is kept between 1 and 50.
    void theStakeTakesNoTextAndStaysInItsRange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        QTest::newRow("whole text replaced") << "replace 999" << "7" << 1;
        QTest::newRow("text inserted") << "insert 0" << "7" << 1;
        QTest::newRow("text deleted") << "delete" << "7" << 1;
        QTest::newRow("value set as text") << "set 999" << "7" << 1;
        QTest::newRow("number 20") << "value 20" << "20" << 0;
        QTest::newRow("number 50") << "value 50" << "50" << 0;
        QTest::newRow("number 999") << "value 999" << "50" << 0;
        QTest::newRow("number 0") << "value 0" << "1" << 0;
        QTest::newRow("number -5") << "value -5" << "1" << 0;
    }
    void theStakeTakesNoTextAndStaysInItsRange()
    {
        QFETCH(QString, change);
        QFETCH(QString, text);
        QFETCH(int, beeps);
        game->SignUp("Вася", "500");
        int beeped = 0;
        SetBeepHook([&beeped] { ++beeped; });
        Form1->SpinEdit1->SetValue(7);
        QAccessibleInterface* stake = Find(Form1->SpinEdit1);
        const QString argument = change.section(' ', 1);
        if (change.startsWith("replace"))
            stake->editableTextInterface()->replaceText(0, stake->textInterface()->characterCount(), argument);
        else if (change.startsWith("insert"))
            stake->editableTextInterface()->insertText(1, argument);
        else if (change == "delete")
            stake->editableTextInterface()->deleteText(0, 1);
        else if (change.startsWith("set"))
            stake->setText(QAccessible::Value, argument);
        else
            stake->valueInterface()->setCurrentValue(argument.toInt());
        QCOMPARE(Form1->SpinEdit1->Text(), text);
        QCOMPARE(stake->textInterface()->text(0, stake->textInterface()->characterCount()), text);
        QCOMPARE(stake->valueInterface()->currentValue().toInt(), text.toInt());
        QCOMPARE(beeped, beeps);
    }

    // "Ставка" is the selector's label, both ways; the selector's range is told.
    void theStakeIsNamedByItsLabel()
    {
        QAccessibleInterface* stake = Find(Form1->SpinEdit1);
        QAccessibleInterface* label = Find(Form1, Form1->Label6);
        QCOMPARE(stake->role(), QAccessible::SpinBox);
        QCOMPARE(stake->text(QAccessible::Name), QStringLiteral("Ставка"));
        using Related = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;
        QCOMPARE(stake->relations(QAccessible::Label), Related({{label, QAccessible::Label}}));
        QCOMPARE(label->relations(QAccessible::Labelled), Related({{stake, QAccessible::Labelled}}));
        QCOMPARE(stake->valueInterface()->minimumValue().toInt(), 1);
        QCOMPARE(stake->valueInterface()->maximumValue().toInt(), 50);
        // Nothing else names a control.
        QCOMPARE(Find(Form1->Edit1)->relations(QAccessible::Label), Related());
    }
};

QTEST_MAIN(AccessibilityRules)
#include "accessibility_rules_test.moc"
