#pragma once
// BlueZ as python3-dbusmock's bluez5 template plays it, on a private bus: the
// test adds, switches and removes adapters, adds devices, gives devices a
// class of device and makes their Pair ask the registered agent for the PIN,
// as a legacy adapter does.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <QVariantMap>
#include <algorithm>
#include <string>

#include "common/PrivateBus.h"
#include "gui_common/EventPump.h"

namespace shell_test {

// Runs the event loop until done() holds; false after limitMs.
template <class Done>
bool WaitFor(Done done, int limitMs) {
    return gui_test::PumpUntil(done, limitMs);
}

class BlueZMock {
public:
    // With startBlueZ false only the bus runs.
    explicit BlueZMock(bool startBlueZ = true) {
        if (bus_.Address().empty()) return;
        bus = QDBusConnection::connectToBus(QString::fromStdString(bus_.Address()), name_);
        if (!startBlueZ) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("DBUS_SYSTEM_BUS_ADDRESS", bus_.Address().c_str(), 1);
            const int quiet = ::open("/dev/null", O_WRONLY);  // the mock's call log
            ::dup2(quiet, 1);
            // Debian's interpreter, the one python3-dbusmock is installed for.
            ::execl("/usr/bin/python3", "python3", "-m", "dbusmock", "--system", "-t", "bluez5",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        QElapsedTimer waited;
        waited.start();
        while (!bus.interface()->isServiceRegistered(QStringLiteral("org.bluez")) && waited.elapsed() < 20000)
            QThread::msleep(20);
    }
    ~BlueZMock() {
        QDBusConnection::disconnectFromBus(name_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    BlueZMock(const BlueZMock&) = delete;
    BlueZMock& operator=(const BlueZMock&) = delete;

    bool BusRuns() const { return !bus_.Address().empty(); }
    bool Runs() const { return bus.interface()->isServiceRegistered(QStringLiteral("org.bluez")); }
    std::string Address() const { return bus_.Address(); }

    QDBusMessage Call(const QString& path, const QString& interface, const QString& method, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), path, interface, method);
        m.setArguments(args);
        QDBusMessage reply = bus.call(m);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << method.toStdString() << ": " << reply.errorMessage().toStdString();
        return reply;
    }
    // "/org/bluez/hci0", address 00:01:02:03:04:05 (the template numbers the address by the name's
    // last digit), switched on.
    QString AddAdapter(const QString& name = QStringLiteral("hci0")) {
        return Call(QStringLiteral("/"), kMock, QStringLiteral("AddAdapter"), {name, QStringLiteral("workshop")})
            .arguments()
            .value(0)
            .toString();
    }
    // Unplugged: the adapter's object goes; its devices stay in the tree, as after a crash of BlueZ.
    void RemoveAdapter(const QString& name) { Call(QStringLiteral("/"), kMock, QStringLiteral("RemoveAdapter"), {name}); }
    void PowerAdapter(const QString& path, bool on) {
        Call(path, kDbusMock, QStringLiteral("UpdateProperties"),
             {QStringLiteral("org.bluez.Adapter1"), QVariantMap{{QStringLiteral("Powered"), on}}});
    }
    QString AddDevice(const QString& address, const QString& name, quint32 deviceClass,
                      const QString& adapter = QStringLiteral("hci0")) {
        const QString path = Call(QStringLiteral("/"), kMock, QStringLiteral("AddDevice"), {adapter, address, name})
                                 .arguments()
                                 .value(0)
                                 .toString();
        SetDeviceProperty(path, QStringLiteral("Class"), QVariant::fromValue(deviceClass));
        return path;
    }
    void SetDeviceProperty(const QString& path, const QString& name, const QVariant& value) {
        Call(path, kDbusMock, QStringLiteral("UpdateProperties"),
             {QStringLiteral("org.bluez.Device1"), QVariantMap{{name, value}}});
    }
    // Pair asks the registered agent for the PIN (the first connection that has the agent's
    // object answers) and pairs only with `pin`; the agent must refuse a question about another
    // device meanwhile. refuse: the device refuses every pairing.
    void PairAsksThePin(const QString& path, const QString& pin, bool refuse = false) {
        const QString code = QStringLiteral(R"PY(
bus = self.connection
agent = objects['/org/bluez'].default_agent
if refuse:
    raise dbus.exceptions.DBusException('refused', name='org.bluez.Error.AuthenticationFailed')
got = None
for name in bus.list_names():
    if not name.startswith(':') or name == bus.get_unique_name():
        continue
    try:
        got = str(bus.call_blocking(name, agent, 'org.bluez.Agent1', 'RequestPinCode', 'o', [self.__dbus_object_path__], timeout=5))
    except dbus.exceptions.DBusException:
        continue
    try:
        bus.call_blocking(name, agent, 'org.bluez.Agent1', 'RequestPinCode', 'o', ['/org/bluez/hci0/dev_00_00_00_00_00_01'], timeout=5)
        got = 'answered a stranger'
    except dbus.exceptions.DBusException:
        pass
    break
if got != expected:
    raise dbus.exceptions.DBusException('wrong PIN', name='org.bluez.Error.AuthenticationFailed')
self.UpdateProperties('org.bluez.Device1', {'Paired': dbus.Boolean(True, variant_level=1)})
)PY")
                                 .replace(QStringLiteral("expected"), QLatin1Char('\'') + pin + QLatin1Char('\''))
                                 .replace(QStringLiteral("if refuse:"), refuse ? QStringLiteral("if True:") : QStringLiteral("if False:"));
        Call(path, kDbusMock, QStringLiteral("AddMethod"),
             {QStringLiteral("org.bluez.Device1"), QStringLiteral("Pair"), QString(), QString(), code});
    }
    bool Paired(const QString& path) {
        return Call(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                    {QStringLiteral("org.bluez.Device1"), QStringLiteral("Paired")})
            .arguments()
            .value(0)
            .value<QDBusVariant>()
            .variant()
            .toBool();
    }
    // How often the mock's object was asked `method`.
    int Calls(const QString& path, const QString& method) {
        const QDBusArgument calls =
            Call(path, kDbusMock, QStringLiteral("GetMethodCalls"), {method}).arguments().value(0).value<QDBusArgument>();
        int count = 0;
        calls.beginArray();
        while (!calls.atEnd()) {
            calls.beginStructure();
            qulonglong when = 0;
            QVariantList args;
            calls >> when >> args;
            calls.endStructure();
            ++count;
        }
        calls.endArray();
        return count;
    }

    // The connections on the bus: a client that closed its own is gone from it.
    int Connections() {
        const QDBusMessage list = bus.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames")));
        const QStringList names = list.arguments().value(0).toStringList();
        return int(std::count_if(names.begin(), names.end(), [](const QString& n) { return n.startsWith(QLatin1Char(':')); }));
    }

    QDBusConnection bus{QString()};

private:
    static inline const QString kMock = QStringLiteral("org.bluez.Mock");
    static inline const QString kDbusMock = QStringLiteral("org.freedesktop.DBus.Mock");
    test_common::PrivateBus bus_;
    static inline int instances_ = 0;
    QString name_ = QStringLiteral("bluez-mock-test-%1").arg(++instances_);
    pid_t pid_ = -1;
};

}  // namespace shell_test
