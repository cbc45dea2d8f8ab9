// The X11 backend: what the layer asks of the X server and reads from it
// beside Qt.

#include "Backend.h"
#include "unix/DesktopConnection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QRectF>
#include <QSocketNotifier>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vcl {

namespace {

// The X display Qt opens: the one named on the command line, as Qt reads it,
// or else DISPLAY's. Empty for DISPLAY's.
std::string xDisplay;

std::string XDisplayFromArguments(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-display" || argument == "--display")
            return argv[i + 1];
    }
    return {};
}

std::string DisplayName()
{
    if (!xDisplay.empty())
        return xDisplay;
    const QByteArray display = qgetenv("DISPLAY");
    return display.isEmpty() ? std::string("(DISPLAY is not set)") : display.toStdString();
}

// The region in the widget's coordinates, from the window system's pixels.
QRegion Logical(const QRegion& device, qreal ratio)
{
    if (ratio == 1)
        return device;
    QRegion logical;
    for (const QRect& rect : device)
        logical += QRectF(rect.x() / ratio, rect.y() / ratio, rect.width() / ratio, rect.height() / ratio)
                       .toAlignedRect();
    return logical;
}

// Qt hears of uncovered areas on its own connection to the X server, and reads
// that connection in its event loop, which does not run while a handler does,
// and in a wait, which holds what it reads till the handler's end. The layer
// keeps a connection of its own on which it asks to hear of the
// same areas of the windows it watches, and reads only those, without waiting:
// no input, close request, timer or posted event of the program is touched by it.
class XExposures {
public:
    XExposures(const XExposures&) = delete;
    XExposures& operator=(const XExposures&) = delete;

    static XExposures& Instance()
    {
        static XExposures instance;
        return instance;
    }

    ~XExposures()
    {
        if (m_connection)
            Disconnect();
    }

    QRegion Take(QWidget* window)
    {
        if (!Connected())
            return {};
        const auto id = static_cast<xcb_window_t>(window->winId());
        if (m_watched.insert(id).second) {
            const uint32_t mask = XCB_EVENT_MASK_EXPOSURE;
            xcb_change_window_attributes(m_connection, id, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(m_connection);
        }
        Drain();
        const auto found = m_exposed.find(id);
        if (found == m_exposed.end())
            return {};
        const QRegion exposed = found->second;
        m_exposed.erase(found);
        return exposed;
    }

private:
    XExposures() = default;

    bool Connected()
    {
        if (m_tried)
            return m_connection != nullptr;
        m_tried = true;
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return false;
        m_connection = xcb_connect(xDisplay.empty() ? nullptr : xDisplay.c_str(), nullptr);
        if (xcb_connection_has_error(m_connection)) {
            Disconnect();
            return false;
        }
        // While the event loop runs Qt repaints uncovered areas itself, but the
        // reports are read then too, so that they never pile up at the X server.
        // They are kept: one that came just before a handler started may not
        // have reached Qt yet.
        m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read,
                                         QCoreApplication::instance());
        QObject::connect(m_notifier, &QSocketNotifier::activated, [this] { Drain(); });
        return true;
    }

    void Drain()
    {
        if (!m_connection)
            return;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            // Anything else that comes on this connection (an error about a
            // window gone meanwhile) is of no concern here.
            if ((event->response_type & 0x7f) == XCB_EXPOSE) {
                const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
                m_exposed[expose->window] += QRect(expose->x, expose->y, expose->width, expose->height);
            }
            std::free(event);
        }
        if (xcb_connection_has_error(m_connection))
            Disconnect(); // the X server is gone; what becomes of the program is Qt's concern
    }

    void Disconnect()
    {
        if (m_notifier) {
            m_notifier->setEnabled(false);
            m_notifier->deleteLater(); // this may be the notifier's own call
        }
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        m_exposed.clear();
    }

    xcb_connection_t* m_connection = nullptr;
    bool m_tried = false;
    QPointer<QSocketNotifier> m_notifier; // goes with the application
    std::unordered_set<xcb_window_t> m_watched;
    std::unordered_map<xcb_window_t, QRegion> m_exposed; // in the window system's pixels
};

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_connection_t* QtConnection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

class X11Backend : public QtBackend {
public:
    const char* Platform() const override { return "xcb"; }
    const char* DisplayVariable() const override { return "DISPLAY"; }

    bool FindsDisplay(int argc, char** argv) override
    {
        xDisplay = XDisplayFromArguments(argc, argv);
        return !xDisplay.empty() || !qEnvironmentVariableIsEmpty("DISPLAY");
    }

    void Prepare() override
    {
        // Through shared memory, each frame that overlaps the last one waits for
        // the X server to finish with it, a round trip of about 0.3 ms after a
        // wait; a frame of the game is a few small rectangles, cheaper sent whole.
        if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
            qputenv("QT_XCB_NO_MITSHM", "1");
    }

    std::string CannotStart() const override
    {
        return "tyubelki: cannot connect to the display " + DisplayName()
            + ": no X server answers there or it refused the connection";
    }

    void Watch() override
    {
        xcb_connection_t* connection = QtConnection();
        if (!connection)
            return;
        QtWatchConnection({xcb_get_file_descriptor(connection),
                           [connection] { return xcb_connection_has_error(connection) != 0; },
                           "tyubelki: the display " + DisplayName() + " has gone away; the game ends"});
    }

    void StopWatching() override { QtStopWatchingConnection(); }

    QRegion TakeExposed(QWidget* window) override
    {
        return Logical(XExposures::Instance().Take(window), window->devicePixelRatioF());
    }

    void AskNoTitleButtons(QWidget* window) override;
    bool FrameReported(QWidget* window) override;
};

} // namespace

void X11Backend::AskNoTitleButtons(QWidget* window)
{
    xcb_connection_t* connection = QtConnection();
    if (!connection)
        return;
    // The Motif hints: which functions the window offers (moving and resizing)
    // and which decorations it wants (a border, resize handles, a caption bar).
    enum : uint32_t { Functions = 1, Decorations = 2 };
    enum : uint32_t { FunctionResize = 2, FunctionMove = 4 };
    enum : uint32_t { DecorBorder = 2, DecorResizeHandles = 4, DecorTitle = 8 };
    const uint32_t hints[5] = {Functions | Decorations, FunctionResize | FunctionMove,
                               DecorBorder | DecorResizeHandles | DecorTitle, 0, 0};
    const xcb_atom_t atom = Atom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), atom, atom,
                        32, 5, hints);
}

bool X11Backend::FrameReported(QWidget* window)
{
    xcb_connection_t* connection = QtConnection();
    if (!connection || !window->windowHandle())
        return true;
    const xcb_atom_t atom = Atom(connection, "_NET_FRAME_EXTENTS");
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->winId()), atom, XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    const bool reported = property && property->value_len == 4;
    std::free(property);
    return reported;
}

std::unique_ptr<QtBackend> QtMakeX11Backend() { return std::make_unique<X11Backend>(); }

} // namespace vcl
