// What Qt itself says in the game's windows (an entry box's context menu) is
// in the system's language where Qt has a translation for it, as a program of
// the classic toolkit gets those menus from the system.
//
//   layer_language_test LANGUAGE
//
// LANGUAGE is the one the system is set to for the run (ctest sets LANG, which
// Linux's Qt reads and from which Wine makes Windows' language): "ru" or "en".

#include "LayerProbe.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include <cstdio>
#include <map>
#include <memory>

namespace {

QString Language;

// The menu's entries that show, without their shortcuts ("&Undo\tCtrl+Z").
QStringList Entries(QMenu* menu)
{
    QStringList entries;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator() && action->isVisible())
            entries << action->text().section(QLatin1Char('\t'), 0, 0);
    return entries;
}

} // namespace

class LayerLanguage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { layertest::StartToolkit(); }

    void theEntryBoxMenuIsInTheSystemsLanguage()
    {
        const std::map<QString, QStringList> expected = {
            {"ru", {"&Отменить действие", "&Повторить действие", "&Вырезать", "&Копировать", "В&ставить", "Удалить",
                    "Выделить всё"}},
            {"en", {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}}};
        QVERIFY2(expected.count(Language), qPrintable("no such language: " + Language));
        vcl::TForm form;
        auto* edit = new vcl::TEdit(&form);
        const std::unique_ptr<QMenu> menu(static_cast<QLineEdit*>(edit->QtWidget())->createStandardContextMenu());
        QCOMPARE(Entries(menu.get()), expected.at(Language));
    }

    // The About window's text: read-only, so only copying and selecting.
    void theReadOnlyTextMenuIsInTheSystemsLanguage()
    {
        const std::map<QString, QStringList> expected = {{"ru", {"&Копировать", "Выделить всё"}},
                                                         {"en", {"&Copy", "Select All"}}};
        vcl::TForm form;
        auto* memo = new vcl::TMemo(&form);
        memo->SetReadOnly(true);
        auto* text = static_cast<QPlainTextEdit*>(memo->QtWidget());
        const std::unique_ptr<QMenu> menu(text->createStandardContextMenu());
        QCOMPARE(Entries(menu.get()), expected.at(Language));
    }
};

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LANGUAGE [TEST ARGUMENTS]\n", argv[0]);
        return 2;
    }
    Language = QString::fromLatin1(argv[1]);
    argv[1] = argv[0];
    int rest = argc - 1;
    QApplication application(rest, argv + 1);
    LayerLanguage test;
    return QTest::qExec(&test, rest, argv + 1);
}

#include "layer_language_test.moc"
