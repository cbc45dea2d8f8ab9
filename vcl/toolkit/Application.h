#pragma once
// The application: start-up, the forms it owns, the event loop and the end.

#include "Forms.h"

#include <memory>
#include <vector>

class QApplication;

namespace vcl {

class TApplication {
public:
    // Starts the toolkit: the desktop connection, the fonts, the timing.
    // Ends the program with one line when there is no display.
    void Initialize(int& argc, char** argv);

    // The program's icon, for every window and the desktop's task list.
    void SetIcon(const String& picture);
    // The name of the program's desktop entry, without ".desktop": a Wayland
    // compositor matches the windows to the entry, its name and its icon by it.
    void SetDesktopName(const String& name);

    template <class T>
    void CreateForm(T*& reference)
    {
        auto form = std::make_unique<T>();
        reference = form.get();
        if (!m_mainForm)
            m_mainForm = reference;
        m_forms.push_back(std::move(form));
    }

    TForm* MainForm() const { return m_mainForm; }
    // Shows the main form and handles input until the program ends; returns the exit status.
    int Run();
    // Ends the program once the running handler returns.
    void Terminate();
    bool Terminated() const { return m_terminated; }

    // Destroys every form, so that tests can start afresh.
    void QtDestroyForms();
    // Takes off the screen the hidden forms that wait for a shown one (see
    // TForm::Hide), once no shown form's first frame is due.
    void QtFinishHides();

private:
    std::unique_ptr<QApplication> m_qtApplication;
    std::vector<std::unique_ptr<TForm>> m_forms;
    TForm* m_mainForm = nullptr;
    bool m_terminated = false;
};

extern TApplication* Application;

} // namespace vcl
