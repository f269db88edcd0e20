// The main window's AFR and units: the AFR items of the controller menu, the
// units menu under the Program menu, the AFR settings window wired to the
// AFR line kept in the options, and the absolute-pressure switch.
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "controls/Scope.h"
#include "dialogs/FrmUstawieniaAFR.h"
#include "model/Sterownik.h"
#include "pages/WindowPages.h"
#include "shell/ComponentTagKey.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "ui/ComponentTag.h"

namespace {

// Menu texts, section [5] by Tag: "Units", "Metric", "US", "AFR", "AFR off", "Absolute gas pressure".
constexpr std::int32_t kUnitsMenuTag = 90, kMetricTag = 91, kUsTag = 92, kAfrMenuTag = 93, kAfrOffTag = 94,
                       kAbsolutePressureTag = 95;
// "Lambda 1" and "Lambda 2" ([10]081, [10]082, three-digit keys) and the window's caption "AFR settings" ([4]37).
constexpr std::int32_t kLambdaTag(int input) {
    // Only inputs 1 and 2 are passed here; the key is 80 plus the input, so input 2 gives key 82,
    // and the result is negated like the other text tags in this file.
    return -static_cast<std::int32_t>(3 * kTagWidthFactor + 10 * kTagSectionFactor + 80 + input);
}
// Unlike the lambda texts, this tag has no width term, so its key reads as a plain 37.
constexpr std::int32_t kAfrSettingsTag = -static_cast<std::int32_t>(4 * kTagSectionFactor + 37);
// The options key under which Pokaukryjwskazaniasondlambda1Click stores the lambda-readings
// switch.
constexpr const char* kLambdaReadingsOption = "27";

// The object name set here is what later findChild lookups use (menuJednostkiSTD,
// menuCisnienieBezgledneRoznicowe), so renaming an item silently stops those updates.
QAction* addItem(QMenu& menu, const char* name, std::int32_t tag, const QString& text) {
    QAction* item = menu.addAction(text);
    item->setObjectName(QString::fromLatin1(name));
    ui::SetTag(item, tag);
    return item;
}

}  // namespace

