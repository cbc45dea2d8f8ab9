#include "DesktopWait.h"

#include "Backend.h"
#include "System.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace vcl {

namespace {

// A window manager pings a window with a message only the program's own
// connection receives (Qt's), and takes silence for a hang: after about 5 s
// GNOME offers to force the game to quit, and KDE titles it "Not Responding".
// Qt answers a ping when it reads its connection, on the waiting thread, so a
// wait lets it read, with user input and close requests left in Qt's queue in
// their order (they are input to Qt) and its timers not run. What else the
// window system reports in that reading is held here, in order, and delivered
// by the event loop once the handler has returned, as it would have been
// without the reading: an uncovered area is not painted with the frame half
// changed, a window's activation is not told mid-round. Queued calls
// run: assistive technology asks that way, and puts off by itself what it
// would do; the layer's own deferred work waits on timers (QtAfterSequence).
class Gate : public QObject {
public:
    Gate()
    {
        m_release.setSingleShot(true);
        m_release.setInterval(0);
        QObject::connect(&m_release, &QTimer::timeout, this, [this] { Release(); });
    }

    void Serve()
    {
        // A wait on another thread reads nothing.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            return;
        QtBackendInUse().ReadDuringWait();
        // Timers do not run during a reading: this one fires in the event loop.
        if (!m_held.empty() && !m_release.isActive())
            m_release.start();
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!QtInWaitService())
            return false;
        switch (event->type()) {
        // A drag's data lives only as long as the drag: a drop offered meanwhile
        // is refused, as a window that is busy refuses it.
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop:
            return true;
        default:
            break;
        }
        // Only what the window system reports is held, with the paints and
        // layouts the handler asked for before it waited (posted requests).
        // What Qt sends while it works (a widget's hide, a child added) is part
        // of that work and goes through at once: held, it would arrive after
        // the fact, pointing at objects that may be gone by then.
        const bool laterWork = event->type() == QEvent::UpdateRequest || event->type() == QEvent::LayoutRequest;
        if (!event->spontaneous() && !laterWork)
            return false;
        // An event whose class does not copy itself whole would be handed over
        // cut to a bare event: it is let through instead.
        std::unique_ptr<QEvent> copy(event->clone());
        const QEvent& copied = *copy;
        if (typeid(copied) != typeid(*event))
            return false;
        m_held.push_back({receiver, std::move(copy)});
        return true;
    }

private:
    void Release()
    {
        std::vector<Held> held;
        held.swap(m_held);
        for (const Held& item : held)
            if (item.receiver)
                QCoreApplication::sendEvent(item.receiver, item.event.get());
    }

    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };

    std::vector<Held> m_held;
    QTimer m_release;
};

Gate* gate = nullptr;

} // namespace

void QtAfterSequence(QObject* context, int ms, std::function<void()> deed)
{
    auto* timer = new QTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, deed = std::move(deed)]() mutable {
        // The deed may end what owns the timer, and the timer with it: it is
        // taken out first, and the timer goes once the event loop turns again.
        const std::function<void()> run = std::move(deed);
        timer->deleteLater();
        run();
    });
    timer->start(ms);
}

void QtServeDesktopDuringWaits()
{
    if (gate)
        return;
    gate = new Gate;
    gate->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(gate);
    SetWaitService([] {
        if (gate)
            gate->Serve();
    });
    QObject::connect(gate, &QObject::destroyed, [] {
        gate = nullptr;
        SetWaitService({});
    });
}

} // namespace vcl
