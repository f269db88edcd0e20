#pragma once
// The program's own BlueZ pairing agent (org.bluez.Agent1). It answers only
// for the device the program is pairing at that moment, with the PIN that
// pairing offers; every other question is refused, so a pairing the installer
// starts elsewhere is never answered with our PIN. The PIN is held only while
// its pairing runs.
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
    explicit TBluetoothAgent(QObject* parent);
    // The device object whose pairing is answered and the PIN offered to it; empty: none.
    void SetPairing(const QString& devicePath, const QString& pin) {
        pairing_ = devicePath;
        pin_ = pin;
    }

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
