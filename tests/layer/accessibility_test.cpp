// What assistive technology sees of the game: the table a frame named by its
// caption and the side windows alerts, their painted controls as children in
// creation order, the news of each frame (the message line's remark and the
// purses' new amounts) announced once as it reaches the screen, and the arrows
// pressed as the mouse clicks them, or by their keys.

#include "Accessibility.h"
#include "AccessibleTree.h"
#include "GameFixture.h"

#include <QAccessible>
#include <QtTest>

using vcl::String;

namespace {

struct Heard {
    long long clock;
    QString news; // as a screen reader speaks it
    QString name; // the message line's name and text when it was heard
    QString text;
    bool renamed; // a client that keeps names was told the line's new one first
    bool inLine; // the news is the message line's child
};

// Records the news the game tells assistive technology, as a screen reader would hear
// it (offscreen, Qt itself delivers nothing: no assistive technology is there).
std::vector<Heard> heard;
bool lineRenamed = false;
GameFixture* game = nullptr;

void Record(QAccessibleEvent* event)
{
    QAccessibleInterface* told = event->accessibleInterface();
    if (event->type() == QAccessible::NameChanged && told->role() == QAccessible::StatusBar)
        lineRenamed = true;
    if (event->type() != QAccessible::ObjectShow || told->role() != QAccessible::Notification)
        return;
    QAccessibleInterface* line = Find(Form1, Form1->Label2);
    QAccessibleTextInterface* text = line->textInterface();
    heard.push_back({game->clock, told->text(QAccessible::Name), line->text(QAccessible::Name),
                     text->text(0, text->characterCount()), lineRenamed, told->parent() == line && line->child(0) == told});
    lineRenamed = false;
}

QStringList Inserted()
{
    QStringList texts;
    for (const Heard& h : heard)
        texts << h.news;
    return texts;
}

const String kAskName = QStringLiteral("           Как Вас зовут?");

struct Child {
    QAccessible::Role role;
    const char* name;
    bool shown;
};

} // namespace

