#include "app/qt/atspi_bridge.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QPointer>

namespace tallaro {

namespace {

// Where Qt's bridge answers for every accessible object, on its connection
// to the accessibility bus.
const QString k_objects = QStringLiteral("/org/a11y/atspi/accessible");
const QString k_bus = QStringLiteral("a11y");
// How long the end of the program waits for the bus daemon at most: a daemon
// that does not answer does not keep the program from ending.
constexpr int k_flush_timeout_ms = 1000;

class InsertGuard final : public QDBusVirtualObject {
public:
    explicit InsertGuard(QDBusVirtualObject* bridge) : QDBusVirtualObject(bridge->parent()), bridge_(bridge) {}

    QString introspect(const QString& path) const override {
        return bridge_ ? bridge_->introspect(path) : QString();
    }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() == QLatin1String("org.a11y.atspi.EditableText") &&
            message.member() == QLatin1String("InsertText") && insert(message, connection)) {
            return true;
        }
        return bridge_ && bridge_->handleMessage(message, connection);
    }

private:
    // InsertText(position, text, length) on an object that takes edits.
    // Anything else (no such object, other arguments) is the bridge's to
    // answer.
    static bool insert(const QDBusMessage& message, const QDBusConnection& connection) {
        const QList<QVariant> args = message.arguments();
        const QString prefix = k_objects + u'/';
        if (args.size() != 3 || !message.path().startsWith(prefix)) return false;
        bool is_id = false;
        const QAccessible::Id id = message.path().mid(prefix.size()).toUInt(&is_id);
        QAccessibleInterface* object = is_id ? QAccessible::accessibleInterface(id) : nullptr;
        QAccessibleEditableTextInterface* edit =
            object && object->isValid() ? object->editableTextInterface() : nullptr;
        if (!edit) return false;
        const QString text = args.at(1).toString();
        // The length counts characters, as the bridge reads it; a length
        // beyond the text (or a negative one) takes the whole text.
        const int length = args.at(2).toInt();
        edit->insertText(args.at(0).toInt(), length >= 0 && length < text.size() ? text.left(length) : text);
        connection.send(message.createReply(true));
        return true;
    }

    QPointer<QDBusVirtualObject> bridge_;
};

void wrap_bridge() {
    QDBusConnection bus(k_bus);
    if (!bus.isConnected()) return;
    auto* bridge = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(k_objects));
    if (!bridge || dynamic_cast<InsertGuard*>(bridge)) return;
    bus.unregisterObject(k_objects, QDBusConnection::UnregisterTree);
    auto* guard = new InsertGuard(bridge);
    if (!bus.registerVirtualObject(k_objects, guard, QDBusConnection::SubPath)) {
        delete guard;
        bus.registerVirtualObject(k_objects, bridge, QDBusConnection::SubPath);
    }
}

// The bridge puts its object on the bus right after it turns active: the
// wrap waits for the event loop.
class Activation final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        if (active) QMetaObject::invokeMethod(QCoreApplication::instance(), wrap_bridge, Qt::QueuedConnection);
    }
};

}  // namespace

void install_atspi_bridge() {
    static Activation activation;
    QAccessible::installActivationObserver(&activation);
    if (QAccessible::isActive()) wrap_bridge();
}

void flush_atspi_bus() {
    QDBusConnection bus(k_bus);
    if (!bus.isConnected()) return;
    // An answer is queued on the connection and written by Qt's D-Bus thread
    // when it gets to it. A call of our own to the bus daemon is written after
    // everything queued before it, and the daemon routes one connection's
    // messages in the order they came: once its reply is here, every answer
    // sent before it is on its way to its tool, ahead of the daemon's notice
    // that the program has left the bus.
    const QDBusMessage round_trip =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                       QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
    bus.call(round_trip, QDBus::Block, k_flush_timeout_ms);
}

}  // namespace tallaro
