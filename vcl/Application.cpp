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
    // The window icon is the small 16-colour emblem: decoded at once, in
    // microseconds, it keeps nothing waiting.
    QApplication::setWindowIcon(QIcon(picture));
}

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
