// The application: start-up, the forms it owns, the event loop and the end.

#include "Forms.h"

#include "Accessibility.h"
#include "Desktop.h"
#include "DesktopWait.h"
#include "Graphics.h"
#include "Startup.h"

#include <QApplication>
#include <QIcon>

namespace vcl {

TApplication* Application = new TApplication;

void TApplication::Initialize(int& argc, char** argv)
{
    QtTuneTiming();
    if (!QApplication::instance()) {
        QtStartFontConfiguration();
        m_qtApplication = QtOpenDesktop(argc, argv);
        QtWatchDesktop();
    }
    QtServeDesktopDuringWaits();
    QApplication::setQuitOnLastWindowClosed(false);
    QtLoadFonts();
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
    QtStopWatchingDesktop();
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

} // namespace vcl
