// The X11 backend: what the layer asks of the X server and reads from it
// beside Qt.

#include "AtSpi.h"
#include "Backend.h"
#include "System.h"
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
#include <vector>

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
// It hears the keys typed in those windows there too: during a sequence they
// are offered to the screen reader at once (AtSpi.h), while Qt's own copies
// wait for the sequence's end as all input does.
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
            const uint32_t mask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
            xcb_change_window_attributes(m_connection, id, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(m_connection);
        }
        Drain(true);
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
        // Keys read while the event loop runs are Qt's to offer, as it delivers
        // them; the notifier may fire in a wait's reading as well.
        QObject::connect(m_notifier, &QSocketNotifier::activated, [this] { Drain(QtInWaitService()); });
        ReadKeyboardMap();
        return true;
    }

public:
    // Reads what has come: uncovered areas are kept, and keys are offered to
    // the screen reader when they come during a sequence.
    void Drain(bool inSequence)
    {
        if (!m_connection)
            return;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            // Anything else that comes on this connection (an error about a
            // window gone meanwhile) is of no concern here.
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_EXPOSE) {
                const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
                m_exposed[expose->window] += QRect(expose->x, expose->y, expose->width, expose->height);
            } else if ((type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) && inSequence) {
                const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
                QtAtSpiKeyReported(type == XCB_KEY_PRESS, key->detail, KeySymbol(key->detail, key->state), key->state,
                                   key->time);
            }
            std::free(event);
        }
        if (xcb_connection_has_error(m_connection))
            Disconnect(); // the X server is gone; what becomes of the program is Qt's concern
    }

private:
    // The key symbols of every key code, as the X server maps them.
    void ReadKeyboardMap()
    {
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        m_firstKeycode = setup->min_keycode;
        const uint8_t count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count), nullptr);
        if (!map)
            return;
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(map);
        m_symbolsPerKey = map->keysyms_per_keycode;
        m_symbols.assign(symbols, symbols + xcb_get_keyboard_mapping_keysyms_length(map));
        std::free(map);
    }

    // The key's symbol under the modifiers: the shifted one with Shift, and on
    // the keypad the digit with Num Lock.
    unsigned KeySymbol(xcb_keycode_t keycode, uint16_t state) const
    {
        const auto at = [&](int column) -> unsigned {
            const size_t index = static_cast<size_t>(keycode - m_firstKeycode) * m_symbolsPerKey + column;
            return column < m_symbolsPerKey && index < m_symbols.size() ? m_symbols[index] : 0;
        };
        const unsigned plain = at(0);
        const bool keypad = plain >= 0xff80 && plain <= 0xffbd;
        bool shifted = (state & XCB_MOD_MASK_SHIFT) != 0;
        if (keypad && (state & XCB_MOD_MASK_2))
            shifted = !shifted;
        return shifted && at(1) ? at(1) : plain;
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
    std::vector<xcb_keysym_t> m_symbols; // the keyboard map, a row of symbols a key code
    int m_symbolsPerKey = 0;
    xcb_keycode_t m_firstKeycode = 0;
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

    // As any backend's, and the keys typed meanwhile are offered to the screen reader.
    void ReadDuringWait() override
    {
        QtBackend::ReadDuringWait();
        XExposures::Instance().Drain(true);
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
