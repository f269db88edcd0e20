#include "shell/BluetoothPortsInstall.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QMap>
#include <QVariantMap>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/DiagnosticLog.h"
#include "ports/BluetoothNames.h"
#include "shell/BluetoothAgent.h"
#include "shell/BluetoothPlan.h"

namespace shell::bluetooth {

namespace {

const QString kBlueZ = QStringLiteral("org.bluez");
const QString kAdapterInterface = QStringLiteral("org.bluez.Adapter1");
const QString kDeviceInterface = QStringLiteral("org.bluez.Device1");
const QString kAgentManager = QStringLiteral("org.bluez.AgentManager1");
const QString kAgentManagerPath = QStringLiteral("/org/bluez");
// The agent can type the PIN and show a number: BlueZ then asks for a PIN from legacy adapters.
const QString kAgentCapability = QStringLiteral("KeyboardDisplay");

// Object path -> interface -> properties (GetManagedObjects).
using ManagedObjects = QMap<QDBusObjectPath, QMap<QString, QVariantMap>>;

ManagedObjects managedObjects(const QDBusMessage& reply) {
    ManagedObjects objects;
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        reply.arguments().constFirst().value<QDBusArgument>() >> objects;
    return objects;
}

QString errorText(const QDBusMessage& reply) { return reply.errorName() + QStringLiteral(": ") + reply.errorMessage(); }

}  // namespace

TBlueToothPortsInstall::TBlueToothPortsInstall(TSources sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)), bus_(QString()) {
    static std::atomic<int> serial{0};
    connectionName_ = QStringLiteral("halvane-bluetooth-%1").arg(++serial);
    bus_ = sources_.BusAddress.empty()
               ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, connectionName_)
               : QDBusConnection::connectToBus(QString::fromStdString(sources_.BusAddress), connectionName_);
    inquiry_.setSingleShot(true);
    connect(&inquiry_, &QTimer::timeout, this, &TBlueToothPortsInstall::inquiryEnded);
    if (!bus_.isConnected()) {
        finished_ = true;  // no bus: nothing to prepare
        return;
    }
    call(QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("GetManagedObjects"),
         {}, [this](const QDBusMessage& reply) { adaptersRead(reply); });
}

TBlueToothPortsInstall::~TBlueToothPortsInstall() {
    StopBluetoothLookup();
    QDBusConnection::disconnectFromBus(connectionName_);
}

void TBlueToothPortsInstall::call(const QString& path, const QString& interface, const QString& method,
                                  const QVariantList& arguments, Then then, int timeoutMs) {
    QDBusMessage message = QDBusMessage::createMethodCall(kBlueZ, path, interface, method);
    message.setArguments(arguments);
    message.setAutoStartService(false);  // BlueZ is not started for us
    if (!then) {
        bus_.send(message);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message, timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, then = std::move(then)](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (!finished_) then(w->reply());
    });
}

void TBlueToothPortsInstall::adaptersRead(const QDBusMessage& reply) {
    const ManagedObjects objects = managedObjects(reply);
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const auto adapter = it.value().constFind(kAdapterInterface);
        if (adapter != it.value().cend() && adapter->value(QStringLiteral("Powered")).toBool())
            adapters_.push_back(it.key().path());
    }
    if (adapters_.empty()) {
        finish();  // no BlueZ, or no adapter to look with
        return;
    }
    agent_ = new TBluetoothAgent(QString::fromStdString(sources_.Pin), this);
    bus_.registerObject(QString::fromLatin1(TBluetoothAgent::kPath), agent_, QDBusConnection::ExportAllSlots);
    call(kAgentManagerPath, kAgentManager, QStringLiteral("RegisterAgent"),
         {QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(TBluetoothAgent::kPath))), kAgentCapability},
         [this](const QDBusMessage& answer) {
             agentRegistered_ = answer.type() == QDBusMessage::ReplyMessage;
             if (!agentRegistered_) log("Bluetooth: the pairing agent was refused (" + errorText(answer).toStdString() + ")");
             startInquiry();
         });
}

void TBlueToothPortsInstall::startInquiry() {
    // Classic inquiry only: the controller's adapters are no low-energy devices.
    const QVariantMap filter{{QStringLiteral("Transport"), QStringLiteral("bredr")}};
    for (const QString& adapter : adapters_) {
        call(adapter, kAdapterInterface, QStringLiteral("SetDiscoveryFilter"), {filter});
        call(adapter, kAdapterInterface, QStringLiteral("StartDiscovery"), {});
    }
    inquiry_.start(sources_.InquiryMs);
}

