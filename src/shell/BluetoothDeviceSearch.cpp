/*
 * Keeps the dialog's device list in step with BlueZ's object tree. BlueZ's signals only mark that
 * the tree changed, and each change leads to a fresh GetManagedObjects read, with at most one read
 * under way and one more queued behind it through changed_. Each reply goes to apply, which starts
 * discovery on newly powered adapters, registers the agent once, sets the state and emits
 * DevicesChanged only when the list differs. Pair hands the PIN to the agent for one device, and
 * the tree is read again when BlueZ answers.
 */
#include "shell/BluetoothDeviceSearch.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "platform/DiagnosticLog.h"
#include "shell/BluetoothAgent.h"

namespace shell::bluetooth {

namespace {

const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

bool contains(const std::vector<QString>& paths, const QString& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// The devices of the adapters switched on: one of an adapter switched off or gone cannot be paired.
std::vector<TBluetoothDevice> devicesOf(const TManagedObjects& objects, const std::vector<QString>& adapters) {
    std::vector<TBluetoothDevice> devices;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const auto device = it.value().constFind(kDeviceInterface);
        if (device == it.value().cend()) continue;
        if (!contains(adapters, device->value(QStringLiteral("Adapter")).value<QDBusObjectPath>().path())) continue;
        TBluetoothDevice d;
        d.path = it.key().path();
        d.address = device->value(QStringLiteral("Address")).toString();
        d.name = device->value(QStringLiteral("Alias")).toString();
        // Alias comes first and Name is the fallback; with both absent the name stays empty.
        if (d.name.isEmpty()) d.name = device->value(QStringLiteral("Name")).toString();
        d.paired = device->value(QStringLiteral("Paired")).toBool();
        devices.push_back(d);
    }
    return devices;
}

bool sameDevices(const std::vector<TBluetoothDevice>& a, const std::vector<TBluetoothDevice>& b) {
    // The four-iterator form gives false for lists of different length, and order counts: the same
    // devices in another order count as changed and are emitted.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TBluetoothDevice& x, const TBluetoothDevice& y) {
        return x.path == y.path && x.address == y.address && x.name == y.name && x.paired == y.paired;
    });
}

}  // namespace

TBluetoothDeviceSearch::TBluetoothDeviceSearch(const std::string& busAddress, QObject* parent)
    : QObject(parent), bluez_(busAddress) {
    // Without a bus no agent is made, no read is asked and the state is set directly, so no
    // StateChanged is emitted; the destructor tests agent_ to skip its teardown.
    if (!bluez_.Connected()) {
        state_ = TState::NoBlueZ;
        return;
    }
    agent_ = new TBluetoothAgent(this);
    // Following before the first read: nothing that changes between the two is missed.
    follow(true);
    readAgain();
}

TBluetoothDeviceSearch::~TBluetoothDeviceSearch() {
    if (!agent_) return;  // no bus: nothing was asked
    follow(false);
    for (const QString& adapter : discovering_) bluez_.Call(this, adapter, kAdapterInterface, QStringLiteral("StopDiscovery"), {});
    if (!pairing_.isEmpty()) bluez_.Call(this, pairing_, kDeviceInterface, QStringLiteral("CancelPairing"), {});
}

void TBluetoothDeviceSearch::follow(bool on) {
    QDBusConnection& bus = bluez_.Bus();
    for (const char* name : {"InterfacesAdded", "InterfacesRemoved"}) {
        if (on) bus.connect(kBlueZService, QString(), kObjectManager, QString::fromLatin1(name), this, SLOT(objectsChanged()));
        else bus.disconnect(kBlueZService, QString(), kObjectManager, QString::fromLatin1(name), this, SLOT(objectsChanged()));
    }
    const QString changed = QStringLiteral("PropertiesChanged");
    // The slot's argument types must match the signal's for the connection to take, and disconnect
    // needs the same arguments to find it.
    const char* slot = SLOT(propertiesChanged(QString, QVariantMap, QStringList));
    if (on) bus.connect(kBlueZService, QString(), kProperties, changed, this, slot);
    else bus.disconnect(kBlueZService, QString(), kProperties, changed, this, slot);
}

void TBluetoothDeviceSearch::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                               const QStringList& invalidated) {
    const auto anyOf = [&](std::initializer_list<const char*> names) {
        return std::any_of(names.begin(), names.end(), [&](const char* shown) {
            const QString name = QString::fromLatin1(shown);
            return changed.contains(name) || invalidated.contains(name);
        });
    };
    // Only these properties lead to a reread; for example an RSSI change on a device during
    // discovery is ignored.
    if ((interface == kDeviceInterface && anyOf({"Paired", "Alias", "Name"})) ||
        (interface == kAdapterInterface && anyOf({"Powered"})))
        objectsChanged();
}

