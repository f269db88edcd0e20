#pragma once
// The Bluetooth device dialog of Connection > Bluetooth > New device: the
// devices BlueZ knows and those its discovery finds, and the pairing of the
// chosen one through the program's agent (shell/BluetoothDeviceSearch.h). It
// never waits for BlueZ: a pairing under way, refused or failed leaves it
// usable, and says how it ended, a failure in the installer's words with what
// to check (dialogs/BluetoothPairingRules.h); no BlueZ or no adapter is said
// plainly, and an adapter switched on or plugged in meanwhile is searched.
// Closing it ends the search, and the discovery it started with it.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;

namespace shell::bluetooth {
class TBluetoothDeviceSearch;
}

struct TBluetoothDevicesHooks {
    // A text by its Tag (the status and the list are written outside a translation).
    std::function<std::string(std::int32_t tag)> Text;
    // The PIN to offer, asked at each pairing: the installer may correct it after a refusal.
    std::function<std::string()> Pin;
    // A device was paired.
    std::function<void()> Paired;
};

class TFrmBluetoothDevices : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBluetoothDevices(QWidget* owner);
    ~TFrmBluetoothDevices() override;

    // A fresh search before the dialog shows; busAddress empty: the system bus. optionsFile is
    // the file the PIN comes from, named when a device refuses the pairing.
    void Open(const std::string& busAddress, const std::string& optionsFile);
    // The pair button.
    void PairSelected();

    TBluetoothDevicesHooks Hooks;

    QListWidget* lstUrzadzenia = nullptr;
    QLabel* lblStan = nullptr;
    QPushButton* btnSparuj = nullptr;
    QPushButton* btnZamknij = nullptr;

protected:
    void hideEvent(QHideEvent* event) override;  // closing ends the search

private:
    void showState();
    void showDevices();
    void pairingEnded(const QString& device, bool paired, const QString& error, const QString& reason);
    void enablePair();
    // "text: device" in the status line.
    void status(std::int32_t tag, const QString& detail = QString());
    QString text(std::int32_t tag) const;
    QString deviceText(const QString& path) const;

    std::unique_ptr<shell::bluetooth::TBluetoothDeviceSearch> search_;
    std::string optionsFile_;
};
