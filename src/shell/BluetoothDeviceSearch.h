#pragma once
// The BlueZ side of the Bluetooth device dialog: the devices BlueZ knows and
// those a discovery of its own finds, kept up to date from BlueZ's signals,
// and the pairing of the one the installer chooses, our agent answering with
// the PIN setting. Every call is asynchronous, so the dialog never waits for
// BlueZ; the search ends with the object, which stops the discovery it
// started and cancels a pairing under way.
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
    TBluetoothDeviceSearch(const std::string& busAddress, const std::string& pin, QObject* parent = nullptr);
    ~TBluetoothDeviceSearch() override;
    TBluetoothDeviceSearch(const TBluetoothDeviceSearch&) = delete;
    TBluetoothDeviceSearch& operator=(const TBluetoothDeviceSearch&) = delete;

    TState State() const { return state_; }
    // In BlueZ's order of its objects (by adapter and address).
    const std::vector<TBluetoothDevice>& Devices() const { return devices_; }
    // Pairs the device at that path; false while another pairing runs or before the search runs.
    bool Pair(const QString& device);
    // The device whose pairing awaits its answer; empty: none.
    const QString& Pairing() const { return pairing_; }

Q_SIGNALS:
    void StateChanged();
    void DevicesChanged();
    // reason: BlueZ's error when not paired.
    void PairingEnded(const QString& device, bool paired, const QString& reason);

private Q_SLOTS:
    // An object came or went: the tree is read again.
    void objectsChanged();
    // A device's pairing or name changed: the tree is read again (signal strengths, which a
    // discovery changes many times a second, are left alone).
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void firstRead(const QDBusMessage& reply);
    void readAgain();
    void objectsRead(const QDBusMessage& reply);
    void setState(TState state);

    TBlueZConnection bluez_;
    TBluetoothAgent* agent_ = nullptr;
    TState state_ = TState::Starting;
    std::vector<QString> discovering_;  // adapters we asked to discover
    std::vector<TBluetoothDevice> devices_;
    bool reading_ = false;  // a read of the tree is under way
    bool changed_ = false;  // and the tree changed since it was asked
    QString pairing_;
};

}  // namespace shell::bluetooth
