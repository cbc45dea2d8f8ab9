// The layer built with a window system of the test's own: from the start to the
// end, every question the layer has for a window system reaches it, and its
// answers shape the windows.

#include "StandInBackend.h"

#include "Application.h"
#include "System.h"

#include <QApplication>
#include <QtTest>

#include <cstdio>

using standin::Asked;

namespace {

int Count(const char* question) { return Asked().asked.count(QString::fromLatin1(question)); }

} // namespace

class StandIn : public QObject {
    Q_OBJECT

private slots:
    void asked_before_and_as_qt_starts()
    {
        // Initialize ran in main, before QApplication existed.
        QVERIFY(Asked().asked.size() >= 2);
        QCOMPARE(Asked().asked.mid(0, 2), QStringList({"Prepare", "Watch"}));
    }

    void its_frame_and_buttons_serve_a_form_as_it_shows()
    {
        Asked().asked.clear();
        vcl::TForm form;
        form.SetBorderIcons({});
        form.SetBounds(10, 10, 200, 150);
        form.Show();
        QCOMPARE(Count("FrameBeforeShow"), 1);
        QCOMPARE(Count("AskNoTitleButtons"), 1);

        // What it reports uncovered is taken at the next frame.
        Asked().exposed = QRegion(0, 0, 50, 50);
        form.Refresh();
        QVERIFY(Count("TakeExposed") >= 1);
        QVERIFY(Asked().exposed.isEmpty());
        form.Hide();
    }

    void a_wait_reads_it()
    {
        Asked().asked.clear();
        vcl::Sleep(20);
        QVERIFY(Count("ReadDuringWait") >= 1);
    }

    void its_fonts_answer_chooses_the_classic_strike_data()
    {
        QTest::addColumn<bool>("reaches");
        QTest::addColumn<bool>("strike");
        QTest::newRow("the bitmap strikes reachable") << true << true;
        QTest::newRow("the outline instead") << false << false;
    }
    void its_fonts_answer_chooses_the_classic_strike()
    {
        QFETCH(bool, reaches);
        QFETCH(bool, strike);
        if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf")))
            QSKIP("no MS Sans Serif look-alike on this machine (fonts-wine)");
        Asked().bitmapStrikes = reaches;
        vcl::TFont font;
        font.SetName(QStringLiteral("MS Sans Serif"));
        font.SetHeight(-11);
        QCOMPARE(font.QtFont().family() == QLatin1String("MS Sans Serif"), strike);
        Asked().bitmapStrikes = true;
    }
};

int main(int argc, char** argv)
{
    vcl::Application->Initialize(argc, argv);
    StandIn test;
    const int failed = QTest::qExec(&test, argc, argv);
    // The end, which takes Qt down with it, comes last and outside the tests.
    Asked().asked.clear();
    vcl::Application->Terminate();
    const int status = vcl::Application->Run();
    if (status != 0 || Asked().asked != QStringList({"StopWatching"})) {
        std::fprintf(stderr, "FAIL!  : the end asked %s of the stand-in (status %d), not StopWatching alone\n",
                     qPrintable(Asked().asked.join(QLatin1Char(' '))), status);
        return failed + 1;
    }
    return failed;
}

#include "standin_backend_test.moc"
