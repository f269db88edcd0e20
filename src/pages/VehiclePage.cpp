/*
 * Builds and runs the vehicle page: the vehicle, installer, service-interval and controller
 * groups, and the working-time lock button with its password dialog. Vehicle fields are shown from
 * the model by ShowVehicleInfo and written back by StoreVehicleInfo on Enter, focus-out, a list
 * choice or a spinner's scroll end; each write is checked against the model's CanWrite and, when
 * refused, the controller's data come back with a notice. applyEnabled sets every control's
 * enabled state from the file view flag, the link's write reach and the lock, and runs from
 * FileView, WriteReach and ShowServiceSettings. The installer's fields go to the program options,
 * not to the controller. Build must run before the show and store methods, which use the widgets
 * it creates.
 */
#include "pages/VehiclePage.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QValidator>
#include <algorithm>
#include <QVBoxLayout>
#include <cstddef>
#include <iterator>
#include <memory>
#include <tuple>

#include "controls/MyComboBox.h"
#include "controls/Spinner.h"
#include "dialogs/ChangeRefused.h"
#include "dialogs/WndPasswordLock.h"
#include "model/Sterownik.h"
#include "model/Writers.h"
#include "pages/ControllerIdentity.h"
#include "pages/ServiceInterval.h"
#include "pages/VehicleLists.h"
#include "pages/WorkingTimeLock.h"
#include "shell/LayoutScaling.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "ui/ComponentTag.h"
#include "ui/GridCells.h"
#include "ui/ValueTextColor.h"
#include "ui/VclColor.h"

using Vcl::Ixenctrls::TSpinner;

namespace {

// Captions by Tag (section 6, key Tag x 100).
constexpr int kVehicleGroupTag = 7120, kInstallerGroupTag = 7121, kServiceGroupTag = 7122;
// The controller's captions: name, software version, serial number, the working times, the emergency starts.
constexpr int kControllerNameTag = 518, kSoftwareVersionTag = 519, kSerialTag = 520, kPetrolTimeTag = 54,
              kGasTimeTag = 55, kEmergencyStartsTag = 178;
constexpr int kMakeTag = 7110, kModelTag = 7111, kVinTag = 7112, kEngineCodeTag = 7113, kCapacityTag = 7114,
              kYearTag = 7115, kMileageTag = 7116, kReducerMakerTag = 7117, kReducerModelTag = 7118,
              kSpeedTag = 7119, kPowerTag = 7123, kNameTag = 381, kTelephoneTag = 382, kEmailTag = 383,
              kLockButtonTag = 356;
// The interval caption follows its Tag: hours left, or the distance to choose.
constexpr int kHoursCaptionTag = 57, kDistanceCaptionTag = 228;
constexpr int kVinLength = 17;
constexpr int kSpinnerMax = 2147483647;
// The average speed of the interval, km/h, kept in option "11".
constexpr const char* kSpeedOption = "11";
constexpr int kMinSpeed = 40, kMaxSpeed = 100, kDefaultSpeed = 50;
// The installer's name, e-mail and telephone.
constexpr std::array<const char*, 3> kInstallerOptions{"30", "31", "32"};
// The controller's inspection switch.
constexpr int kInspectionOnSetting = 120;
// The identification numbers of the petrol and gas working times (hours, minutes, seconds).
constexpr int kPetrolHoursNumber = 1, kPetrolMinutesNumber = 2, kPetrolSecondsNumber = 3;
constexpr int kGasHoursNumber = 4, kGasMinutesNumber = 5, kGasSecondsNumber = 6;

const QColor kHoursColour(0x00, 0x80, 0x00), kOverdueColour(0xFF, 0x00, 0x00);

// Typed letters become capitals; the edit keeps its modified mark, as typing does.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    // Every input is accepted once upper-cased, so the validator changes letter case and never
    // blocks typing.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

// Every field's value reads as well greyed (before a connection, in a settings file) as it does enabled.
void KeepValueReadable(QWidget& editor) { ui::SetValueTextColor(&editor, ui::ToQColor(ui::clWindowText)); }

QLineEdit* TextEdit(QWidget& parent, const char* name, bool upperCase) {
    auto* edit = new QLineEdit(&parent);
    edit->setObjectName(QString::fromLatin1(name));
    KeepValueReadable(*edit);
    if (upperCase) edit->setValidator(new UpperCase(edit));
    return edit;
}

// A make or model: typed with suggestions from the list, letter case as typed:
// the first item that begins with what was typed completes it, the added part
// selected so that typing on replaces it. Deleting suggests nothing.
QComboBox* ListEdit(QWidget& parent, const char* name) {
    auto* combo = new QComboBox(&parent);
    combo->setObjectName(QString::fromLatin1(name));
    KeepValueReadable(*combo);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);  // the default one ignores letter case
    QLineEdit* edit = combo->lineEdit();
    // typed holds the text's previous length and is shared by every copy of the lambda; a longer
    // text means letters were added, a shorter one a deletion that suggests nothing. After "F",
    // typing "Fo" with item "Ford" shows "Ford" with "rd" selected.
    auto typed = std::make_shared<int>(0);
    QObject::connect(edit, &QLineEdit::textEdited, combo, [combo, edit, typed](const QString& text) {
        const bool added = text.size() > *typed;
        *typed = int(text.size());
        if (!added || text.isEmpty()) return;
        for (int i = 0; i < combo->count(); ++i) {
            const QString item = combo->itemText(i);
            // Only an item strictly longer than the text that starts with it in the same letter
            // case is taken; the first such item in list order wins.
            if (item.size() <= text.size() || !item.startsWith(text, Qt::CaseSensitive)) continue;
            edit->setText(item);
            edit->setSelection(int(text.size()), int(item.size() - text.size()));
            // The modified mark is set again so that the event filter stores the completed text on
            // focus-out or Enter.
            edit->setModified(true);
            return;
        }
    });
    return combo;
}

