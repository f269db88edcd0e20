#pragma once
// The BlueZ side of the Bluetooth device dialog: the devices BlueZ knows and
// those a discovery of its own finds, kept up to date from BlueZ's signals,
// and the pairing of the one the installer chooses, our agent answering with
// the PIN that pairing offers. The adapters are followed too: one switched on or plugged
// in while the search runs is searched as well, and the search says when the
// last one went. Every call is asynchronous, so the dialog never waits for
// BlueZ; the search ends with the object, which stops the discoveries it
// started, cancels a pairing under way and follows BlueZ no longer.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <string>
#include <vector>

#include "shell/BlueZCalls.h"

class QDBusMessage;

namespace shell::bluetooth {

class TBluetoothAgent;

struct TBluetoothDevice {
    QString path;  // BlueZ's object path
    QString address;
    QString name;  // BlueZ's alias: the device's name, else its address
    bool paired = false;
};

class TBluetoothDeviceSearch : public QObject {
    Q_OBJECT
public:
    enum class TState { Starting, Searching, NoBlueZ, NoAdapter };
    // Starts at once; busAddress empty: the system bus.
    explicit TBluetoothDeviceSearch(const std::string& busAddress, QObject* parent = nullptr);
    ~TBluetoothDeviceSearch() override;
    TBluetoothDeviceSearch(const TBluetoothDeviceSearch&) = delete;
    TBluetoothDeviceSearch& operator=(const TBluetoothDeviceSearch&) = delete;

    TState State() const { return state_; }
    // The devices of the adapters switched on, in BlueZ's order of its objects (by adapter and address).
    const std::vector<TBluetoothDevice>& Devices() const { return devices_; }
    // Pairs the device at that path, offering the PIN; false while another pairing runs or before the search runs.
    bool Pair(const QString& device, const std::string& pin);
    // The device whose pairing awaits its answer; empty: none.
    const QString& Pairing() const { return pairing_; }

Q_SIGNALS:
    // Told only when the state changes.
    void StateChanged();
    void DevicesChanged();
    // When not paired: error, BlueZ's error name; reason, its name and message.
    void PairingEnded(const QString& device, bool paired, const QString& error, const QString& reason);

private Q_SLOTS:
    // An object came or went: the tree is read again.
    void objectsChanged();
    // A device's pairing or name, or an adapter's power, changed: the tree is read again (signal
    // strengths, which a discovery changes many times a second, are left alone).
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    // Subscribes to BlueZ's signals (on) or drops the subscriptions.
    void follow(bool on);
    void readAgain();
    void objectsRead(const QDBusMessage& reply);
    // The tree as read: the adapters searched, the devices shown and the state.
    void apply(const TManagedObjects& objects);
    void setState(TState state);

    TBlueZConnection bluez_;
    TBluetoothAgent* agent_ = nullptr;
    bool agentAsked_ = false;  // registered with the first adapter switched on
    TState state_ = TState::Starting;
    std::vector<QString> discovering_;  // adapters switched on that we asked to discover
    std::vector<TBluetoothDevice> devices_;
    bool reading_ = false;  // a read of the tree is under way
    bool changed_ = false;  // and the tree changed since it was asked
    QString pairing_;
};

}  // namespace shell::bluetooth
