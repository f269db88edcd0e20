/*
 * Answers BlueZ's org.bluez.Agent1 questions, but only for the device path given by SetPairing.
 * Each slot first runs answers(), which on a mismatch sends a Rejected error through the D-Bus
 * context, and Qt then sends that error in place of the slot's return value.
 */
#include "shell/BluetoothAgent.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace shell::bluetooth {

TBluetoothAgent::TBluetoothAgent(QObject* parent) : QObject(parent) {}

bool TBluetoothAgent::answers(const QDBusObjectPath& device) {
    // An empty pairing path matches nothing, so between pairings every question is refused.
    if (!pairing_.isEmpty() && device.path() == pairing_) return true;
    sendErrorReply(QStringLiteral("org.bluez.Error.Rejected"), QStringLiteral("Not a pairing of this program"));
    return false;
}

QString TBluetoothAgent::RequestPinCode(const QDBusObjectPath& device) {
    return answers(device) ? pin_ : QString();
}

quint32 TBluetoothAgent::RequestPasskey(const QDBusObjectPath& device) {
    if (!answers(device)) return 0;
    bool digits = false;
    const quint32 passkey = pin_.toUInt(&digits);
    if (!digits) sendErrorReply(QStringLiteral("org.bluez.Error.Rejected"), QStringLiteral("The PIN is no number"));
    return passkey;
}

// A device that shows a number to compare is one we chose to pair: accepted, as Windows does.
void TBluetoothAgent::RequestConfirmation(const QDBusObjectPath& device, quint32) { answers(device); }
void TBluetoothAgent::RequestAuthorization(const QDBusObjectPath& device) { answers(device); }
void TBluetoothAgent::AuthorizeService(const QDBusObjectPath& device, const QString&) { answers(device); }

}  // namespace shell::bluetooth