TSpinner* Spinner(QWidget& parent, const char* name, int min, int max) {
    auto* spinner = new TSpinner(&parent);
    spinner->setObjectName(QString::fromLatin1(name));
    KeepValueReadable(*spinner);
    spinner->SetMin(min);
    spinner->SetMax(max);
    spinner->SetFormat("0");
    return spinner;
}

// Signals are blocked so textChanged handlers (the installer's option writes) do not run, and the
// modified mark is cleared so a focus-out does not store the shown value back.
void SetTextQuietly(QLineEdit& edit, const std::string& text) {
    const QSignalBlocker quiet(&edit);
    edit.setText(QString::fromStdString(text));
    edit.setModified(false);
}

// The padlock at each of the lock button's icon sizes: the button shows the one the layout pass chose.
QIcon LockIcon(bool closed) {
    QIcon icon;
    for (int size : shell::layout::kLockIconSizes) icon.addPixmap(PadlockPicture(closed, size));
    return icon;
}

void FillList(QComboBox& combo, const std::vector<TVehicleListItem>& items) {
    // The edit text is saved before the list is refilled and put back afterwards, with no item
    // chosen, so what was typed survives a refill.
    const QSignalBlocker quiet(&combo);
    const QString text = combo.currentText();
    combo.clear();
    for (const TVehicleListItem& item : items) combo.addItem(QString::fromStdString(item.text), item.number);
    combo.setCurrentIndex(-1);
    combo.setEditText(text);
}

}  // namespace

TVehiclePage::TVehiclePage(QWidget& window, TSterownik& model, TModulJezyka& language, TOpcjeProgramuRejestr& options)
    : window_(window), model_(model), language_(language), options_(options),
      lockDialog_(std::make_unique<TWndPasswordLock>(&window)) {
    // The dialog's confirm goes to PwdLockClick, which sends the lock change.
    lockDialog_->OnClick = [this] { PwdLockClick(); };
}

TVehiclePage::~TVehiclePage() = default;

void TVehiclePage::Build(QWidget& sheet) {
    QVBoxLayout* column = ui::ScrollingColumn(sheet);
    QWidget& content = *column->parentWidget();
    view_ = content.parentWidget();
    const auto group = [&](const char* name, int tag) {
        auto* box = new QGroupBox(&content);
        box->setObjectName(QString::fromLatin1(name));
        ui::SetTag(box, tag);
        column->addWidget(box);
        return box;
    };
    QGroupBox* vehicle = group("grpInfoAuto", kVehicleGroupTag);
    buildVehicle(*vehicle);
    auto* lower = new QHBoxLayout;
    column->addLayout(lower);
    QGroupBox* installer = group("grpInfoMontazysta", kInstallerGroupTag);
    QGroupBox* service = group("grpInfoPrzeglad", kServiceGroupTag);
    lower->addWidget(installer, 1);
    lower->addWidget(service, 1);
    buildInstaller(*installer);
    buildService(*service);
    QGroupBox* controller = group("grpInfoSterownik", 0);  // its first caption names it
    buildController(*controller);
    // The vehicle group must stay first: PlaceSettings reaches it as captionGroups_[0].
    captionGroups_ = {CaptionGroup{vehicle, 2}, CaptionGroup{installer, 1}, CaptionGroup{service, 1},
                      CaptionGroup{controller, kControllerPairs}};
    placeControllerCells(kControllerPairs);
    column->addStretch(1);
    // Translate runs last, once every widget it touches exists.
    Translate();
}

