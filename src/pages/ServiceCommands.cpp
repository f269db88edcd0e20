/*
 * Builds the controller menu and the service buttons of two tabs, and routes each one to a
 * command. Each command runs the connection guard, asks its questions, then calls the model. Each
 * time the menu opens, its items are enabled from ServiceMenuRules, found by object name so that
 * items other code adds to the menu follow too. Two one-shot timers show the model's news after
 * the current handler returns. BuildMenu must run before menuSterownikClick, ShowMasterSlaveMenu,
 * Lock, ShowControllerFeatures or SelectTargetDevice, since these use the menu pointers it sets.
 */
#include "pages/ServiceCommands.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/PacketLayout.h"
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"
#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"
#include "ui/MessageBox.h"
#include "ui/OneShotTimer.h"

namespace {

// The menu items' texts: language section 5, key = Tag; the firmware item's is [6]027400 "Firmware update".
constexpr std::int32_t kMenuTag = 60, kInformationTag = 61, kBeeperTag = 62, kSwitchTestTag = 63, kGasTag = 64,
                       kPetrolTag = 65, kTightnessTag = 66, kQuickLoadTag = 67, kHistoryTag = 68, kRefuelTag = 69,
                       kMasterSlaveTag = 70, kMasterTag = 71, kSlaveTag = 72, kFirmwareUpdateTag = -600627400;
// The buttons' texts: language section 6, key = Tag x 100.
constexpr std::int32_t kBeeperButtonTag = 470, kTightnessButtonTag = 471, kFactoryButtonTag = 472;
// The model's news is shown once the handler that brought it has returned.
constexpr int kDefaultsMessageDelayMs = 1;
constexpr int kIgnitionWireMessageDelayMs = 300;
using model::packet::kMasterDevice;
using model::packet::kSlaveDevice;
// The switch type setting, whose default the factory settings bring back.
using model::setting::kSwitchType;

}  // namespace

// Both timers are created and connected once here; the Start methods only restart them, so
// repeated news shows one message per timer run.
TServiceCommands::TServiceCommands(QWidget& window, TSterownik& model, TModulJezyka& language)
    : window_(window), model_(model), language_(language) {
    tmrNastawyDomyslne_ = ui::OneShotTimer(this, "tmrNastawyDomyslne", kDefaultsMessageDelayMs);
    connect(tmrNastawyDomyslne_, &QTimer::timeout, this, [this] { defaultsRestored(); });
    tmrKomunikatVARERAV_ = ui::OneShotTimer(this, "tmrKomunikatVARERAV", kIgnitionWireMessageDelayMs);
    connect(tmrKomunikatVARERAV_, &QTimer::timeout, this, [this] { ignitionWireWarning(); });
}

// Stopping the timers keeps a pending timeout from reaching a handler while the object is being
// destroyed.
TServiceCommands::~TServiceCommands() {
    tmrNastawyDomyslne_->stop();
    tmrKomunikatVARERAV_->stop();
}

// The object name is what find and the enabling rules look items up by. With a null handler the
// caller connects the trigger itself, as for the refuel item and the master/slave choices.
QAction* TServiceCommands::item(QMenu& menu, const char* name, std::int32_t tag, void (TServiceCommands::*handler)()) {
    QAction* action = menu.addAction(QString::fromStdString(language_.MenuItemText(tag)));
    action->setObjectName(QString::fromLatin1(name));
    ui::SetTag(action, tag);
    if (handler) connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
}

// Before BuildMenu there is no menu, so every lookup yields null and enabling is skipped.
QAction* TServiceCommands::find(const char* name) const {
    return menuSterownik_ ? menuSterownik_->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
}