// Needs pages_->service, pages_->afrUnits and menuProgram to exist, since each is dereferenced.
// The AFR sub-menu and then the absolute-pressure item are appended to the controller menu, the
// units sub-menu to the Program menu, and the AFR window is made last.
void TFrmGui::createAfrMenus() {
    TModulJezyka& language = *ModulJezyka;
    // Captures the language module by reference, so it is used only while this call runs.
    const auto text = [&language](std::int32_t tag) { return QString::fromStdString(language.TextByTag(tag)); };
    QMenu& controller = *pages_->service->Menu();
    controller.addSeparator();
    QMenu* afr = controller.addMenu(text(kAfrMenuTag));
    afr->setObjectName(QStringLiteral("nameMenuAFR1"));
    // The controller menu's rules enable the sub-menu by its item's name.
    afr->menuAction()->setObjectName(QStringLiteral("nameMenuAFR1"));
    ui::SetTag(afr->menuAction(), kAfrMenuTag);
    QAction* lambda1 = addItem(*afr, "menuAFRL1", kLambdaTag(1), text(kLambdaTag(1)));
    QAction* lambda2 = addItem(*afr, "menuAFRL2", kLambdaTag(2), text(kLambdaTag(2)));
    QAction* off = addItem(*afr, "menuAFRWylacz", kAfrOffTag, text(kAfrOffTag));
    // Only the two lambda inputs can show a tick; "AFR off" stays a plain command.
    for (QAction* item : {lambda1, lambda2}) item->setCheckable(true);
    // The ticks show the chosen input when the sub-menu opens.
    connect(afr, &QMenu::aboutToShow, this, [this, lambda1, lambda2] {
        // With AFR switched off, neither input is ticked, whatever RodzajAfr holds.
        lambda1->setChecked(AfrWlaczone && RodzajAfr == 1);
        lambda2->setChecked(AfrWlaczone && RodzajAfr == 2);
    });
    connect(lambda1, &QAction::triggered, this, [this] { menuAFRL1Click(); });
    connect(lambda2, &QAction::triggered, this, [this] { menuAFRL2Click(); });
    connect(off, &QAction::triggered, this, [this] { menuAFRWylaczClick(); });
    afr->addSeparator();
    QAction* settings = addItem(*afr, "menuUstawieniaAVR", kAfrSettingsTag, text(kAfrSettingsTag));
    connect(settings, &QAction::triggered, this, [this] { menuUstawieniaAVRClick(); });
    // Hidden, as the program has it: the lambda-readings switch is reached only through its handler.
    QAction* lambdaReadings = afr->addAction(QString());
    lambdaReadings->setObjectName(QStringLiteral("Pokaukryjwskazaniasondlambda1"));
    lambdaReadings->setVisible(false);
    connect(lambdaReadings, &QAction::triggered, this, [this] { Pokaukryjwskazaniasondlambda1Click(); });
    QAction* absolute =
        addItem(controller, "menuCisnienieBezgledneRoznicowe", kAbsolutePressureTag, text(kAbsolutePressureTag));
    absolute->setCheckable(true);
    absolute->setShortcut(Qt::Key_F4);
    // As an application shortcut, F4 also works while another window of the program has focus,
    // such as the administration window.
    absolute->setShortcutContext(Qt::ApplicationShortcut);
    // Passing no value makes the handler toggle the controller's current state, unlike the
    // administration check box, which passes its own state.
    connect(absolute, &QAction::triggered, this, [this] { OnWlaczWylaczCisnienieABS(std::nullopt); });

    QMenu* units = menuProgram->addMenu(text(kUnitsMenuTag));
    units->setObjectName(QStringLiteral("menuJednostki1"));
    ui::SetTag(units->menuAction(), kUnitsMenuTag);
    QAction* metric = addItem(*units, "menuJednostkiSTD", kMetricTag, text(kMetricTag));
    QAction* us = addItem(*units, "menuJednostkiUSA", kUsTag, text(kUsTag));
    // Owned by the units menu. An action group is exclusive by default, so checking one unit
    // unchecks the other.
    auto* choice = new QActionGroup(units);
    for (QAction* item : {metric, us}) {
        item->setCheckable(true);
        choice->addAction(item);
    }
    connect(metric, &QAction::triggered, this, [this] { SetUnits(TAfrUnits::Standard); });
    connect(us, &QAction::triggered, this, [this] { SetUnits(TAfrUnits::Us); });
    // The ticks are read again from the stored units each time the menu opens.
    connect(units, &QMenu::aboutToShow, this, [this] { menuJednostki1Click(); });
    // The hook keeps raw pointers to the two items, so it stays valid only while the units menu
    // lives.
    pages_->afrUnits->Hooks.TickUnits = [metric, us](bool standard, bool usUnits) {
        metric->setChecked(standard);
        us->setChecked(usUnits);
    };
    // Sets the ticks once now so they are right before the menu is first opened.
    menuJednostki1Click();

    // AfrWindow() dereferences this pointer, so it can only be called after this method has run.
    pages_->afrWindow = std::make_unique<TFrmUstawieniaAFR>(this);
    TFrmUstawieniaAFR& window = *pages_->afrWindow;
    connect(window.btnZapisz, &QPushButton::clicked, this, [this] { SaveAfrSettings(); });
    connect(window.btnZamknij, &QPushButton::clicked, this, [this] { SaveAndCloseAfrSettings(); });
    connect(window.btnDomyslne, &QPushButton::clicked, this, [this] { RestoreAfrDefaults(); });
}

