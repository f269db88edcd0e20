/*
 * Lists the Bluetooth devices a TBluetoothDeviceSearch reports and pairs the chosen one from a
 * non-modal dialog. Open creates a fresh search and connects its three signals: state changes
 * rewrite the status line, device changes rebuild the list, and the end of a pairing shows success
 * or a composed failure message. Each list item keeps its device's path under Qt::UserRole, and
 * every lookup by path goes back to the search's device list. enablePair is re-run after each of
 * these changes, and hiding the dialog from code destroys the search.
 */
#include "dialogs/FrmBluetoothDevices.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/BluetoothPairingRules.h"
#include "dialogs/SharedTextTags.h"
#include "shell/BluetoothDeviceSearch.h"
#include "ui/ComponentTag.h"
#include "ui/QtString.h"

namespace {

using shell::bluetooth::TBluetoothDevice;
using shell::bluetooth::TBluetoothDeviceSearch;
using ui::Named;

// Texts of section 6 (Tag x 100).
constexpr std::int32_t kCaptionTag = -600662000;  // the form's caption, [6]062000
constexpr std::int32_t kPairTag = 621;
constexpr std::int32_t kSearchingTag = 622;
constexpr std::int32_t kPairingTag = 623;
constexpr std::int32_t kPairedTag = 624;
constexpr std::int32_t kNoBlueZTag = 626;
constexpr std::int32_t kNoAdapterTag = 627;

// The size the dialog opens at; the layout fills it.
constexpr QSize kDesignedSize{420, 340};

// "name  (address)"; the address alone for a device without a name of its own.
QString deviceCaption(const TBluetoothDevice& d) {
    // A name equal to the address counts as no name: name "Phone" with address "A" gives "Phone
    // (A)", while an empty name or the name "A" gives just "A".
    return d.name.isEmpty() || d.name == d.address ? d.address : d.name + QStringLiteral("  (") + d.address + QLatin1Char(')');
}

}  // namespace

TFrmBluetoothDevices::TFrmBluetoothDevices(QWidget* owner) : QDialog(owner) {
    ui::SetTag(this, kCaptionTag);
    setModal(false);
    resize(kDesignedSize);
    auto* column = new QVBoxLayout(this);
    lstUrzadzenia = Named(new QListWidget(this), "lstUrzadzenia");
    column->addWidget(lstUrzadzenia, 1);
    lblStan = Named(new QLabel(this), "lblStan");
    lblStan->setWordWrap(true);
    column->addWidget(lblStan);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnSparuj = Named(new QPushButton(QStringLiteral("Pair"), this), "btnSparuj", kPairTag);
    btnZamknij = Named(new QPushButton(QStringLiteral("Close"), this), "btnZamknij", dialogs::kCloseTag);
    // With autoDefault off, focusing either button does not make it the default button that Enter
    // presses.
    btnSparuj->setAutoDefault(false);
    btnZamknij->setAutoDefault(false);
    buttons->addWidget(btnSparuj);
    buttons->addWidget(btnZamknij);
    column->addLayout(buttons);
    connect(btnSparuj, &QPushButton::clicked, this, &TFrmBluetoothDevices::PairSelected);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::close);
    connect(lstUrzadzenia, &QListWidget::currentRowChanged, this, &TFrmBluetoothDevices::enablePair);
    // A double click pairs too, and it bypasses the button, so PairSelected checks the button's
    // enabled state itself.
    connect(lstUrzadzenia, &QListWidget::itemDoubleClicked, this, &TFrmBluetoothDevices::PairSelected);
    // Stays disabled until a selected, unpaired device is known.
    btnSparuj->setEnabled(false);
}

TFrmBluetoothDevices::~TFrmBluetoothDevices() = default;

void TFrmBluetoothDevices::Open(const std::string& busAddress, const std::string& optionsFile) {
    optionsFile_ = optionsFile;
    // Assigning a new search destroys any earlier one, and Qt drops that object's connections with
    // it.
    search_ = std::make_unique<TBluetoothDeviceSearch>(busAddress);
    connect(search_.get(), &TBluetoothDeviceSearch::StateChanged, this, &TFrmBluetoothDevices::showState);
    connect(search_.get(), &TBluetoothDeviceSearch::DevicesChanged, this, &TFrmBluetoothDevices::showDevices);
    connect(search_.get(), &TBluetoothDeviceSearch::PairingEnded, this, &TFrmBluetoothDevices::pairingEnded);
    lstUrzadzenia->clear();
    // Shows the new search's state and re-checks the pair button against the now empty list.
    showState();
}