void TBluetoothDeviceSearch::objectsChanged() {
    // Coalesces bursts: ten signals arriving during one read cause a single further read, not ten.
    if (reading_) {
        changed_ = true;  // read once more when the read under way is in
        return;
    }
    readAgain();
}

void TBluetoothDeviceSearch::readAgain() {
    // changed_ is cleared when the read is asked, so only signals after this point cause another
    // read.
    reading_ = true;
    changed_ = false;
    bluez_.ReadObjects(this, [this](const QDBusMessage& reply) { objectsRead(reply); });
}

void TBluetoothDeviceSearch::objectsRead(const QDBusMessage& reply) {
    reading_ = false;
    // An error on the first read means NoBlueZ; a later error leaves the state and the list as
    // they were.
    if (reply.type() == QDBusMessage::ReplyMessage) apply(ManagedObjects(reply));
    else if (state_ == TState::Starting) setState(TState::NoBlueZ);  // no BlueZ on the bus
    if (changed_) readAgain();
}

void TBluetoothDeviceSearch::apply(const TManagedObjects& objects) {
    const std::vector<QString> adapters = PoweredAdapters(objects);
    // An adapter switched off or gone ended its discovery; switched on again, it needs a new one.
    std::erase_if(discovering_, [&](const QString& adapter) { return !contains(adapters, adapter); });
    // Asked once only: a refusal is logged and never retried.
    if (!adapters.empty() && !agentAsked_) {
        agentAsked_ = true;
        bluez_.RegisterAgent(this, agent_, [](const QDBusMessage& answer) {
            if (answer.type() != QDBusMessage::ReplyMessage)
                platform::DiagnosticLog("Bluetooth: the pairing agent was refused (" + ErrorText(answer).toStdString() + ")");
        });
    }
    // Each discovery asked is stopped at the end, answered or not.
    for (const QString& adapter : adapters) {
        // An adapter is recorded as discovering when StartDiscovery is sent, without waiting for
        // its reply, so a later apply does not ask it again.
        if (contains(discovering_, adapter)) continue;
        bluez_.Call(this, adapter, kAdapterInterface, QStringLiteral("StartDiscovery"), {});
        discovering_.push_back(adapter);
    }
    // Losing the last powered adapter gives NoAdapter; one powered again gives Searching, each
    // emitted once through setState.
    setState(adapters.empty() ? TState::NoAdapter : TState::Searching);
    std::vector<TBluetoothDevice> devices = devicesOf(objects, adapters);
    if (!sameDevices(devices, devices_)) {
        devices_ = std::move(devices);
        Q_EMIT DevicesChanged();
    }
}

bool TBluetoothDeviceSearch::Pair(const QString& device, const std::string& pin) {
    // Pairing is refused while Starting, NoBlueZ or NoAdapter, and while another pairing awaits
    // its reply.
    if (state_ != TState::Searching || !pairing_.isEmpty()) return false;
    const auto known = std::find_if(devices_.begin(), devices_.end(), [&](const TBluetoothDevice& d) { return d.path == device; });
    const std::string address = known != devices_.end() ? known->address.toStdString() : device.toStdString();
    pairing_ = device;
    // The PIN is handed over before Pair is sent, because BlueZ asks the agent while Pair is still
    // under way.
    agent_->SetPairing(device, QString::fromStdString(pin));
    bluez_.Call(
        this, device, kDeviceInterface, QStringLiteral("Pair"), {},
        [this, device, address](const QDBusMessage& reply) {
            // Cleared before PairingEnded is emitted, so a receiver may start the next pairing at
            // once.
            pairing_.clear();
            agent_->SetPairing(QString(), QString());
            const bool paired = reply.type() == QDBusMessage::ReplyMessage;
            const QString error = paired ? QString() : reply.errorName();
            const QString reason = paired ? QString() : ErrorText(reply);
            if (paired) {
                platform::DiagnosticLog("Bluetooth: " + address + " paired");
                // Marked paired at once instead of waiting for the reread; the reread emits again
                // only if BlueZ's tree then differs.
                for (TBluetoothDevice& d : devices_) d.paired = d.paired || d.path == device;
                Q_EMIT DevicesChanged();
            } else {
                platform::DiagnosticLog("Bluetooth: pairing with " + address + " failed (" + reason.toStdString() + ")");
            }
            Q_EMIT PairingEnded(device, paired, error, reason);
            objectsChanged();  // BlueZ's tree says the device's state
        },
        kPairTimeoutMs);
    return true;
}

void TBluetoothDeviceSearch::setState(TState state) {
    if (state == state_) return;
    state_ = state;
    Q_EMIT StateChanged();
}

}  // namespace shell::bluetooth