void TVehiclePage::PlaceSettings(QWidget& container) {
    settingsGrid_ = &container;
    QGroupBox& vehicle = *captionGroups_[0].group;
    auto* grid = static_cast<QGridLayout*>(vehicle.layout());
    // The settings container goes on a new row spanning all columns below the vehicle group's last
    // row; Build must have run first.
    grid->addWidget(&container, grid->rowCount(), 0, 1, -1);
}

void TVehiclePage::buildVehicle(QGroupBox& group) {
    auto* grid = new QGridLayout(&group);
    int row = 0;
    const auto add = [&](int tag, QWidget* editor, int column) {
        grid->addWidget(ui::Tagged(new QLabel(&group), tag), row, column);
        grid->addWidget(editor, row, column + 1);
    };
    edtInfoMarka = ListEdit(group, "edtInfoMarka");
    edtInfoModel = ListEdit(group, "edtInfoModel");
    // The VIN and engine code are upper-cased as typed, and the VIN is cut at 17 characters.
    edtInfoVin = TextEdit(group, "edtInfoVin", true);
    edtInfoVin->setMaxLength(kVinLength);
    edtInfoKodSilnika = TextEdit(group, "edtInfoKodSilnika", true);
    edtInfoMocSilnika = Spinner(group, "edtInfoMocSilnika", 0, kSpinnerMax);
    edtInfoPojemnosc = Spinner(group, "edtInfoPojemnosc", 0, kSpinnerMax);
    edtInfoRok = Spinner(group, "edtInfoRok", 0, kSpinnerMax);
    edtInfoPrzebieg = Spinner(group, "edtInfoPrzebieg", 0, kSpinnerMax);
    edtInfoReduktorProd = TextEdit(group, "edtInfoReduktorProd", false);
    edtInfoReduktorModel = TextEdit(group, "edtInfoReduktorModel", false);
    add(kMakeTag, edtInfoMarka, 0);
    add(kVinTag, edtInfoVin, 2);
    ++row;
    add(kModelTag, edtInfoModel, 0);
    add(kEngineCodeTag, edtInfoKodSilnika, 2);
    ++row;
    add(kPowerTag, edtInfoMocSilnika, 0);
    add(kCapacityTag, edtInfoPojemnosc, 2);
    ++row;
    add(kYearTag, edtInfoRok, 0);
    add(kMileageTag, edtInfoPrzebieg, 2);
    ++row;
    add(kReducerMakerTag, edtInfoReduktorProd, 0);
    add(kReducerModelTag, edtInfoReduktorModel, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // The makes load once, unfiltered; a missing resource leaves the list empty and the make free
    // text.
    for (const TVehicleListItem& item : LoadVehicleCsv(kVehicleBrandsResource, kVehicleBrandsEntry, std::nullopt))
        edtInfoMarka->addItem(QString::fromStdString(item.text), item.number);
    // No item chosen, so the edit starts empty.
    edtInfoMarka->setCurrentIndex(-1);
    // editTextChanged runs on every keystroke and every set of the text, so each make change
    // refills the model list and updates the archive state; only activated (an item chosen) writes
    // to the controller.
    QObject::connect(edtInfoMarka, &QComboBox::editTextChanged, this, [this] { edtInfoMarkaChange(); });
    QObject::connect(edtInfoModel, &QComboBox::editTextChanged, this,
                     [this](const QString& text) { model_.ArchiveState().vehicleModel = text.toStdString(); });
    for (QComboBox* list : {edtInfoMarka, edtInfoModel}) {
        QObject::connect(list, &QComboBox::activated, this, [this] { StoreVehicleInfo(); });
        // The filter goes on each combo's line edit, as eventFilter acts only on QLineEdit.
        list->lineEdit()->installEventFilter(this);
    }
    for (QLineEdit* edit : {edtInfoVin, edtInfoKodSilnika, edtInfoReduktorProd, edtInfoReduktorModel})
        edit->installEventFilter(this);
    vehicleSpinners_ = {edtInfoMocSilnika, edtInfoPojemnosc, edtInfoRok, edtInfoPrzebieg};
    // Each spinner stores on its scroll end through spinnerScroll, which compares against
    // lastPositions_.
    for (TSpinner* spinner : vehicleSpinners_)
        spinner->OnScroll = [this](TSpinner* sender, Vcl::Ixenctrls::TScrollCode code, int& position) {
            spinnerScroll(sender, code, position);
        };
}

void TVehiclePage::buildInstaller(QGroupBox& group) {
    auto* grid = new QGridLayout(&group);
    edtImieNazwisko = TextEdit(group, "edtImieNazwisko", false);
    edtEmail = TextEdit(group, "edtEmail", false);
    edtTelefon = TextEdit(group, "edtTelefon", true);
    const std::array<QLineEdit*, 3> edits{edtImieNazwisko, edtEmail, edtTelefon};
    const std::array<int, 3> tags{kNameTag, kEmailTag, kTelephoneTag};
    for (int field = 0; field < 3; ++field) {
        QLineEdit* edit = edits[std::size_t(field)];
        grid->addWidget(ui::Tagged(new QLabel(&group), tags[std::size_t(field)]), field, 0);
        grid->addWidget(edit, field, 1);
        const char* option = kInstallerOptions[std::size_t(field)];
        // Shown quietly, so loading the stored value neither writes it back nor calls
        // InstallerChanged.
        SetTextQuietly(*edit, options_.ReadStringDef(option, ""));
        // Every change, typed or set, is written to its option and reported with its field index:
        // 0 the name, 1 the e-mail, 2 the telephone.
        QObject::connect(edit, &QLineEdit::textChanged, this, [this, field, option](const QString& text) {
            options_.WriteString(option, text.toStdString());
            if (Hooks.InstallerChanged) Hooks.InstallerChanged(field, text.toStdString());
        });
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
}

// The controller's identity, working times and emergency starts: shown, never edited.
void TVehiclePage::buildController(QGroupBox& group) {
    new QGridLayout(&group);  // the cells go in as the page's width allows (placeControllerCells)
    const auto value = [&group](const char* name) {
        QLineEdit* edit = TextEdit(group, name, false);
        edit->setReadOnly(true);
        return edit;
    };
    edtInfoNazwaSterownika = value("edtInfoNazwaSterownika");
    edtInfWersjaFirmware = value("edtInfWersjaFirmware");
    edtInfoNumerSeryjny = value("edtInfoNumerSeryjny");
    edtInfoCzasPracyBenzyna = value("edtInfoCzasPracyBenzyna");
    edtInfoCzasPracyGaz = value("edtInfoCzasPracyGaz");
    edtLicznikAwaryjnych = value("edtLicznikAwaryjnych");
    ShowAsControllerVersion(*edtInfWersjaFirmware);
    const struct {
        int tag;
        QLineEdit* edit;
    } cells[] = {{kControllerNameTag, edtInfoNazwaSterownika}, {kSerialTag, edtInfoNumerSeryjny},
                 {kSoftwareVersionTag, edtInfWersjaFirmware},  {kEmergencyStartsTag, edtLicznikAwaryjnych},
                 {kPetrolTimeTag, edtInfoCzasPracyBenzyna},   {kGasTimeTag, edtInfoCzasPracyGaz}};
    // The static_assert ties the cell list's length to the size of controllerCells_.
    static_assert(std::size(cells) == std::tuple_size_v<decltype(controllerCells_)>);
    for (std::size_t cell = 0; cell < controllerCells_.size(); ++cell)
        controllerCells_[cell] = {ui::Tagged(new QLabel(&group), cells[cell].tag), cells[cell].edit};
}

void TVehiclePage::ShowControllerIdentity() {
    const TInformacjeSterownik& info = model_.GetControllerInfo();
    edtInfoNazwaSterownika->setText(QString::fromStdString(info.fullName));
    // Version and serial also carry their text as a tooltip, which holds the whole text whatever
    // the field's width.
    for (const auto& [edit, text] : {std::pair{edtInfWersjaFirmware, ControllerVersionText(info)},
                                     std::pair{edtInfoNumerSeryjny, info.serial}}) {
        edit->setText(QString::fromStdString(text));
        edit->setToolTip(QString::fromStdString(text));
    }
    // Each working time is built from three identification numbers (hours, minutes, seconds);
    // WorkingTimeText also gets the other fuel's time, the pair swapped for gas.
    const TWorkingTime petrol{info.numbers[kPetrolHoursNumber], info.numbers[kPetrolMinutesNumber],
                              info.numbers[kPetrolSecondsNumber]};
    const TWorkingTime gas{info.numbers[kGasHoursNumber], info.numbers[kGasMinutesNumber],
                           info.numbers[kGasSecondsNumber]};
    edtInfoCzasPracyBenzyna->setText(QString::fromStdString(WorkingTimeText(petrol, gas)));
    edtInfoCzasPracyGaz->setText(QString::fromStdString(WorkingTimeText(gas, petrol)));
    arrangeController();
}

void TVehiclePage::buildService(QGroupBox& group) {
    auto* grid = new QGridLayout(&group);
    edtInfoKMH = Spinner(group, "edtInfoKMH", kMinSpeed, kMaxSpeed);
    edtInfoKMH->SetDefaultPosition(kDefaultSpeed);
    // A stored speed outside 40-100 is pulled in: 120 shows as 100, and a missing option gives 50.
    lastSpeed_ = std::clamp(options_.ReadIntegerDef(kSpeedOption, kDefaultSpeed), kMinSpeed, kMaxSpeed);
    edtInfoKMH->SetPosition(lastSpeed_);
    edtInfoKMH->OnScroll = [this](TSpinner*, Vcl::Ixenctrls::TScrollCode code, int& position) {
        // Only a scroll end with a new value writes the option and the interval; ending on the
        // same value does neither.
        if (code != Vcl::Ixenctrls::scEndScroll || position == lastSpeed_) return;
        lastSpeed_ = position;
        options_.WriteInteger(kSpeedOption, position);
        ApplyInspectionInterval(position);
    };
    grid->addWidget(ui::Tagged(new QLabel(&group), kSpeedTag), 0, 0);
    grid->addWidget(edtInfoKMH, 0, 1, 1, 2);

    pnlInfoCzasDoPrzegladu = new QLabel(&group);
    pnlInfoCzasDoPrzegladu->setObjectName(QStringLiteral("pnlInfoCzasDoPrzegladu"));
    cbxInfoCzasDoPrzegladu = new Vcl::Ixenctrls::TMyComboBox(&group);  // draws its chosen item in the value colour
    cbxInfoCzasDoPrzegladu->setObjectName(QStringLiteral("cbxInfoCzasDoPrzegladu"));
    KeepValueReadable(*cbxInfoCzasDoPrzegladu);
    // Each item carries its distance as text and as data; Translate replaces item 0's text.
    for (int item = 0; item < kServiceDistanceItems; ++item)
        cbxInfoCzasDoPrzegladu->addItem(QString::number(ServiceDistanceOfItem(item)), ServiceDistanceOfItem(item));
    QObject::connect(cbxInfoCzasDoPrzegladu, &QComboBox::activated, this,
                     [this] { ApplyInspectionInterval(edtInfoKMH->Position()); });
    edtInfoCzasDoPrzegladu = TextEdit(group, "edtInfoCzasDoPrzegladu", false);
    edtInfoCzasDoPrzegladu->setReadOnly(true);
    edtInfoCzasDoPrzegladu->setAlignment(Qt::AlignCenter);
    edtInfoCzasDoPrzegladu->hide();
    spdbtnUstawieniePrzegladu = new QToolButton(&group);
    spdbtnUstawieniePrzegladu->setObjectName(QStringLiteral("spdbtnUstawieniePrzegladu"));
    spdbtnUstawieniePrzegladu->setText(QStringLiteral("..."));
    QObject::connect(spdbtnUstawieniePrzegladu, &QToolButton::clicked, this, [this] { spdbtnUstawieniePrzegladuClick(); });
    grid->addWidget(pnlInfoCzasDoPrzegladu, 1, 0);
    grid->addWidget(cbxInfoCzasDoPrzegladu, 1, 1);
    // The list and the hours edit share one cell; ShowInspectionInterval shows exactly one of
    // them.
    grid->addWidget(edtInfoCzasDoPrzegladu, 1, 1);
    grid->addWidget(spdbtnUstawieniePrzegladu, 1, 2);

    Button10 = new QPushButton(&group);
    Button10->setObjectName(QStringLiteral("Button10"));
    ui::SetTag(Button10, kLockButtonTag);
    Button10->setIcon(LockIcon(false));
    Button10->setIconSize(QSize(shell::layout::kLockIconSizes.front(), shell::layout::kLockIconSizes.front()));
    // Greyed and hidden until ShowLockSupport and UpdateLockButton set it from the controller's
    // support.
    Button10->setEnabled(false);
    Button10->hide();
    QObject::connect(Button10, &QPushButton::clicked, this, [this] { Button10Click(); });
    grid->addWidget(Button10, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    // The page starts with the distance list shown.
    ShowInspectionInterval(false, false);
}

void TVehiclePage::Translate() {
    // Called before Build, it does nothing, as the widgets do not exist yet.
    if (!cbxInfoCzasDoPrzegladu) return;
    cbxInfoCzasDoPrzegladu->setItemText(0, QString::fromStdString(language_.GetText("10", "005")));
    // The caption's Tag follows whichever widget is shown, so a language change keeps the right
    // text.
    const int tag = showingHours_ ? kHoursCaptionTag : kDistanceCaptionTag;
    ui::SetTag(pnlInfoCzasDoPrzegladu, tag);
    pnlInfoCzasDoPrzegladu->setText(QString::fromStdString(language_.TextByTag(tag)));
    spdbtnUstawieniePrzegladu->setToolTip(QString::fromStdString(language_.GetText("6", "017001")));
    // The lock window keeps its texts between showings; a button text no language file has keeps the caption.
    language_.TranslateForm(lockDialog_.get());
    lockDialog_->SetButtonText(0, language_.FindText("6", "036300"));
    lockDialog_->SetButtonText(1, language_.FindText("6", "036400"));
}

// --- vehicle data ---

void TVehiclePage::edtInfoMarkaChange() {
    const QString make = edtInfoMarka->currentText();
    model_.ArchiveState().vehicleMake = make.toStdString();
    // Only an exact, case-sensitive match to a list item loads its models; otherwise the model
    // list is emptied and its typed text kept.
    const int item = edtInfoMarka->findText(make, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (item >= 0) LoadVehicleModels(edtInfoMarka->itemData(item).toInt());
    else FillList(*edtInfoModel, {});
}

void TVehiclePage::LoadVehicleModels(int brandNumber) {
    FillList(*edtInfoModel, LoadVehicleCsv(kVehicleModelsResource, kVehicleModelsEntry, brandNumber));
}

void TVehiclePage::ShowVehicleInfo() {
    const TInformacjeSamochod& car = model_.GetVehicleInfo();
    SetTextQuietly(*edtInfoVin, car.vin);
    // The make's own change handler fills the model list and tells the model the make.
    edtInfoMarka->setEditText(QString::fromStdString(car.make));
    // The modified mark is cleared so that a focus-out does not store the shown make as an edit.
    edtInfoMarka->lineEdit()->setModified(false);
    edtInfoModel->setEditText(QString::fromStdString(car.model));
    edtInfoModel->lineEdit()->setModified(false);
    SetTextQuietly(*edtInfoKodSilnika, car.engineCode);
    const std::array<int, 4> values{car.enginePower, car.engineCapacity, car.productionYear, car.mileage};
    for (std::size_t i = 0; i < vehicleSpinners_.size(); ++i) {
        vehicleSpinners_[i]->SetPosition(values[i]);
        // The spinner's own position is recorded, which is what spinnerScroll later compares the
        // scroll against.
        lastPositions_[i] = vehicleSpinners_[i]->Position();
    }
    SetTextQuietly(*edtInfoReduktorProd, car.reducerMaker);
    SetTextQuietly(*edtInfoReduktorModel, car.reducerModel);
}

void TVehiclePage::StoreVehicleInfo() {
    // An edit the link cannot carry (ended after the page was greyed): the controller's data again.
    if (!model_.CanWrite(model::TWriter::VehicleInfo)) {
        ShowVehicleInfo();
        refuseUnwritten();
        return;
    }
    // Every field is read, so one store writes the whole record even when only one field changed.
    TInformacjeSamochod& car = model_.GetVehicleInfo();
    car.vin = edtInfoVin->text().toStdString();
    car.make = edtInfoMarka->currentText().toStdString();
    car.model = edtInfoModel->currentText().toStdString();
    car.engineCapacity = edtInfoPojemnosc->Position();
    car.engineCode = edtInfoKodSilnika->text().toStdString();
    car.enginePower = edtInfoMocSilnika->Position();
    car.mileage = edtInfoPrzebieg->Position();
    car.productionYear = edtInfoRok->Position();
    car.reducerModel = edtInfoReduktorModel->text().toStdString();
    car.reducerMaker = edtInfoReduktorProd->text().toStdString();
    model_.WriteVehicleInfo(car);
}

void TVehiclePage::spinnerScroll(TSpinner* spinner, int code, int& position) {
    if (code != Vcl::Ixenctrls::scEndScroll) return;
    for (std::size_t i = 0; i < vehicleSpinners_.size(); ++i) {
        // Only the spinner that scrolled, and only when its value changed; a scroll ending on the
        // stored value writes nothing.
        if (vehicleSpinners_[i] != spinner || lastPositions_[i] == position) continue;
        lastPositions_[i] = position;
        spinner->SetPosition(position);
        StoreVehicleInfo();
        position = spinner->Position();  // a refused write showed the controller's value again
        // PowerChanged gets the value left after the store, which is the controller's own when the
        // write was refused.
        if (spinner == edtInfoMocSilnika && Hooks.PowerChanged) Hooks.PowerChanged(position);
    }
}

bool TVehiclePage::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // A greyed field takes no input: Qt drops only the keyboard's, after this filter, and takes an input
    // method's text. Typed before it greyed, a change still goes on focus-out and is told as not written.
    if (edit && !edit->isEnabled() && (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod))
        return true;
    // The mark is cleared before storing, so a second focus-out or Enter does not store the same
    // edit again.
    if (edit && event->type() == QEvent::FocusOut && edit->isModified()) {
        edit->setModified(false);
        StoreVehicleInfo();
    } else if (edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            edit->setModified(false);
            StoreVehicleInfo();
        }
    }
    // Events always pass on; only the key and input-method events of a greyed field are eaten
    // above.
    return QObject::eventFilter(watched, event);
}

void TVehiclePage::FileView(bool on) {
    fileView_ = on;
    applyEnabled();
}

void TVehiclePage::WriteReach() { applyEnabled(); }

// The vehicle data, the service interval and the lock are the controller's: edited only while the link carries
// a write to it, and never from a file, whose data are only shown. The installer's own fields are the program's.
void TVehiclePage::applyEnabled() {
    // In file view the fields are greyed whatever the link can carry.
    const bool writable = !fileView_ && model_.CanWrite(model::TWriter::VehicleInfo);
    for (QWidget* w : std::initializer_list<QWidget*>{edtInfoMarka, edtInfoModel, edtInfoVin, edtInfoKodSilnika,
                                                      edtInfoMocSilnika, edtInfoPojemnosc, edtInfoRok, edtInfoPrzebieg,
                                                      edtInfoReduktorProd, edtInfoReduktorModel})
        w->setEnabled(writable);
    for (TSpinner* spinner : vehicleSpinners_)
        spinner->SetStyle(writable ? Vcl::Ixenctrls::ssAll : Vcl::Ixenctrls::ssEdit);
    for (QWidget* w : std::initializer_list<QWidget*>{edtImieNazwisko, edtEmail, edtTelefon})
        w->setEnabled(!fileView_);
    // The service interval is also greyed while the lock is active.
    const bool service = writable && !lockActive();
    for (QWidget* w : std::initializer_list<QWidget*>{spdbtnUstawieniePrzegladu, edtInfoCzasDoPrzegladu,
                                                      cbxInfoCzasDoPrzegladu, pnlInfoCzasDoPrzegladu, edtInfoKMH})
        w->setEnabled(service);
    // The lock dialog checks its own writer, separate from the vehicle data's.
    lockDialog_->SetWritable(!fileView_ && model_.CanWrite(model::TWriter::AccessLock));
    UpdateLockButton();
}

// Told over the window: the change was not written, and the page shows the controller's value again.
void TVehiclePage::refuseUnwritten() {
    dialogs::TellChangeRefused(&window_, language_);
}

// --- service interval ---

int TVehiclePage::RemainingInspectionHours() const {
    const TInformacjeSterownik& info = model_.GetControllerInfo();
    // The remaining hours come from the due value and the gas working time in hours and minutes.
    return ::RemainingInspectionHours(model_.GetInspectionDue(), info.numbers[kGasHoursNumber],
                                      info.numbers[kGasMinutesNumber]);
}

void TVehiclePage::ShowInspectionInterval(bool showHours, bool selectFromHours) {
    const bool active = model_.GetSetting(kInspectionOnSetting).value != 0;
    const int remaining = RemainingInspectionHours();
    {
        // Signals are blocked so setting the index makes no listener react.
        const QSignalBlocker quiet(cbxInfoCzasDoPrzegladu);
        // With the interval off the list shows item 0; with selectFromHours it picks the item
        // matching the speed and remaining hours; otherwise the choice is left as it is.
        if (!active) cbxInfoCzasDoPrzegladu->setCurrentIndex(0);
        else if (selectFromHours)
            cbxInfoCzasDoPrzegladu->setCurrentIndex(ServiceDistanceItemFor(edtInfoKMH->Position(), remaining));
    }
    edtInfoCzasDoPrzegladu->setText(active ? QString::number(remaining) : QStringLiteral("-"));
    QPalette palette = edtInfoCzasDoPrzegladu->palette();
    // Overdue (negative remaining hours) shows red, anything else green; an interval that is off
    // shows "-".
    palette.setColor(QPalette::Text, active && remaining < 0 ? kOverdueColour : kHoursColour);
    edtInfoCzasDoPrzegladu->setPalette(palette);
    showingHours_ = showHours;
    edtInfoCzasDoPrzegladu->setVisible(showHours);
    cbxInfoCzasDoPrzegladu->setVisible(!showHours);
    // Translate sets the caption's Tag for the widget now shown.
    Translate();
}

void TVehiclePage::ApplyInspectionInterval(int averageSpeed) {
    const int gasHours = model_.GetControllerInfo().numbers[kGasHoursNumber];
    const TInspectionSetting inspection = InspectionForItem(cbxInfoCzasDoPrzegladu->currentIndex(), averageSpeed, gasHours);
    // A refused write shows the controller's settings again before telling the installer.
    if (!model_.SetInspection(inspection.on, inspection.due)) {
        ShowServiceSettings();
        refuseUnwritten();
        return;
    }
    ShowInspectionInterval(inspection.on, false);
    // The lock button depends on the remaining hours, which the new due value changes.
    UpdateLockButton();
}

void TVehiclePage::spdbtnUstawieniePrzegladuClick() { ShowInspectionInterval(!showingHours_, false); }

void TVehiclePage::ShowServiceSettings() {
    const bool locked = lockActive();
    applyEnabled();
    lockDialog_->SetLocked(locked);
    const bool active = model_.GetSetting(kInspectionOnSetting).value != 0;
    ShowInspectionInterval(active, true);
    UpdateLockButton();
    edtLicznikAwaryjnych->setText(QString::number(model_.GetSetting(kEmergencyStartsSetting).value));
    arrangeController();
}

// --- working-time lock ---

bool TVehiclePage::lockActive() const {
    // The lock counts as active only when the marker setting holds kLockMarker and the controller
    // supports the lock.
    return model_.GetSetting(kLockMarkerSetting).value == kLockMarker && model_.SupportsAccessLock();
}

void TVehiclePage::ShowLockSupport() {
    const bool supported = model_.SupportsAccessLock();
    Button10->setVisible(supported);
    if (!supported) {
        Button10->setEnabled(false);
        // An open lock dialog is closed once support goes.
        if (lockDialog_->isVisible()) lockDialog_->close();
    }
    UpdateLockButton();
}

void TVehiclePage::UpdateLockButton() {
    const bool supported = model_.SupportsAccessLock();
    // The button locks only with inspection hours left, while a marked lock can be opened whatever
    // the hours: with 0 hours left and no marker it is greyed.
    const bool marked = model_.GetSetting(kLockMarkerSetting).value == kLockMarker;
    // A file's lock is only shown: locking or unlocking needs the controller, and a link that carries it.
    Button10->setEnabled(supported && !fileView_ && model_.CanWrite(model::TWriter::AccessLock) &&
                         (RemainingInspectionHours() > 0 || marked));
    Button10->setIcon(LockIcon(supported && marked));
}

void TVehiclePage::Button10Click() {
    lockDialog_->ClearPasswords();
    // The passwords are cleared on each showing, so nothing from the last one remains.
    if (Hooks.ShowModal) Hooks.ShowModal(*lockDialog_);
}

void TVehiclePage::PwdLockClick() {
    // The link is checked before support, so a lost link is always told to the installer.
    if (!model_.CanWrite(model::TWriter::AccessLock)) return refuseLock();
    if (!model_.SupportsAccessLock()) return;
    // The constants from the options when the installer's copy holds its own; the program never writes them.
    std::optional<TLockConstants> constants;
    // Without that option the built-in constants are used.
    if (options_.ValueExists(kWorkingTimeLockKeyOption))
        constants = ParseLockConstants(options_.ReadStringDef(kWorkingTimeLockKeyOption, ""));
    const TLockDigest digest = WorkingTimeLockDigest(lockDialog_->Password(), constants.value_or(BuiltInLockConstants()));
    // The opposite of the dialog's locked state is sent: a locked dialog asks to unlock.
    if (!model_.SetAccessLock(!lockDialog_->Locked(), digest.data())) refuseLock();
}

// A click that came before the dialog heard the link go: nothing sent, the controller's state still shown, and
// the installer told over the dialog.
void TVehiclePage::refuseLock() {
    // applyEnabled greys the controls first, so the dialog already reflects the link when the
    // notice shows.
    applyEnabled();
    dialogs::TellChangeRefused(lockDialog_.get(), language_);
}
