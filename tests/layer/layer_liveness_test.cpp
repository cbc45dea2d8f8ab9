// A wait in a sequence on a real X server: the window manager's liveness ping
// is answered during the wait, while a click and a close request made beside
// it wait for the handler to return, and nothing is painted meanwhile.

#include "LayerProbe.h"

#include "StdCtrls.h"
#include "System.h"

#include <QWidget>
#include <QtTest>

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

using namespace vcl;
using layertest::TProbe;

namespace {

class TTableForm : public TForm {
public:
    TTableForm()
    {
        SetBounds(60, 60, 300, 200);
        Button = new TButton(this);
        Button->SetBounds(20, 20, 75, 25);
        Button->SetCaption("OK");
        Button->OnClick = [this] { ++clicks; };
        Probe = new TProbe(this, QRect(120, 20, 40, 40), Qt::red);
        OnCloseRequest = [this] { ++closes; };
    }
    TButton* Button;
    TProbe* Probe;
    std::atomic<int> clicks = 0;
    std::atomic<int> closes = 0;
};

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The desktop's side, on a connection of its own: a WM_PROTOCOLS message to
// the window, sent as window managers send it, with no event mask, so that
// only the program that made the window receives it.
void SendProtocol(xcb_connection_t* connection, xcb_window_t window, const char* protocol, uint32_t stamp)
{
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = Atom(connection, protocol);
    message.data.data32[1] = stamp;
    message.data.data32[2] = window;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// Waits up to the timeout for the program's answer to the ping, on the root window.
bool Answered(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, uint32_t stamp,
              std::chrono::milliseconds timeout)
{
    const xcb_atom_t ping = Atom(connection, "_NET_WM_PING");
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            const bool answer = (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && message->window == root
                && message->data.data32[0] == ping && message->data.data32[1] == stamp
                && message->data.data32[2] == window;
            std::free(event);
            if (answer)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

} // namespace

class LayerLiveness : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { layertest::StartToolkit(); }

    // During a wait of 1.5 s the desktop clicks the button, pings the window and
    // asks to close it. The ping is answered within the wait; the click and the
    // close act once the handler has returned, in that order, and not before.
    void pingAnsweredDuringAWaitWhileInputAndCloseWait()
    {
        QVERIFY(qgetenv("QT_QPA_PLATFORM") == "xcb");
        TTableForm form;
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(form.QtWindow()));
        const auto window = static_cast<xcb_window_t>(form.QtWindow()->winId());
        const QPoint button = form.Button->QtWidget()->mapToGlobal(form.Button->QtWidget()->rect().center());

        xcb_connection_t* desktop = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(desktop));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(desktop)).data->root;
        // Qt answers to the root with the structure mask; window managers hear it there.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(desktop, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(desktop);

        std::atomic<bool> waiting = true;
        bool answered = false;
        bool answeredWhileWaiting = false;
        int clicksAtAnswer = -1;
        std::thread player([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const std::string click = "xdotool mousemove " + std::to_string(button.x()) + " "
                + std::to_string(button.y()) + " click 1";
            if (std::system(click.c_str()) != 0)
                return;
            SendProtocol(desktop, window, "_NET_WM_PING", 4711);
            answered = Answered(desktop, root, window, 4711, std::chrono::milliseconds(1000));
            answeredWhileWaiting = waiting;
            clicksAtAnswer = form.clicks;
            SendProtocol(desktop, window, "WM_DELETE_WINDOW", XCB_CURRENT_TIME);
        });
        const int paintsBefore = form.Probe->paints;
        form.Probe->SetColour(Qt::blue); // changed, not refreshed: not painted before the handler ends
        Sleep(1500);
        waiting = false;
        player.join();
        xcb_disconnect(desktop);

        QVERIFY2(answered, "the ping is answered");
        QVERIFY2(answeredWhileWaiting, "the ping is answered during the wait");
        QCOMPARE(clicksAtAnswer, 0);
        QCOMPARE(form.clicks.load(), 0);
        QCOMPARE(form.closes.load(), 0);
        QCOMPARE(form.Probe->paints, paintsBefore);
        // The handler has returned: the click, then the close, then the paint.
        QTRY_COMPARE(form.clicks.load(), 1);
        QTRY_COMPARE(form.closes.load(), 1);
        QTRY_VERIFY(form.Probe->paints > paintsBefore);
    }

    // A wait with the service running still ends at its deadline, not before.
    void aServedWaitLastsItsTime()
    {
        const auto start = std::chrono::steady_clock::now();
        Sleep(120);
        QVERIFY(std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(120));
    }
};

QTEST_MAIN(LayerLiveness)
#include "layer_liveness_test.moc"