void TBlueToothPortsInstall::inquiryEnded() {
    for (const QString& adapter : adapters_) call(adapter, kAdapterInterface, QStringLiteral("StopDiscovery"), {});
    adapters_.clear();
    call(QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("GetManagedObjects"),
         {}, [this](const QDBusMessage& reply) { devicesRead(reply); });
}

void TBlueToothPortsInstall::devicesRead(const QDBusMessage& reply) {
    const ManagedObjects objects = managedObjects(reply);
    const std::vector<std::uint64_t> bound =
        sources_.BoundAddresses ? sources_.BoundAddresses() : ports::RfcommBoundAddresses();
    std::vector<TDeviceSeen> seen;
    std::vector<TWork> known;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const auto device = it.value().constFind(kDeviceInterface);
        if (device == it.value().cend()) continue;
        TDeviceSeen d;
        d.address = device->value(QStringLiteral("Address")).toString().toStdString();
        const QVariant deviceClass = device->value(QStringLiteral("Class"));
        d.classKnown = deviceClass.isValid();
        d.deviceClass = deviceClass.toUInt();
        d.paired = device->value(QStringLiteral("Paired")).toBool();
        const std::uint64_t address = ports::ParseBluetoothAddress(d.address);
        d.serialPortBound = address != 0 && std::find(bound.begin(), bound.end(), address) != bound.end();
        seen.push_back(d);

        TWork work;
        work.device = it.key().path();
        work.address = d.address;
        const QString adapterPath = device->value(QStringLiteral("Adapter")).value<QDBusObjectPath>().path();
        const auto adapter = objects.value(QDBusObjectPath(adapterPath)).value(kAdapterInterface);
        work.adapter = ports::ParseBluetoothAddress(adapter.value(QStringLiteral("Address")).toString().toStdString());
        known.push_back(work);
    }
    for (const TDevicePlan& plan : PlanDevices(seen)) {
        const auto work = std::find_if(known.begin(), known.end(), [&](const TWork& w) { return w.address == plan.address; });
        work->pair = plan.pair;
        work->bind = plan.bindSerialPort;
        work_.push_back(*work);
    }
    nextDevice();
}

void TBlueToothPortsInstall::nextDevice() {
    if (work_.empty()) {
        finish();
        return;
    }
    const TWork work = work_.front();
    work_.erase(work_.begin());
    if (!work.pair) {
        bind(work);
        nextDevice();
        return;
    }
    agent_->SetPairing(work.device);
    pairing_ = work.device;
    call(
        work.device, kDeviceInterface, QStringLiteral("Pair"), {},
        [this, work](const QDBusMessage& reply) {
            agent_->SetPairing(QString());
            pairing_.clear();
            // A refused pairing does not keep the serial port from being bound.
            if (reply.type() == QDBusMessage::ReplyMessage) log("Bluetooth: " + work.address + " paired");
            else log("Bluetooth: pairing with " + work.address + " failed (" + errorText(reply).toStdString() + ")");
            bind(work);
            nextDevice();
        },
        kPairTimeoutMs);
}

void TBlueToothPortsInstall::bind(const TWork& work) {
    if (!work.bind) return;
    const std::uint64_t device = ports::ParseBluetoothAddress(work.address);
    const int error = sources_.Bind ? sources_.Bind(work.adapter, device)
                                    : ports::BindRfcomm(work.adapter, device, kSerialPortChannel);
    if (error == 0) log("Bluetooth: serial port of " + work.address + " bound");
    else log("Bluetooth: the serial port of " + work.address + " could not be bound (" + std::strerror(error) + ")");
    if ((error == EPERM || error == EACCES) && sources_.NotPermitted) sources_.NotPermitted(work.address);
}

void TBlueToothPortsInstall::StopBluetoothLookup() {
    if (finished_) return;
    inquiry_.stop();
    for (const QString& adapter : adapters_) call(adapter, kAdapterInterface, QStringLiteral("StopDiscovery"), {});
    adapters_.clear();
    work_.clear();
    if (!pairing_.isEmpty()) call(pairing_, kDeviceInterface, QStringLiteral("CancelPairing"), {});
    finish();
}

void TBlueToothPortsInstall::finish() {
    if (agentRegistered_)
        call(kAgentManagerPath, kAgentManager, QStringLiteral("UnregisterAgent"),
             {QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(TBluetoothAgent::kPath)))});
    agentRegistered_ = false;
    if (agent_) bus_.unregisterObject(QString::fromLatin1(TBluetoothAgent::kPath));
    finished_ = true;
    Q_EMIT Done();
}

void TBlueToothPortsInstall::log(const std::string& line) const {
    if (sources_.Log) sources_.Log(line);
    else platform::DiagnosticLog(line);
}

}  // namespace shell::bluetooth
