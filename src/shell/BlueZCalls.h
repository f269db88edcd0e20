#pragma once
// BlueZ over D-Bus as the program talks to it: a private connection to the bus
// BlueZ is on, asynchronous calls that never start BlueZ, its object tree, and
// our pairing agent on that connection (BlueZ asks the agent of the client
// that called Pair). The serial-port preparation and the device dialog both
// use it.
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <string>
#include <vector>

class QDBusMessage;
class QObject;

namespace shell::bluetooth {

class TBluetoothAgent;

inline const QString kBlueZService = QStringLiteral("org.bluez");
inline const QString kAdapterInterface = QStringLiteral("org.bluez.Adapter1");
inline const QString kDeviceInterface = QStringLiteral("org.bluez.Device1");
// BlueZ itself gives up a pairing the device does not answer; this only bounds our wait.
constexpr int kPairTimeoutMs = 60000;

// Object path -> interface -> properties (GetManagedObjects).
using TManagedObjects = QMap<QDBusObjectPath, QMap<QString, QVariantMap>>;
// The tree of a GetManagedObjects reply; empty for an error.
TManagedObjects ManagedObjects(const QDBusMessage& reply);
// The adapters that are switched on.
std::vector<QString> PoweredAdapters(const TManagedObjects& objects);
// BlueZ's error name and message.
QString ErrorText(const QDBusMessage& reply);

class TBlueZConnection {
public:
    using Then = std::function<void(const QDBusMessage& reply)>;
    // busAddress empty: the system bus.
    explicit TBlueZConnection(const std::string& busAddress);
    ~TBlueZConnection();
    TBlueZConnection(const TBlueZConnection&) = delete;
    TBlueZConnection& operator=(const TBlueZConnection&) = delete;

    bool Connected() const { return bus_.isConnected(); }
    QDBusConnection& Bus() { return bus_; }
    // A call to BlueZ; `then` gets the reply on the main thread while `context` lives. Without
    // `then` the reply is not awaited.
    void Call(QObject* context, const QString& path, const QString& interface, const QString& method,
              const QVariantList& arguments, Then then = {}, int timeoutMs = -1);
    // GetManagedObjects.
    void ReadObjects(QObject* context, Then then);
    // Exports the agent on this connection and registers it with BlueZ; `then` gets BlueZ's answer.
    void RegisterAgent(QObject* context, TBluetoothAgent* agent, Then then);
    // Unregisters the agent (when BlueZ took it) and withdraws it from the bus.
    void UnregisterAgent();

private:
    QString name_;
    QDBusConnection bus_;
    bool agentExported_ = false;
    bool agentRegistered_ = false;
};

}  // namespace shell::bluetooth