// Separators group the items as information, tests, switch-over and settings.
void TServiceCommands::BuildMenu(QMenuBar& bar) {
    menuSterownik_ = bar.addMenu(QString::fromStdString(language_.GetText("5", std::to_string(kMenuTag))));
    menuSterownik_->setObjectName(QStringLiteral("menuSterownik"));
    ui::SetTag(menuSterownik_->menuAction(), kMenuTag);
    connect(menuSterownik_, &QMenu::aboutToShow, this, [this] { menuSterownikClick(); });
    QMenu& m = *menuSterownik_;
    item(m, "menuInformacjeSterownik", kInformationTag, &TServiceCommands::ShowControllerInfo);
    item(m, "menuAktualizacjaFirmware", kFirmwareUpdateTag, &TServiceCommands::ShowFirmwarePage);
    item(m, "menuHistoriaZmianSterownikaNoweOkno", kHistoryTag, &TServiceCommands::ShowChangeHistoryWindow);
    m.addSeparator();
    item(m, "menuTestBeepera", kBeeperTag, &TServiceCommands::BeeperTest);
    item(m, "menuTestCentralki", kSwitchTestTag, &TServiceCommands::SwitchTest);
    item(m, "menuTestSzczelnosci", kTightnessTag, &TServiceCommands::TightnessTest);
    m.addSeparator();
    item(m, "menuSzybkiGaz", kGasTag, &TServiceCommands::ForceGas);
    item(m, "menuSzybkaBenzyna", kPetrolTag, &TServiceCommands::ForcePetrol);
    m.addSeparator();
    item(m, "menuSzybkieWgrywanieUstawien1", kQuickLoadTag, &TServiceCommands::QuickLoadSettings);
    // The refuel item has no handler of its own, so with no hook set its trigger does nothing.
    QAction* refuel = item(m, "menuRejestrOstatniegoTankowania", kRefuelTag, nullptr);
    connect(refuel, &QAction::triggered, this, [this] {
        if (Hooks.ShowRefuelRegister) Hooks.ShowRefuelRegister();
    });

    menuMasterSlave_ = m.addMenu(QString::fromStdString(language_.GetText("5", std::to_string(kMasterSlaveTag))));
    menuMasterSlave_->setObjectName(QStringLiteral("menuMasterSlave"));
    ui::SetTag(menuMasterSlave_->menuAction(), kMasterSlaveTag);
    connect(menuMasterSlave_, &QMenu::aboutToShow, this, [this] { menuMasterSlaveClick(); });
    menuMaster_ = item(*menuMasterSlave_, "menuMaster", kMasterTag, nullptr);
    menuSlave_ = item(*menuMasterSlave_, "menuSlave", kSlaveTag, nullptr);
    // The two choices are checkable so menuMasterSlaveClick can mark the model's device.
    for (QAction* choice : {menuMaster_, menuSlave_}) choice->setCheckable(true);
    connect(menuMaster_, &QAction::triggered, this, [this] { SelectTargetDevice(kMasterDevice); });
    connect(menuSlave_, &QAction::triggered, this, [this] { SelectTargetDevice(kSlaveDevice); });
    // Shown once a second controller answers.
    menuMasterSlave_->menuAction()->setVisible(false);
}

