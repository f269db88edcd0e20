/*
 * Talks to BlueZ over a private D-Bus connection: each TBlueZConnection opens its own named
 * connection, to the system bus or to a given address, sends method calls to the BlueZ service and
 * hands each reply to a callback bound to a QObject context. Helpers decode a GetManagedObjects
 * reply and pick out adapters whose Powered property is true. The agent is exported on the bus and
 * then registered with the agent manager. UnregisterAgent, which the destructor also runs, undoes
 * both steps before the connection is closed.
 */
#include "shell/BlueZCalls.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <atomic>

#include "shell/BluetoothAgent.h"

namespace shell::bluetooth {

namespace {

const QString kAgentManager = QStringLiteral("org.bluez.AgentManager1");
const QString kAgentManagerPath = QStringLiteral("/org/bluez");
// The agent can type the PIN and show a number: BlueZ then asks for a PIN from legacy adapters.
const QString kAgentCapability = QStringLiteral("KeyboardDisplay");

QVariant agentPath() { return QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(TBluetoothAgent::kPath))); }

}  // namespace

// An error reply, or a reply with no arguments, gives the same empty map as a bus with no objects.
TManagedObjects ManagedObjects(const QDBusMessage& reply) {
    TManagedObjects objects;
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        reply.arguments().constFirst().value<QDBusArgument>() >> objects;
    return objects;
}

// Objects without the adapter interface are skipped, and a missing Powered property reads as
// false.
std::vector<QString> PoweredAdapters(const TManagedObjects& objects) {
    std::vector<QString> adapters;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const auto adapter = it.value().constFind(kAdapterInterface);
        if (adapter != it.value().cend() && adapter->value(QStringLiteral("Powered")).toBool())
            adapters.push_back(it.key().path());
    }
    return adapters;
}

// The text reads "error name: error message".
QString ErrorText(const QDBusMessage& reply) { return reply.errorName() + QStringLiteral(": ") + reply.errorMessage(); }

TBlueZConnection::TBlueZConnection(const std::string& busAddress) : bus_(QString()) {
    static std::atomic<int> serial{0};
    // The counter gives each instance a distinct connection name. Qt returns the existing
    // connection for a name it already knows, so this keeps one instance's disconnectFromBus from
    // closing another's connection.
    name_ = QStringLiteral("halvane-bluetooth-%1").arg(++serial);
    bus_ = busAddress.empty() ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, name_)
                              : QDBusConnection::connectToBus(QString::fromStdString(busAddress), name_);
}

TBlueZConnection::~TBlueZConnection() {
    UnregisterAgent();
    QDBusConnection::disconnectFromBus(name_);
}

void TBlueZConnection::Call(QObject* context, const QString& path, const QString& interface, const QString& method,
                            const QVariantList& arguments, Then then, int timeoutMs) {
    QDBusMessage message = QDBusMessage::createMethodCall(kBlueZService, path, interface, method);
    message.setArguments(arguments);
    message.setAutoStartService(false);  // BlueZ is not started for us
    // Without a callback the call is only sent: no reply is awaited and timeoutMs goes unused.
    if (!then) {
        bus_.send(message);
        return;
    }
    // The watcher is parented to the context, so if the context is destroyed first, the watcher
    // and its pending callback go with it.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [then = std::move(then)](QDBusPendingCallWatcher* w) {
                         // deleteLater is used because the watcher is still emitting finished
                         // while this runs.
                         w->deleteLater();
                         then(w->reply());
                     });
}

void TBlueZConnection::ReadObjects(QObject* context, Then then) {
    Call(context, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
         QStringLiteral("GetManagedObjects"), {}, std::move(then));
}

void TBlueZConnection::RegisterAgent(QObject* context, TBluetoothAgent* agent, Then then) {
    // The export result is kept so that UnregisterAgent removes only what was exported.
    // RegisterAgent is sent even when the export fails.
    agentExported_ = bus_.registerObject(QString::fromLatin1(TBluetoothAgent::kPath), agent, QDBusConnection::ExportAllSlots);
    Call(context, kAgentManagerPath, kAgentManager, QStringLiteral("RegisterAgent"), {agentPath(), kAgentCapability},
         [this, then = std::move(then)](const QDBusMessage& answer) {
             // The agent counts as registered only after a normal reply. The callback captures
             // this, so the connection has to outlive the pending reply.
             agentRegistered_ = answer.type() == QDBusMessage::ReplyMessage;
             then(answer);
         });
}

void TBlueZConnection::UnregisterAgent() {
    // The unregister call is sent without waiting for its reply. Both flags are cleared at once,
    // so a second call does nothing.
    if (agentRegistered_) Call(nullptr, kAgentManagerPath, kAgentManager, QStringLiteral("UnregisterAgent"), {agentPath()});
    agentRegistered_ = false;
    if (agentExported_) bus_.unregisterObject(QString::fromLatin1(TBluetoothAgent::kPath));
    agentExported_ = false;
}

}  // namespace shell::bluetooth
