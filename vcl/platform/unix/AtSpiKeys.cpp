// Screen readers' keys on the AT-SPI bus (see AtSpi.h): every key is offered
// to the registry, which asks the screen reader whether it keeps it; the keys
// it does not keep reach the game in their order, after the sequence if one runs.

#include "AtSpi.h"

#include "DesktopWait.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QKeyEvent>
#include <QPointer>

#include <deque>
#include <map>
#include <memory>
#include <tuple>

namespace vcl {

namespace {

// How long a key waits for the screen reader's answer (the registry asks it
// synchronously, and a screen reader busy reading may take a few hundred
// milliseconds, past Qt's 100); a key not answered by then is the game's.
constexpr int kAnswerTimeout = 1000;

enum class Verdict { Pending, Kept, Passed };

// A key as the window system and Qt both name it: press or release, key code, time.
using KeyId = std::tuple<bool, int, unsigned>;

// A key Qt delivered, held until the screen reader has answered.
struct Held {
    QPointer<QObject> receiver;
    std::unique_ptr<QKeyEvent> key;
    std::shared_ptr<Verdict> verdict;
};

std::map<KeyId, std::shared_ptr<Verdict>> offered; // during a sequence, not yet delivered by Qt
std::deque<KeyId> offeredOrder;
std::deque<Held> held;
constexpr size_t kOfferedKept = 256;

QDBusConnection Bus() { return QDBusConnection(QStringLiteral("a11y")); }

bool Listening() { return QAccessible::isActive() && Bus().isConnected(); }

// The key's text, as a screen reader reads it: the character a printable key
// types; empty for the others, which the screen reader names by their symbol.
QString TextOf(unsigned keysym)
{
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
        return QString(QChar(keysym));
    if ((keysym & 0xff000000) == 0x01000000) {
        const char32_t character = keysym & 0x00ffffff;
        return QString::fromUcs4(&character, 1);
    }
    return {};
}

void Flush();

// Asks the registry whether the screen reader keeps the key; the answer comes
// as a queued call, which a wait runs.
std::shared_ptr<Verdict> Offer(bool press, int keycode, unsigned keysym, unsigned state, unsigned time,
                               const QString& text)
{
    auto verdict = std::make_shared<Verdict>(Verdict::Pending);
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"),
        QStringLiteral("org.a11y.atspi.DeviceEventController"), QStringLiteral("NotifyListenersSync"));
    QDBusArgument event;
    event.beginStructure();
    event << static_cast<unsigned>(press ? 0 : 1) << static_cast<int>(keysym) << keycode
          << static_cast<int>(state & 0xff) << static_cast<int>(time) << text << !text.isEmpty();
    event.endStructure();
    message.setArguments({QVariant::fromValue(event)});
    auto* watcher = new QDBusPendingCallWatcher(Bus().asyncCall(message, kAnswerTimeout), qApp);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [verdict](QDBusPendingCallWatcher* answered) {
        const QDBusPendingReply<bool> reply = *answered;
        *verdict = reply.isValid() && reply.value() ? Verdict::Kept : Verdict::Passed;
        answered->deleteLater();
        // The keys the screen reader passed on are the game's input, which waits for the sequence's end.
        QtAfterSequence(qApp, 0, Flush);
    });
    return verdict;
}

// Hands the game the keys answered so far, in order, up to the first unanswered.
void Flush()
{
    while (!held.empty() && *held.front().verdict != Verdict::Pending) {
        Held key = std::move(held.front());
        held.pop_front();
        // Posted, not spontaneous: Qt's bridge, which asks of spontaneous keys only, lets it through.
        if (*key.verdict == Verdict::Passed && key.receiver)
            QCoreApplication::postEvent(key.receiver, key.key.release());
    }
}

} // namespace

bool QtAtSpiTakeKey(QObject* receiver, QEvent* event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::KeyRelease) || !event->spontaneous() || !receiver->isWindowType()
        || !Listening())
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const KeyId id{press, static_cast<int>(key->nativeScanCode()), static_cast<unsigned>(key->timestamp())};
    std::shared_ptr<Verdict> verdict;
    const auto found = offered.find(id);
    if (found != offered.end()) {
        verdict = found->second;
        offered.erase(found);
    } else {
        const QString text = key->text().isEmpty() || !key->text().at(0).isPrint() ? QString() : key->text();
        verdict = Offer(press, std::get<1>(id), key->nativeVirtualKey(), key->nativeModifiers(), std::get<2>(id), text);
    }
    held.push_back({receiver,
                    std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                                                key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                                key->isAutoRepeat(), key->count()),
                    verdict});
    Flush();
    return true;
}

void QtAtSpiKeyReported(bool press, int keycode, unsigned keysym, unsigned state, unsigned time)
{
    if (!Listening())
        return;
    const KeyId id{press, keycode, time};
    offered[id] = Offer(press, keycode, keysym, state, time, TextOf(keysym));
    offeredOrder.push_back(id);
    // A key Qt never delivers (its window went meanwhile) is forgotten in time.
    while (offeredOrder.size() > kOfferedKept) {
        offered.erase(offeredOrder.front());
        offeredOrder.pop_front();
    }
}

} // namespace vcl