// Each button's text key is its tag times 100 in section 6; for example, tag 470 reads key
// "47000".
void TServiceCommands::BuildButtons(QWidget& informationSheet, QWidget& settingsSheet) {
    const auto button = [this](QWidget& sheet, const char* name, std::int32_t tag, void (TServiceCommands::*handler)()) {
        auto* b = new QPushButton(QString::fromStdString(language_.GetText("6", std::to_string(tag * 100))), &sheet);
        b->setObjectName(QString::fromLatin1(name));
        ui::SetTag(b, tag);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    // Uses the sheet's box layout, or creates a vertical one when the sheet has none. A sheet with
    // a layout of another kind yields null, and then the row or factory button is not placed in
    // any layout.
    const auto layoutOf = [](QWidget& sheet) {
        if (auto* box = qobject_cast<QBoxLayout*>(sheet.layout())) return box;
        return sheet.layout() ? nullptr : static_cast<QBoxLayout*>(new QVBoxLayout(&sheet));
    };
    auto* row = new QHBoxLayout;
    beeperButton_ = button(informationSheet, "btnDiagTestBuzzera", kBeeperButtonTag, &TServiceCommands::BeeperTest);
    row->addWidget(beeperButton_);
    row->addWidget(
        button(informationSheet, "btnDiagTestSzczelnosci", kTightnessButtonTag, &TServiceCommands::TightnessTest));
    auto* more = new QToolButton(&informationSheet);
    more->setObjectName(QStringLiteral("spdbtnLicznikAwaryjnyWiecej"));
    more->setText(QStringLiteral("..."));
    connect(more, &QToolButton::clicked, this, [this] { ShowEmergencyStarts(); });
    row->addWidget(more);
    row->addStretch();
    if (QBoxLayout* column = layoutOf(informationSheet)) column->addLayout(row);
    QPushButton* factory =
        button(settingsSheet, "btnNastawyFabryczne", kFactoryButtonTag, &TServiceCommands::FactorySettings);
    if (QBoxLayout* column = layoutOf(settingsSheet)) column->addWidget(factory, 0, Qt::AlignLeft);
}

// Without a CheckConnected hook every guarded command stops here.
bool TServiceCommands::guarded(QWidget* owner) { return Hooks.CheckConnected && Hooks.CheckConnected(owner); }

// Only a Yes answer continues; closing the box counts as No.
bool TServiceCommands::yes(const std::string& text, bool warning) {
    return ui::ShowMessageBox(&window_, text, warning ? ui::MessageIcon::Warning : ui::MessageIcon::Question,
                              ui::MessageButtons::YesNo) == ui::idYes;
}

// The model is read afresh on each opening, so a firmware or file change shows the next time the
// menu opens.
void TServiceCommands::menuSterownikClick() {
    TServiceMenuInputs in;
    in.fileView = Hooks.FileView && Hooks.FileView();
    in.firmwareBuild = model_.FirmwareBuild();
    in.afrModel = model_.IsModel41Or42();
    in.classicSwitchPanel = model_.HasClassicSwitchPanel();
    in.notModel41 = model_.IsNotModel41Wrap();
    const TServiceMenuEnabling on = ServiceMenuEnabling(in);
    const auto enable = [this](const char* name, bool state) {
        // Items of other topics join the menu when they are built.
        if (QAction* a = find(name)) a->setEnabled(state);
    };
    enable("menuSzybkiGaz", on.forceSwitch);
    enable("menuSzybkaBenzyna", on.forceSwitch);
    enable("menuTestCentralki", on.switchTest);
    enable("menuRejestrOstatniegoTankowania", on.refuelRegister);
    for (const char* afr : {"nameMenuAFR1", "menuAFRWylacz", "menuUstawieniaAVR"}) enable(afr, on.afrItems);
    // Below build 54 these optionals are empty, so both tests keep whatever enabled state they
    // had.
    if (on.tightnessTest) enable("menuTestSzczelnosci", *on.tightnessTest);
    if (on.beeperTest) enable("menuTestBeepera", *on.beeperTest);
}

void TServiceCommands::BeeperTest() {
    // Started from the switch-over sound window, the no-connection message stands over that window.
    QWidget* sound = Hooks.VisibleSoundWindow ? Hooks.VisibleSoundWindow() : nullptr;
    if (!guarded(sound)) return;
    model_.BeeperTest();
}

void TServiceCommands::SwitchTest() {
    if (!guarded()) return;
    model_.SwitchTest();  // the model itself raises its refusals
}

// The firmware check comes before the question, so old firmware gets only the notice and is never
// asked.
void TServiceCommands::forceSwitch(bool gas) {
    if (!guarded()) return;
    if (SwitchOverNeedsNewerFirmware(model_.FirmwareBuild())) {
        if (Hooks.Notify) Hooks.Notify(ceNeedsNewerFirmware);
        return;
    }
    if (!yes(language_.GetText("11", "084"), false)) return;
    if (gas) model_.ForceGas();
    else model_.ForcePetrol();
}

void TServiceCommands::ForceGas() { forceSwitch(true); }

void TServiceCommands::ForcePetrol() { forceSwitch(false); }

void TServiceCommands::TightnessTest() {
    if (!guarded()) return;
    model_.TightnessTestPrompt(language_.GetText("11", "013"));
}

// Questions are asked in list order and the first No ends the command. A switch type that differs
// from its default first brings warning 103, then question 010.
void TServiceCommands::FactorySettings() {
    if (!guarded()) return;
    TNastawa& switchType = model_.GetSetting(kSwitchType);
    for (const TServiceQuestion& q : FactorySettingsQuestions(switchType.value, switchType.defaultValue))
        if (!yes(language_.GetText("11", q.key), q.warning)) return;
    model_.FactorySettings();
}

void TServiceCommands::QuickLoadSettings() {
    if (!guarded()) return;
    model_.QuickLoadSettings();
}

// While Busy reports true, navigation does nothing; a missing hook also does nothing.
void TServiceCommands::ShowControllerInfo() {
    if (Hooks.Busy && Hooks.Busy()) return;
    if (Hooks.ShowControllerInfo) Hooks.ShowControllerInfo();
}

void TServiceCommands::ShowFirmwarePage() {
    if (Hooks.Busy && Hooks.Busy()) return;
    if (Hooks.ShowFirmwarePage) Hooks.ShowFirmwarePage();
}

void TServiceCommands::ShowChangeHistoryWindow() {
    if (Hooks.Busy && Hooks.Busy()) return;
    if (Hooks.ShowChangeHistoryWindow) Hooks.ShowChangeHistoryWindow();
}

void TServiceCommands::ShowEmergencyStarts() {
    if (Hooks.ShowEmergencyStarts) Hooks.ShowEmergencyStarts();
}

// If the model's device is neither master nor slave, both marks are cleared.
void TServiceCommands::menuMasterSlaveClick() {
    // The installer's choice: the model talks to it once the connect procedure it restarted has found it.
    menuMaster_->setChecked(model_.SelectedDevice() == kMasterDevice);
    menuSlave_->setChecked(model_.SelectedDevice() == kSlaveDevice);
}

// The marks are re-read from the model, not from the click, so they show the device the model
// actually holds.
void TServiceCommands::SelectTargetDevice(int device) {
    model_.SelectTargetDevice(device);
    menuMasterSlaveClick();
}

void TServiceCommands::ShowMasterSlaveMenu(bool present) { menuMasterSlave_->menuAction()->setVisible(present); }

void TServiceCommands::StartDefaultsTimer() { tmrNastawyDomyslne_->start(); }

void TServiceCommands::StartIgnitionWireWarningTimer() { tmrKomunikatVARERAV_->start(); }

// The hook runs before the modal message, so the panel and grid are already updated under it.
void TServiceCommands::defaultsRestored() {
    tmrNastawyDomyslne_->stop();
    if (Hooks.AfterDefaultsRestored) Hooks.AfterDefaultsRestored();
    ui::ShowMessageBox(&window_, language_.GetText("11", "009"), ui::MessageIcon::Information);
}

void TServiceCommands::ignitionWireWarning() {
    tmrKomunikatVARERAV_->stop();
    // Falls back to the main window when no transfer window is given.
    QWidget* owner = Hooks.IgnitionWarningOwner ? Hooks.IgnitionWarningOwner() : nullptr;
    ui::ShowMessageBox(owner ? owner : &window_, language_.GetText("11", "095"), ui::MessageIcon::Warning);
}

// Acts only on the information page and once BuildButtons has created the buzzer button.
void TServiceCommands::Activate(TPageId shown) {
    if (shown == TPageId::ControllerInfo && beeperButton_) beeperButton_->setEnabled(model_.HasClassicSwitchPanel());
}

// An OBD module alone has none of the controller's service commands.
void TServiceCommands::ShowControllerFeatures(bool on) { menuSterownik_->menuAction()->setVisible(on); }

// Every lock disables the controller menu; the master/slave sub-menu is also disabled only for the
// firmware-update lock.
void TServiceCommands::Lock(TBusyLock lock, bool on) {
    menuSterownik_->setEnabled(!on);
    if (lock == TBusyLock::FirmwareUpdate) menuMasterSlave_->setEnabled(!on);
}
