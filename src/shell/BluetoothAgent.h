#pragma once
// The program's own BlueZ pairing agent (org.bluez.Agent1). It answers only
// for the device the preparation is pairing at that moment, with the PIN of
// the controller's adapters; every other question is refused, so a pairing
// the installer starts elsewhere is never answered with our PIN.
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>

namespace shell::bluetooth {

class TBluetoothAgent : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.bluez.Agent1")
public:
    static constexpr const char* kPath = "/org/halvane/BluetoothAgent";
    TBluetoothAgent(QString pin, QObject* parent);
    // The device object whose pairing is answered; empty: none.
    void SetPairing(const QString& devicePath) { pairing_ = devicePath; }

public Q_SLOTS:
    QString RequestPinCode(const QDBusObjectPath& device);
    quint32 RequestPasskey(const QDBusObjectPath& device);
    void RequestConfirmation(const QDBusObjectPath& device, quint32 passkey);
    void RequestAuthorization(const QDBusObjectPath& device);
    void AuthorizeService(const QDBusObjectPath& device, const QString& uuid);
    void Cancel() {}
    void Release() {}

private:
    // True for the device being paired; otherwise the question is refused.
    bool answers(const QDBusObjectPath& device);

    QString pin_;
    QString pairing_;
};

}  // namespace shell::bluetooth
