// What assistive technology sees of the game: each window a frame named by its
// caption, its painted controls as children in creation order, the message line
// announced once per message that reaches the screen, and the arrows pressed as
// the mouse clicks them.

#include "Accessibility.h"
#include "AccessibleTree.h"
#include "GameFixture.h"

#include <QAccessible>
#include <QtTest>

using vcl::String;

namespace {

struct Heard {
    long long clock;
    QString removed;
    QString inserted;
    QString name; // the line's name and text when it was heard
    QString text;
    bool renamed; // a client that keeps names was told of the new one
};

// Records what the game tells assistive technology, as a screen reader would hear it
// (offscreen, Qt itself delivers nothing: no assistive technology is there).
std::vector<Heard> heard;
QAccessibleInterface* listenedTo = nullptr;
GameFixture* game = nullptr;

void Record(QAccessibleEvent* event)
{
    if (event->accessibleInterface() != listenedTo)
        return;
    if (event->type() == QAccessible::NameChanged && !heard.empty())
        heard.back().renamed = true;
    if (event->type() != QAccessible::TextUpdated)
        return;
    const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
    QAccessibleTextInterface* text = listenedTo->textInterface();
    heard.push_back({game->clock, update->textRemoved(), update->textInserted(), listenedTo->text(QAccessible::Name),
                     text->text(0, text->characterCount()), false});
}

QStringList Inserted()
{
    QStringList texts;
    for (const Heard& h : heard)
        texts << h.inserted;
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
        listenedTo = Find(Form1, Form1->Label2);
        QVERIFY(listenedTo);
    }

    void cleanup()
    {
        vcl::QtSetAccessibilityHook({});
        listenedTo = nullptr;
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
        QAccessibleInterface* arrow = window->child(6);
        Form1->SpeedButton1->Show();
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
        QCOMPARE(window->role(), QAccessible::Window);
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
        // is heard once, with its text, as it reaches the screen, before the pause after it.
        Form1->Button3->QtClick();
        QCOMPARE(Inserted(), QStringList({"Мистер Пустое Место?", "А карман у Вас не пустой?",
                                          "Сколько у Вас рублей?"}));
        QCOMPARE(heard[0].clock + 2000, heard[1].clock);
        QCOMPARE(heard[1].clock + 2000, heard[2].clock);
        QCOMPARE(heard[0].removed, kAskName);
        QCOMPARE(heard[2].removed, QStringLiteral("А карман у Вас не пустой?"));
        QCOMPARE(game->waits, std::vector<int>({2000, 2000}));

        // A message set without a Refresh is heard when the window paints it after the handler.
        Form1->Edit1->SetText("100");
        Form1->Button4->QtClick();
        QCOMPARE(Inserted().size(), 4);
        QApplication::processEvents();
        QCOMPARE(Inserted().mid(3), QStringList({"ОК! У меня столько же", "Делайте ставки и начнем"}));
        // Each time, the line's name and text are the message heard, and the name is told anew.
        for (const Heard& h : heard) {
            QCOMPARE(h.name, h.inserted);
            QCOMPARE(h.text, h.inserted);
            QVERIFY(h.renamed);
        }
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
        action->doAction(QAccessibleActionInterface::pressAction());
        // Like a click, the press waits in the queue: the caller is answered first.
        QCOMPARE(clicked, 0);
        QApplication::processEvents();
        QCOMPARE(clicked, clicks);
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
