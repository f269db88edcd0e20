/*
 * Runs one preparation as a chain of asynchronous steps: read the tree for powered adapters,
 * register the agent, discover on each adapter for InquiryMs, then stop and read the tree again.
 * The plan then fills a queue that is worked through one device at a time, pairing and awaiting
 * the reply before binding and moving on. finish unregisters the agent, sets finished_ and emits
 * Done; every reply callback checks finished_, so replies that arrive after a stop are dropped.
 */
#include "shell/BluetoothPortsInstall.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/DiagnosticLog.h"
#include "ports/BluetoothNames.h"
#include "shell/BluetoothAgent.h"
#include "shell/BluetoothPlan.h"

namespace shell::bluetooth {

TBlueToothPortsInstall::TBlueToothPortsInstall(TSources sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)), bluez_(sources_.BusAddress) {
    inquiry_.setSingleShot(true);
    connect(&inquiry_, &QTimer::timeout, this, &TBlueToothPortsInstall::inquiryEnded);
    if (!bluez_.Connected()) {
        finished_ = true;  // no bus: nothing to prepare
        return;
    }
    bluez_.ReadObjects(this, [this](const QDBusMessage& reply) {
        if (!finished_) adaptersRead(reply);
    });
}

TBlueToothPortsInstall::~TBlueToothPortsInstall() { StopBluetoothLookup(); }

void TBlueToothPortsInstall::call(const QString& path, const QString& interface, const QString& method,
                                  const QVariantList& arguments, Then then, int timeoutMs) {
    if (then)
        then = [this, then = std::move(then)](const QDBusMessage& reply) {
            if (!finished_) then(reply);
        };
    bluez_.Call(this, path, interface, method, arguments, std::move(then), timeoutMs);
}

void TBlueToothPortsInstall::adaptersRead(const QDBusMessage& reply) {
    // An error reply gives an empty tree and so no adapters, which ends the run.
    adapters_ = PoweredAdapters(ManagedObjects(reply));
    if (adapters_.empty()) {
        finish();  // no BlueZ, or no adapter to look with
        return;
    }
    agent_ = new TBluetoothAgent(this);
    bluez_.RegisterAgent(this, agent_, [this](const QDBusMessage& answer) {
        if (finished_) return;
        if (answer.type() != QDBusMessage::ReplyMessage)
            log("Bluetooth: the pairing agent was refused (" + ErrorText(answer).toStdString() + ")");
        // The inquiry starts whether or not BlueZ took the agent; only the pairings depend on it.
        startInquiry();
    });
}

void TBlueToothPortsInstall::startInquiry() {
    // Classic inquiry only: the controller's adapters are no low-energy devices.
    const QVariantMap filter{{QStringLiteral("Transport"), QStringLiteral("bredr")}};
    for (const QString& adapter : adapters_) {
        // The filter is sent before StartDiscovery on the same connection; neither reply is
        // awaited.
        call(adapter, kAdapterInterface, QStringLiteral("SetDiscoveryFilter"), {filter});
        call(adapter, kAdapterInterface, QStringLiteral("StartDiscovery"), {});
    }
    inquiry_.start(sources_.InquiryMs);
}

void TBlueToothPortsInstall::inquiryEnded() {
    for (const QString& adapter : adapters_) call(adapter, kAdapterInterface, QStringLiteral("StopDiscovery"), {});
    adapters_.clear();
    bluez_.ReadObjects(this, [this](const QDBusMessage& reply) {
        if (!finished_) devicesRead(reply);
    });
}

void TBlueToothPortsInstall::devicesRead(const QDBusMessage& reply) {
    const TManagedObjects objects = ManagedObjects(reply);
    // The bound list is read once for the whole run.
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
        // A device without a Class property gets classKnown false, which the planner skips.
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
        // A missing adapter object yields an empty property map here rather than an error.
        const auto adapter = objects.value(QDBusObjectPath(adapterPath)).value(kAdapterInterface);
        work.adapter = ports::ParseBluetoothAddress(adapter.value(QStringLiteral("Address")).toString().toStdString());
        known.push_back(work);
    }
    // Plans come back by address; the matching entry of known supplies the object path and adapter
    // address the plan lacks.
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
        // Devices that need only binding are bound at once and the queue continues directly,
        // without a D-Bus round trip.
        bind(work);
        nextDevice();
        return;
    }
    agent_->SetPairing(work.device, QString::fromStdString(sources_.Pin));
    pairing_ = work.device;
    call(
        work.device, kDeviceInterface, QStringLiteral("Pair"), {},
        [this, work](const QDBusMessage& reply) {
            agent_->SetPairing(QString(), QString());
            pairing_.clear();
            // A refused pairing does not keep the serial port from being bound.
            if (reply.type() == QDBusMessage::ReplyMessage) log("Bluetooth: " + work.address + " paired");
            else log("Bluetooth: pairing with " + work.address + " failed (" + ErrorText(reply).toStdString() + ")");
            // Binding follows the pairing's reply, whatever it was, and only then does the next
            // device start, so one pairing runs at a time.
            bind(work);
            nextDevice();
        },
        kPairTimeoutMs);
}

void TBlueToothPortsInstall::bind(const TWork& work) {
    if (!work.bind) return;
    const std::uint64_t device = ports::ParseBluetoothAddress(work.address);
    // An injected Bind replaces the kernel binding on kSerialPortChannel; either returns 0 or an
    // errno.
    const int error = sources_.Bind ? sources_.Bind(work.adapter, device)
                                    : ports::BindRfcomm(work.adapter, device, kSerialPortChannel);
    if (error == 0) log("Bluetooth: serial port of " + work.address + " bound");
    else log("Bluetooth: the serial port of " + work.address + " could not be bound (" + std::strerror(error) + ")");
    // EPERM or EACCES is reported through NotPermitted as well as the log.
    if ((error == EPERM || error == EACCES) && sources_.NotPermitted) sources_.NotPermitted(work.address);
}

void TBlueToothPortsInstall::StopBluetoothLookup() {
    // A second stop, or the destructor after a finish, does nothing.
    if (finished_) return;
    inquiry_.stop();
    for (const QString& adapter : adapters_) call(adapter, kAdapterInterface, QStringLiteral("StopDiscovery"), {});
    adapters_.clear();
    work_.clear();
    if (!pairing_.isEmpty()) call(pairing_, kDeviceInterface, QStringLiteral("CancelPairing"), {});
    finish();
}

void TBlueToothPortsInstall::finish() {
    bluez_.UnregisterAgent();
    // finished_ is set before Done, so Finished() is already true for a receiver of Done.
    finished_ = true;
    Q_EMIT Done();
}

void TBlueToothPortsInstall::log(const std::string& line) const {
    if (sources_.Log) sources_.Log(line);
    else platform::DiagnosticLog(line);
}

}  // namespace shell::bluetooth