void TFrmBluetoothDevices::hideEvent(QHideEvent* event) {
    // A window the desktop hides (minimised with its owner) keeps searching.
    if (!event->spontaneous()) {
        // Destroying the search ends it; enablePair then finds no search and disables the pair
        // button.
        search_.reset();
        enablePair();
    }
    QDialog::hideEvent(event);
}

void TFrmBluetoothDevices::showState() {
    using TState = TBluetoothDeviceSearch::TState;
    // Without a search the state reads as Starting, which falls through to the searching text.
    const TState state = search_ ? search_->State() : TState::Starting;
    // Devices can be chosen only while searching.
    lstUrzadzenia->setEnabled(state == TState::Searching);
    if (state == TState::NoBlueZ) status(kNoBlueZTag);
    else if (state == TState::NoAdapter) status(kNoAdapterTag);
    else status(kSearchingTag);
    enablePair();
}

void TFrmBluetoothDevices::showDevices() {
    const QListWidgetItem* current = lstUrzadzenia->currentItem();
    // The selection is remembered by device path, not by row, so it survives the rebuild: a chosen
    // path still listed becomes current again, and a vanished one leaves nothing selected.
    const QString chosen = current ? current->data(Qt::UserRole).toString() : QString();
    lstUrzadzenia->clear();
    // Runs only as the slot of the live search's DevicesChanged, so search_ is set here.
    for (const TBluetoothDevice& device : search_->Devices()) {
        QString caption = deviceCaption(device);
        if (device.paired) caption += QStringLiteral(" - ") + text(kPairedTag);
        auto* item = new QListWidgetItem(caption, lstUrzadzenia);
        item->setData(Qt::UserRole, device.path);
        if (device.path == chosen) lstUrzadzenia->setCurrentItem(item);
    }
    enablePair();
}

void TFrmBluetoothDevices::enablePair() {
    const QListWidgetItem* current = lstUrzadzenia->currentItem();
    bool unpaired = false;
    if (current && search_) {
        const auto& devices = search_->Devices();
        const QString path = current->data(Qt::UserRole).toString();
        // Pair needs a selected device that the search still lists as unpaired.
        unpaired = std::any_of(devices.begin(), devices.end(),
                               [&](const TBluetoothDevice& d) { return d.path == path && !d.paired; });
    }
    // unpaired stays false without a search, so the short-circuit keeps search_ from being read
    // when it is null; otherwise pair also needs the Searching state and an empty Pairing().
    btnSparuj->setEnabled(unpaired && search_->State() == TBluetoothDeviceSearch::TState::Searching &&
                          search_->Pairing().isEmpty());
}

void TFrmBluetoothDevices::PairSelected() {
    const QListWidgetItem* current = lstUrzadzenia->currentItem();
    // The button's enabled state gates the double-click path as well as the button.
    if (!current || !search_ || !btnSparuj->isEnabled()) return;
    const QString path = current->data(Qt::UserRole).toString();
    // The PIN hook is asked anew for each pairing, giving an empty PIN when no hook is set; a
    // refused start leaves the status as it was.
    if (!search_->Pair(path, Hooks.Pin ? Hooks.Pin() : std::string())) return;
    // For example "<pairing text>: Phone  (A)".
    status(kPairingTag, deviceText(path));
    enablePair();
}

void TFrmBluetoothDevices::pairingEnded(const QString& device, bool paired, const QString& error, const QString& reason) {
    // A failure's text is composed from the dialog's own text lookup, the device caption, the
    // reported error and reason, and the options file name.
    if (paired) status(kPairedTag, deviceText(device));
    else
        lblStan->setText(ui::Q(bluetooth_devices::PairingFailedStatus(
            [this](std::int32_t tag) { return text(tag).toStdString(); }, deviceText(device).toStdString(),
            error.toStdString(), reason.toStdString(), optionsFile_)));
    enablePair();
    // The Paired hook runs only after the status line and button already show the result.
    if (paired && Hooks.Paired) Hooks.Paired();
}

void TFrmBluetoothDevices::status(std::int32_t tag, const QString& detail) {
    // With a detail the line reads text, colon, space, detail; without one, the text alone.
    lblStan->setText(detail.isEmpty() ? text(tag) : text(tag) + QStringLiteral(": ") + detail);
}

// Without a Text hook every text is empty.
QString TFrmBluetoothDevices::text(std::int32_t tag) const { return Hooks.Text ? ui::Q(Hooks.Text(tag)) : QString(); }

QString TFrmBluetoothDevices::deviceText(const QString& path) const {
    const auto& devices = search_->Devices();
    const auto found = std::find_if(devices.begin(), devices.end(), [&](const TBluetoothDevice& d) { return d.path == path; });
    // A path no longer listed is shown as the path itself.
    return found == devices.end() ? path : deviceCaption(*found);
}