// When the stored units are neither Standard nor Us, the ticks are left as they were.
void TFrmGui::menuJednostki1Click() {
    const int units = pages_->afrUnits->StoredUnits();
    const bool standard = units == TAfrUnits::Standard, usUnits = units == TAfrUnits::Us;
    if (!standard && !usUnits) return;
    if (auto* metric = findChild<QAction*>(QStringLiteral("menuJednostkiSTD"))) metric->setChecked(standard);
    if (auto* us = findChild<QAction*>(QStringLiteral("menuJednostkiUSA"))) us->setChecked(usUnits);
}

TFrmUstawieniaAFR& TFrmGui::AfrWindow() { return *pages_->afrWindow; }

namespace {

// Texts are indexed by edit position, so Edits() must return no more than four edits.
void showAfrTexts(TFrmUstawieniaAFR& window, const std::array<std::string, 4>& texts, const TAfr& afr) {
    const auto edits = window.Edits();
    for (std::size_t i = 0; i < edits.size(); ++i) edits[i]->setText(QString::fromStdString(texts[i]));
    window.pnlPrzelicznikAVR->setText(QString::fromStdString(afr.Describe()));
}

}  // namespace

// The window is translated on every opening, then filled from the stored texts and centred. exec()
// blocks until the window closes, which Save-and-close does through accept().
void TFrmGui::menuUstawieniaAVRClick() {
    TFrmUstawieniaAFR& window = AfrWindow();
    ModulJezyka->TranslateForm(&window);
    showAfrTexts(window, pages_->afrUnits->AfrTexts(), Afr());
    window.adjustSize();
    // Subtracting the window's own centre gives its top left; for example, a frame centred at
    // (800,450) and a 400×300 window whose rect centre is (199,149) give (601,301).
    window.move(frameGeometry().center() - window.rect().center());
    window.exec();
}

void TFrmGui::SaveAfrSettings() {
    TFrmUstawieniaAFR& window = AfrWindow();
    std::array<std::string, 4> texts;
    const auto edits = window.Edits();
    for (std::size_t i = 0; i < edits.size(); ++i) texts[i] = edits[i]->text().toStdString();
    // The texts that SaveAfrSettings returns are shown again, together with a fresh description
    // from Afr(), so the edits show what was kept.
    showAfrTexts(window, pages_->afrUnits->SaveAfrSettings(texts), Afr());
}

void TFrmGui::SaveAndCloseAfrSettings() {
    // The settings are saved before accept() ends the modal loop.
    SaveAfrSettings();
    AfrWindow().accept();
}

void TFrmGui::RestoreAfrDefaults() { showAfrTexts(AfrWindow(), pages_->afrUnits->RestoreAfrDefaults(), Afr()); }

// With no value, as from the menu and F4, the switch toggles; with a value, as from the
// administration box, it is set to that value.
void TFrmGui::OnWlaczWylaczCisnienieABS(std::optional<bool> checkBoxState) {
    const bool on = checkBoxState ? *checkBoxState : !Sterownik->IsAbsolutePressure();
    Sterownik->SetAbsolutePressure(on);
    // The administration panel's check box follows unless it was the one clicked.
    if (TFrmAdministracja* admin = AdministrationWindow(); admin && !checkBoxState) admin->SetAbsolutePressure(on);
    if (auto* item = findChild<QAction*>(QStringLiteral("menuCisnienieBezgledneRoznicowe"))) item->setChecked(on);
    // The traces are combined first, and the captions, readings and scope redraw then follow the
    // new state.
    pages_->scope->CombinePressureTraces(on);
    RefreshParameterCaptions();
    RefreshReadings();
    pages_->scope->Scope().Redraw();
}

void TFrmGui::Pokaukryjwskazaniasondlambda1Click() {
    // The switch is toggled and saved straight away, so it persists without any save step.
    PokazOdczytySond = !PokazOdczytySond;
    Opcje().WriteBool(kLambdaReadingsOption, PokazOdczytySond);
}
