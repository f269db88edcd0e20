#include "shell/BluetoothDeviceSearch.h"

#include <QDBusMessage>
#include <algorithm>

#include "platform/DiagnosticLog.h"
#include "shell/BluetoothAgent.h"

namespace shell::bluetooth {

namespace {

const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

std::vector<TBluetoothDevice> devicesOf(const TManagedObjects& objects) {
    std::vector<TBluetoothDevice> devices;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const auto device = it.value().constFind(kDeviceInterface);
        if (device == it.value().cend()) continue;
        TBluetoothDevice d;
        d.path = it.key().path();
        d.address = device->value(QStringLiteral("Address")).toString();
        d.name = device->value(QStringLiteral("Alias")).toString();
        if (d.name.isEmpty()) d.name = device->value(QStringLiteral("Name")).toString();
        d.paired = device->value(QStringLiteral("Paired")).toBool();
        devices.push_back(d);
    }
    return devices;
}

bool sameDevices(const std::vector<TBluetoothDevice>& a, const std::vector<TBluetoothDevice>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TBluetoothDevice& x, const TBluetoothDevice& y) {
        return x.path == y.path && x.address == y.address && x.name == y.name && x.paired == y.paired;
    });
}

}  // namespace

TBluetoothDeviceSearch::TBluetoothDeviceSearch(const std::string& busAddress, const std::string& pin, QObject* parent)
    : QObject(parent), bluez_(busAddress) {
    if (!bluez_.Connected()) {
        state_ = TState::NoBlueZ;
        return;
    }
    agent_ = new TBluetoothAgent(QString::fromStdString(pin), this);
    reading_ = true;
    bluez_.ReadObjects(this, [this](const QDBusMessage& reply) { firstRead(reply); });
}

TBluetoothDeviceSearch::~TBluetoothDeviceSearch() {
    for (const QString& adapter : discovering_) bluez_.Call(this, adapter, kAdapterInterface, QStringLiteral("StopDiscovery"), {});
    if (!pairing_.isEmpty()) bluez_.Call(this, pairing_, kDeviceInterface, QStringLiteral("CancelPairing"), {});
}

void TBluetoothDeviceSearch::firstRead(const QDBusMessage& reply) {
    reading_ = false;
    if (reply.type() != QDBusMessage::ReplyMessage) return setState(TState::NoBlueZ);  // no BlueZ on the bus
    const TManagedObjects objects = ManagedObjects(reply);
    const std::vector<QString> adapters = PoweredAdapters(objects);
    if (adapters.empty()) return setState(TState::NoAdapter);
    QDBusConnection& bus = bluez_.Bus();
    for (const char* name : {"InterfacesAdded", "InterfacesRemoved"})
        bus.connect(kBlueZService, QString(), kObjectManager, QString::fromLatin1(name), this, SLOT(objectsChanged()));
    bus.connect(kBlueZService, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    devices_ = devicesOf(objects);
    bluez_.RegisterAgent(this, agent_, [](const QDBusMessage& answer) {
        if (answer.type() != QDBusMessage::ReplyMessage)
            platform::DiagnosticLog("Bluetooth: the pairing agent was refused (" + ErrorText(answer).toStdString() + ")");
    });
    // Each discovery asked is stopped at the end, answered or not.
    for (const QString& adapter : adapters) bluez_.Call(this, adapter, kAdapterInterface, QStringLiteral("StartDiscovery"), {});
    discovering_ = adapters;
    setState(TState::Searching);
    Q_EMIT DevicesChanged();
}

void TBluetoothDeviceSearch::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                               const QStringList& invalidated) {
    if (interface != kDeviceInterface) return;
    for (const char* shown : {"Paired", "Alias", "Name"}) {
        const QString name = QString::fromLatin1(shown);
        if (changed.contains(name) || invalidated.contains(name)) return objectsChanged();
    }
}

void TBluetoothDeviceSearch::objectsChanged() {
    if (reading_) {
        changed_ = true;  // read once more when the read under way is in
        return;
    }
    readAgain();
}

void TBluetoothDeviceSearch::readAgain() {
    reading_ = true;
    changed_ = false;
    bluez_.ReadObjects(this, [this](const QDBusMessage& reply) { objectsRead(reply); });
}

void TBluetoothDeviceSearch::objectsRead(const QDBusMessage& reply) {
    reading_ = false;
    if (reply.type() == QDBusMessage::ReplyMessage) {
        std::vector<TBluetoothDevice> devices = devicesOf(ManagedObjects(reply));
        if (!sameDevices(devices, devices_)) {
            devices_ = std::move(devices);
            Q_EMIT DevicesChanged();
        }
    }
    if (changed_) readAgain();
}

bool TBluetoothDeviceSearch::Pair(const QString& device) {
    if (state_ != TState::Searching || !pairing_.isEmpty()) return false;
    const auto known = std::find_if(devices_.begin(), devices_.end(), [&](const TBluetoothDevice& d) { return d.path == device; });
    const std::string address = known != devices_.end() ? known->address.toStdString() : device.toStdString();
    pairing_ = device;
    agent_->SetPairing(device);
    bluez_.Call(
        this, device, kDeviceInterface, QStringLiteral("Pair"), {},
        [this, device, address](const QDBusMessage& reply) {
            pairing_.clear();
            agent_->SetPairing(QString());
            const bool paired = reply.type() == QDBusMessage::ReplyMessage;
            const QString reason = paired ? QString() : ErrorText(reply);
            if (paired) {
                platform::DiagnosticLog("Bluetooth: " + address + " paired");
                for (TBluetoothDevice& d : devices_) d.paired = d.paired || d.path == device;
                Q_EMIT DevicesChanged();
            } else platform::DiagnosticLog("Bluetooth: pairing with " + address + " failed (" + reason.toStdString() + ")");
            Q_EMIT PairingEnded(device, paired, reason);
            objectsChanged();  // BlueZ's tree says the device's state
        },
        kPairTimeoutMs);
    return true;
}

void TBluetoothDeviceSearch::setState(TState state) {
    state_ = state;
    Q_EMIT StateChanged();
}

}  // namespace shell::bluetooth
