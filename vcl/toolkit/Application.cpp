#include "Application.h"

#include "Accessibility.h"
#include "Backend.h"
#include "Desktop.h"
#include "DesktopWait.h"
#include "Graphics.h"
#include "OperatingSystem.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QTranslator>

#include <algorithm>

namespace vcl {

namespace {

// What Qt itself says (an entry box's context menu) comes in the system's
// language where Qt has a translation for it, as a program of the classic
// toolkit gets those menus from the system. Qt's own words only: the game's
// are Russian already.
void QtLoadQtTranslation()
{
    static QTranslator* translator = nullptr;
    if (translator)
        return;
    translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"), QtQtTranslationsFolder()))
        QCoreApplication::installTranslator(translator);
}

} // namespace

TApplication* Application = new TApplication;

void TApplication::Initialize(int& argc, char** argv)
{
    QtTuneTiming();
    if (!QApplication::instance()) {
        QtStartFontConfiguration();
        m_qtApplication = QtOpenDesktop(argc, argv);
        QtBackendInUse().Watch();
    }
    QtServeDesktopDuringWaits();
    QApplication::setQuitOnLastWindowClosed(false);
    QtLoadFonts();
    QtLoadQtTranslation();
    QtInstallAccessibility();
}

void TApplication::SetIcon(const String& picture)
{
    // Every size the file holds goes to the window system, which picks the one
    // it shows: a title bar a small one, a task switcher a large one.
    QApplication::setWindowIcon(QIcon(picture));
}

void TApplication::SetDesktopName(const String& name) { QGuiApplication::setDesktopFileName(name); }

int TApplication::Run()
{
    if (m_mainForm)
        m_mainForm->Show();
    const int status = m_terminated ? 0 : QApplication::exec();
    QtBackendInUse().StopWatching();
    QtDestroyForms();
    m_qtApplication.reset();
    return status;
}

void TApplication::Terminate()
{
    m_terminated = true;
    QCoreApplication::exit(0);
}

void TApplication::QtDestroyForms()
{
    while (!m_forms.empty())
        m_forms.pop_back();
    m_mainForm = nullptr;
    m_terminated = false;
}

void TApplication::QtFinishHides()
{
    const auto due = [](const std::unique_ptr<TForm>& form) { return form->Visible() && form->QtFirstFrameDue(); };
    if (std::any_of(m_forms.begin(), m_forms.end(), due))
        return;
    for (const std::unique_ptr<TForm>& form : m_forms)
        form->QtFinishHide();
}

} // namespace vcl
