#pragma once
// The Bluetooth serial-port preparation over BlueZ's D-Bus API. An inquiry
// runs on every powered adapter; then each controller adapter the planner
// picks is paired, our own agent answering with the PIN, and gets an rfcomm
// tty bound to it, which the device-change monitor then brings into the port
// list. Every step is an asynchronous call on the main thread, so stopping
// never waits for BlueZ. No bus, no BlueZ, no adapter or a refused pairing
// end it quietly; each pairing and binding is logged, the PIN never. A
// binding the kernel refuses for want of the right is reported besides.
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/BlueZCalls.h"

class QDBusMessage;

namespace shell::bluetooth {

class TBluetoothAgent;

// The inquiry's length: the classic Bluetooth inquiry's own (8 x 1.28 s).
constexpr int kInquiryMs = 10240;
// The controller's adapters offer their one Serial Port service on the first channel.
constexpr std::uint8_t kSerialPortChannel = 1;

class TBlueToothPortsInstall : public QObject {
    Q_OBJECT
public:
    struct TSources {
        std::string BusAddress;  // the bus BlueZ is on; empty: the system bus
        std::string Pin;
        int InquiryMs = kInquiryMs;
        // The remote addresses rfcomm ttys are bound to; null: the kernel's list.
        std::function<std::vector<std::uint64_t>()> BoundAddresses;
        // Binds an rfcomm tty from the adapter to the device; 0 or the errno. Null: the kernel's binding.
        std::function<int(std::uint64_t adapter, std::uint64_t device)> Bind;
        // Where pairings and bindings are told; null: the diagnostic log.
        std::function<void(const std::string&)> Log;
        // A binding refused for want of the right (CAP_NET_ADMIN), with the device's address: the
        // installer must be told what grants it. Null: the log alone.
        std::function<void(const std::string& address)> NotPermitted;
    };
    // Starts at once.
    explicit TBlueToothPortsInstall(TSources sources, QObject* parent = nullptr);
    ~TBlueToothPortsInstall() override;
    TBlueToothPortsInstall(const TBlueToothPortsInstall&) = delete;
    TBlueToothPortsInstall& operator=(const TBlueToothPortsInstall&) = delete;

    bool Finished() const { return finished_; }
    // Ends the lookup: the inquiry stops, no further device is paired or bound, the agent goes.
    void StopBluetoothLookup();

Q_SIGNALS:
    void Done();

private:
    struct TWork {
        QString device;  // BlueZ's object path
        std::string address;
        std::uint64_t adapter = 0;
        bool pair = false;
        bool bind = false;
    };
    using Then = TBlueZConnection::Then;
    // A call whose reply is dropped once the preparation has finished.
    void call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments,
              Then then = {}, int timeoutMs = -1);
    void adaptersRead(const QDBusMessage& reply);
    void startInquiry();
    void inquiryEnded();
    void devicesRead(const QDBusMessage& reply);
    void nextDevice();
    void bind(const TWork& work);
    void finish();
    void log(const std::string& line) const;

    TSources sources_;
    TBlueZConnection bluez_;
    TBluetoothAgent* agent_ = nullptr;
    std::vector<QString> adapters_;  // powered, with discovery asked
    std::vector<TWork> work_;
    QString pairing_;  // the device whose pairing awaits its answer
    QTimer inquiry_;
    bool finished_ = false;
};

}  // namespace shell::bluetooth