class Accessibility : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        game = new GameFixture;
        vcl::QtSetAccessibilityHook(Record);
        heard.clear();
        lineRenamed = false;
    }

    void cleanup()
    {
        vcl::QtSetAccessibilityHook({});
        delete game;
        game = nullptr;
    }

    void theTableIsAFrameOfItsControlsInCreationOrder()
    {
        QAccessibleInterface* window = WindowOf(Form1);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Тюбельки"));
        // The curtains are left out, and the hands they cover show nothing; nor
        // do the empty labels.
        const std::vector<Child> painted = {
            {QAccessible::Graphic, "Стакан", true},
            {QAccessible::Graphic, "Стакан", true},
            {QAccessible::Graphic, "Стакан", true},
            {QAccessible::Graphic, "Шарик", false},
            {QAccessible::StaticText, "Тюбельки", true},
            {QAccessible::StatusBar, "           Как Вас зовут?", true},
            {QAccessible::PushButton, "Стрелка под левым стаканом", false},
            {QAccessible::PushButton, "Стрелка под средним стаканом", false},
            {QAccessible::PushButton, "Стрелка под правым стаканом", false},
            {QAccessible::Graphic, "Эмблема", true},
            {QAccessible::Graphic, "Сторублёвка", false},
            {QAccessible::Graphic, "Сторублёвка, оборот", false},
            {QAccessible::Graphic, "Рука шулера", false},
            {QAccessible::Graphic, "Ваша рука", false},
            {QAccessible::StaticText, "", false},
            {QAccessible::StaticText, "", false},
            {QAccessible::StaticText, "Ставка", true},
            {QAccessible::StaticText, "сотен рублей", true},
            {QAccessible::StaticText, "Шулер", true},
            {QAccessible::StaticText, "Деньги шулера(руб)", true},
            {QAccessible::StaticText, "", false},
            {QAccessible::StaticText, "Ваши деньги(руб)", true},
            {QAccessible::StaticText, "", false},
            {QAccessible::StaticText, "0", true},
            {QAccessible::StaticText, "-ая игра", true},
        };
        const std::vector<vcl::TWinControl*> windowed = {Form1->Edit1, Form1->Button3, Form1->Button4,
                                                         Form1->Button1, Form1->Button2, Form1->SpinEdit1,
                                                         Form1->Button5, Form1->Button6};
        QCOMPARE(window->childCount(), static_cast<int>(painted.size() + windowed.size()));
        for (size_t i = 0; i < painted.size(); ++i) {
            QAccessibleInterface* child = window->child(static_cast<int>(i));
            const QByteArray at = "child " + QByteArray::number(static_cast<int>(i));
            QVERIFY2(child, at);
            QCOMPARE(child->role(), painted[i].role);
            QCOMPARE(child->text(QAccessible::Name), QString::fromUtf8(painted[i].name));
            QVERIFY2(child->state().invisible != painted[i].shown, at);
            QVERIFY2(child->rect().isEmpty() != painted[i].shown, at);
            QCOMPARE(child->parent(), window);
            QCOMPARE(window->indexOfChild(child), static_cast<int>(i));
        }
        // A windowed control's parent is the window that lists it, too.
        for (size_t i = 0; i < windowed.size(); ++i) {
            const int index = static_cast<int>(painted.size() + i);
            QAccessibleInterface* child = window->child(index);
            QCOMPARE(child->object(), windowed[i]->QtWidget());
            QCOMPARE(child->parent(), window);
            QCOMPARE(window->indexOfChild(child), index);
        }

        // Places on the screen follow the controls; what shows follows their visibility.
        // A control that comes into sight does so as a new object, in the old one's place.
        QAccessibleInterface* hidden = window->child(6);
        const QAccessible::Id hiddenId = QAccessible::uniqueId(hidden);
        Form1->SpeedButton1->Show();
        QAccessibleInterface* arrow = window->child(6);
        QVERIFY(QAccessible::uniqueId(arrow) != hiddenId);
        QVERIFY(!QAccessible::accessibleInterface(hiddenId));
        QCOMPARE(arrow->text(QAccessible::Name), QStringLiteral("Стрелка под левым стаканом"));
        QVERIFY(!arrow->state().invisible);
        const QPoint corner = Form1->QtSurface()->mapToGlobal(QPoint(35, 280));
        QCOMPARE(arrow->rect(), QRect(corner, QSize(25, 25)));
        QCOMPARE(window->childAt(corner.x() + 12, corner.y() + 12), arrow);
        Form1->Hide();
        QVERIFY(arrow->state().invisible);
        QVERIFY(arrow->rect().isEmpty());
    }

    void theSideWindowsReadTheSameWay_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("game over") << 3 << "Конец игры"
                                   << QStringList{"Вы победили!", "Я разорён. ", "Рука с деньгами", "Я выиграл!",
                                                  "А Вы разорены.", "Разорённый", "ОК"};
        QTest::newRow("exit") << 2 << "Выход" << QStringList{"Не доиграв уходят только трусы", "OK", "Отмена"};
        QTest::newRow("about") << 4 << "О программе"
                               << QStringList{"Логотип", "Портрет", "Тюбельки", "Игру", "написала", "Команда",
                                              "открытого", "кода", "2026 г.", "Эмблема", "OK", ""};
        QTest::newRow("help") << 5 << "Справка" << QStringList{"Тюбельки", "Внимание!", "ОК", "", ""};
    }

    void theSideWindowsReadTheSameWay()
    {
        QFETCH(int, form);
        QFETCH(QString, caption);
        QFETCH(QStringList, names);
        vcl::TForm* forms[] = {nullptr, nullptr, Form2, Form3, Form4, Form5};
        forms[form]->Show();
        QAccessibleInterface* window = WindowOf(forms[form]);
        // Opened over the table, each is an alert, read whole as it opens.
        QCOMPARE(window->role(), QAccessible::AlertMessage);
        QCOMPARE(window->text(QAccessible::Name), caption);
        QStringList read;
        for (int i = 0; i < window->childCount(); ++i) {
            QAccessibleInterface* child = window->child(i);
            read << child->text(QAccessible::Name);
            QCOMPARE(child->parent(), window);
            QCOMPARE(window->indexOfChild(child), i);
        }
        QCOMPARE(read, names);
    }

    void aLabelIsNamedByItsCaptionAsShown_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "Вася" << "Вася";
        QTest::newRow("an ampersand underlines") << "В&ася" << "Вася";
        QTest::newRow("two show one") << "Tom && Jerry" << "Tom & Jerry";
        QTest::newRow("three: one shown, one underlining") << "&&&x" << "&x";
        QTest::newRow("a last one hides") << "Вася&" << "Вася";
        QTest::newRow("blanks kept") << "  Вася " << "  Вася ";
    }

    void aLabelIsNamedByItsCaptionAsShown()
    {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        Form1->Label4->SetCaption(caption); // the player's name
        QAccessibleInterface* label = Find(Form1, Form1->Label4);
        QVERIFY(label);
        QCOMPARE(label->text(QAccessible::Name), shown);
        QAccessibleTextInterface* text = label->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), shown.size());
        QCOMPARE(text->text(0, text->characterCount()), shown);
        QVERIFY(!label->state().invisible);
    }

    void theMessagesOfAPauseAreHeardWhileItLasts()
    {
        // An empty name: the cheat's three remarks with two seconds between them. Each
        // is heard once, by itself, as it reaches the screen, before the pause after it.
        Form1->Button3->QtClick();
        QCOMPARE(Inserted(), QStringList({"Мистер Пустое Место?", "А карман у Вас не пустой?",
                                          "Сколько у Вас рублей?"}));
        QCOMPARE(heard[0].clock + 2000, heard[1].clock);
        QCOMPARE(heard[1].clock + 2000, heard[2].clock);
        QCOMPARE(game->waits, std::vector<int>({2000, 2000}));

        // A message set without a Refresh is heard when the window paints it after the
        // handler; the purses filled in the same frame as a remark are told with it, in order.
        Form1->Edit1->SetText("100");
        Form1->Button4->QtClick();
        QCOMPARE(Inserted().size(), 4);
        QApplication::processEvents();
        QCOMPARE(Inserted().mid(3), QStringList({"ОК! У меня столько же. Деньги шулера(руб) 100. Ваши деньги(руб) 100",
                                                 "Делайте ставки и начнем"}));
        // Each time the news is the line's child, and the line's name and text are its
        // remark, told anew to a client that keeps names before the news shows.
        for (const Heard& h : heard) {
            QVERIFY2(h.news.startsWith(h.name), qPrintable(h.news));
            QCOMPARE(h.text, h.name);
            QVERIFY(h.renamed);
            QVERIFY(h.inLine);
        }
    }

    // The purses' news: a settlement's new amounts, after their titles; a purse
    // changed and changed back before the frame is painted tells nothing.
    void aPursesNewAmountIsHeardWithItsTitle()
    {
        game->SignUp("Вася", "500");
        QApplication::processEvents();
        heard.clear();
        Form1->Label11->SetCaption("700");
        Form1->Label9->SetCaption("300");
        Form1->Refresh();
        Form1->Label9->SetCaption("200");
        Form1->Label9->SetCaption("300");
        Form1->Refresh();
        QCOMPARE(Inserted(), QStringList({"Деньги шулера(руб) 300. Ваши деньги(руб) 700"}));
    }

    // A refused stake: "Играем" never reaches the screen, the refusal does, once the
    // handler has returned.
    void aRefusedStakeIsHeard()
    {
        game->SignUp("Вася", "100");
        QApplication::processEvents();
        heard.clear();
        Form1->SpinEdit1->SetValue(2);
        Form1->Button1->QtClick();
        QApplication::processEvents();
        QCOMPARE(Inserted(), QStringList({"Снизьте, пожалуйста, ставки"}));
    }

    void onlyWhatReachesTheScreenIsHeard_data()
    {
        QTest::addColumn<QStringList>("steps"); // captions, "|" for a Refresh, "*" for the whole window repainted
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one message") << QStringList{"a", "|"} << QStringList{"a"};
        QTest::newRow("overwritten before it shows") << QStringList{"a", "b", "|"} << QStringList{"b"};
        QTest::newRow("nothing new") << QStringList{"|", "|"} << QStringList{};
        QTest::newRow("changed back before it shows") << QStringList{"a", kAskName, "|"} << QStringList{};
        QTest::newRow("the same message again") << QStringList{"a", "|", "a", "|"} << QStringList{"a"};
        QTest::newRow("painted again, unchanged") << QStringList{"a", "|", "*"} << QStringList{"a"};
        QTest::newRow("each shown message") << QStringList{"a", "|", "b", "|", "a", "|"}
                                            << QStringList{"a", "b", "a"};
    }

    void onlyWhatReachesTheScreenIsHeard()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        for (const QString& step : steps) {
            if (step == "|")
                Form1->Refresh();
            else if (step == "*")
                Form1->QtSurface()->repaint();
            else
                Form1->Label2->SetCaption(step);
        }
        QCOMPARE(Inserted(), expected);
    }

    void anotherLabelTellsItsNameChangedAsItShows()
    {
        // The round counter: no text is announced, but a screen reader that keeps the
        // names learns that this one changed, once, when it shows.
        QAccessibleInterface* counter = Find(Form1, Form1->Label12);
        QVERIFY(counter);
        int named = 0;
        vcl::QtSetAccessibilityHook([&](QAccessibleEvent* event) {
            Record(event);
            named += event->type() == QAccessible::NameChanged && event->accessibleInterface() == counter;
        });
        Form1->Label12->SetCaption("1");
        QCOMPARE(named, 0);
        Form1->Refresh();
        Form1->QtSurface()->repaint();
        QCOMPARE(named, 1);
        QCOMPARE(counter->text(QAccessible::Name), QStringLiteral("1"));
        QVERIFY(heard.empty());
    }

    void anArrowIsPressedAsTheMouseClicksIt_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("windowShown");
        QTest::addColumn<int>("clicks");
        QTest::newRow("showing") << true << true << true << 1;
        QTest::newRow("hidden") << false << true << true << 0;
        QTest::newRow("disabled") << true << false << true << 0;
        QTest::newRow("window hidden") << true << true << false << 0;
    }

    void anArrowIsPressedAsTheMouseClicksIt()
    {
        QFETCH(bool, visible);
        QFETCH(bool, enabled);
        QFETCH(bool, windowShown);
        QFETCH(int, clicks);
        int clicked = 0;
        Form1->SpeedButton2->OnClick = [&clicked] { ++clicked; };
        Form1->SpeedButton2->SetVisible(visible);
        Form1->SpeedButton2->SetEnabled(enabled);
        if (!windowShown)
            Form1->Hide();
        QAccessibleInterface* arrow = Find(Form1, Form1->SpeedButton2);
        QVERIFY(arrow);
        QAccessibleActionInterface* action = arrow->actionInterface();
        QVERIFY(action);
        QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        // The key that presses it is told with the press.
        QCOMPARE(action->keyBindingsForAction(QAccessibleActionInterface::pressAction()), QStringList{"2"});
        action->doAction(QAccessibleActionInterface::pressAction());
        // Like a click, the press waits in the queue: the caller is answered first.
        QCOMPARE(clicked, 0);
        QApplication::processEvents();
        QCOMPARE(clicked, clicks);
    }

    // The arrows' keys, 1 to 3 from the left, pick a cup as a click on the arrow
    // does, and only then: typed on the table, or on a focused control that has
    // no use for them; not while the arrows are hidden, nor on a hidden table.
    void anArrowIsPickedByItsKey_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("picked"); // the slot, 0 for none
        QTest::newRow("2 on the table") << "2" << "window" << "shown" << 2;
        QTest::newRow("3 on the table") << "3" << "window" << "shown" << 3;
        QTest::newRow("1 on a focused button") << "1" << "button" << "shown" << 1;
        QTest::newRow("4") << "4" << "window" << "shown" << 0;
        QTest::newRow("2, arrows hidden") << "2" << "window" << "hidden" << 0;
        QTest::newRow("2, arrows disabled") << "2" << "window" << "disabled" << 0;
        QTest::newRow("2, table hidden") << "2" << "window" << "table hidden" << 0;
    }
    void anArrowIsPickedByItsKey()
    {
        QFETCH(QString, typed);
        QFETCH(QString, where);
        QFETCH(QString, state);
        QFETCH(int, picked);
        int clicked = 0;
        vcl::TSpeedButton* arrows[] = {Form1->SpeedButton1, Form1->SpeedButton2, Form1->SpeedButton3};
        for (int slot = 1; slot <= 3; ++slot) {
            arrows[slot - 1]->OnClick = [&clicked, slot] { clicked = slot; };
            arrows[slot - 1]->SetVisible(state != "hidden");
            arrows[slot - 1]->SetEnabled(state != "disabled");
        }
        if (state == "table hidden")
            Form1->Hide();
        QWidget* target = where == "button" ? Form1->Button2->QtWidget() : Form1->QtWindow();
        QTest::keyClick(target, typed.at(0).toLatin1());
        QCOMPARE(clicked, picked);
    }

    void aRoundIsPlayedWithTheArrowsAction()
    {
        game->SignUp("Вася", "100");
        Form1->Button1->QtClick();
        QVERIFY(Form1->SpeedButton1->Visible());
        Find(Form1, Form1->SpeedButton1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QApplication::processEvents();
        const QStringList purses = {Form1->Label9->Caption(), Form1->Label11->Caption()};
        QVERIFY2(purses == QStringList({"200", "0"}) || purses == QStringList({"0", "200"}),
                 qPrintable(purses.join(' ')));
        QVERIFY(!Form1->SpeedButton1->Visible());
    }
};

QTEST_MAIN(Accessibility)
#include "accessibility_test.moc"
