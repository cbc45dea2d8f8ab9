// The layer's own news on the accessibility bus (see AtSpi.h), sent as Qt's
// bridge sends its own: on its connection, from the object's path, with the
// application's root as the last argument.

#include "AtSpi.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace vcl {

namespace {

// The name Qt's bridge gives its connection to the accessibility bus.
QDBusConnection Bus() { return QDBusConnection(QStringLiteral("a11y")); }

QString PathOf(QAccessibleInterface* object)
{
    return QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(object));
}

// An object's reference on the bus: the program's bus name and the object's path.
QVariant Reference(const QDBusConnection& bus, const QString& path)
{
    QDBusArgument reference;
    reference.beginStructure();
    reference << bus.baseService() << QDBusObjectPath(path);
    reference.endStructure();
    return QVariant::fromValue(reference);
}

void Signal(QAccessibleInterface* source, const QString& member, const QString& kind, int detail1, int detail2,
            const QVariant& data)
{
    QDBusConnection bus = Bus();
    if (!bus.isConnected() || !QAccessible::isActive())
        return;
    QDBusMessage message =
        QDBusMessage::createSignal(PathOf(source), QStringLiteral("org.a11y.atspi.Event.Object"), member);
    message.setArguments({kind, detail1, detail2, QVariant::fromValue(QDBusVariant(data)),
                          Reference(bus, QStringLiteral("/org/a11y/atspi/accessible/root"))});
    bus.send(message);
}

} // namespace

bool QtAtSpiConnected() { return Bus().isConnected(); }

void QtAtSpiStateChanged(QAccessibleInterface* object, const char* state, bool on)
{
    Signal(object, QStringLiteral("StateChanged"), QString::fromLatin1(state), on ? 1 : 0, 0, 0);
}

void QtAtSpiNameChanged(QAccessibleInterface* object, const QString& name)
{
    Signal(object, QStringLiteral("PropertyChange"), QStringLiteral("accessible-name"), 0, 0, name);
}

void QtAtSpiChildrenChanged(QAccessibleInterface* parent, bool added, int index, QAccessibleInterface* child)
{
    QDBusConnection bus = Bus();
    Signal(parent, QStringLiteral("ChildrenChanged"), added ? QStringLiteral("add") : QStringLiteral("remove"), index,
           0, Reference(bus, PathOf(child)));
}

} // namespace vcl
