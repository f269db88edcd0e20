// The language menu of the main window and the re-translation of everything
// the window puts together at run time, after each translation of the window
// by Tag (once when it shows, then after every language chosen).
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>

#include "model/ArchiveFiles.h"
#include "model/Sterownik.h"
#include "shell/FrmGui.h"
#include "shell/FrmPGKomunikaty.h"
#include "shell/LanguageMenu.h"
#include "shell/MenuPictures.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "shell/WindowCodes.h"
#include "ui/ComponentTag.h"
#include "ui/Hint.h"
#include "ui/QtString.h"
#include "ui/VclColor.h"
#include "ui/WindowUpdateFreeze.h"

namespace {

// The menu's caption is [5]2.
constexpr std::int32_t kLanguageMenuTag = 2;
using ui::Q;

}  // namespace

void TFrmGui::buildLanguageMenu() {
    menuJezyk = menuBar()->addMenu(QStringLiteral("Language"));
    menuJezyk->setObjectName(QStringLiteral("menuJezyk"));
    ui::SetTag(menuJezyk->menuAction(), kLanguageMenuTag);
    for (const TLanguageMenuItem& language : LanguageMenuItems()) {
        QAction* item = BuildLanguageMenu(menuJezyk, language.Id, language.Caption);
        if (!item) continue;
        item->setIcon(LanguageFlag(language.Id));
        connect(item, &QAction::triggered, this, [this, item] { SelectLanguage(item); });
    }
    connect(menuJezyk, &QMenu::aboutToShow, this, [this] { menuJezykClick(); });
}

void TFrmGui::menuJezykClick() { TickLanguageMenu(menuJezyk, UstawieniaSystemowe.Jezyk); }

void TFrmGui::StoreLanguage() { Opcje().WriteInteger(kLanguageOption, UstawieniaSystemowe.Jezyk); }

void TFrmGui::SelectLanguage(QAction* item) {
    UstawieniaSystemowe.Jezyk = static_cast<std::int32_t>(ui::Tag(item));
    StoreLanguage();
    ModulJezyka->LoadLanguage(UstawieniaSystemowe.Jezyk);
    TranslateSelf();  // the translation ends in ApplyLanguage
}

void TFrmGui::translateMessageHistoryGrid() {
    if (!FrmPGKomunikaty) return;
    TModulJezyka& t = *ModulJezyka;
    FrmPGKomunikaty->History().SetHeaders(
        {Q(t.GetText("10", "009")), Q(t.GetText("10", "013")), Q(t.GetText("10", "023")), Q(t.GetText("10", "024"))});
}

void TFrmGui::ApplyLanguage(QWidget* form) {
    if (form != this) return applyDialogLanguage(form);
    TModulJezyka& t = *ModulJezyka;
    TSterownik& model = *Sterownik;
    AdminLog("Zmiana języka", ui::clBlack);
    {
        ui::WindowUpdateFreeze freeze(this);

        // Unit names, then the texts the model builds from them.
        for (int unit = 1; unit < TSterownik::kUnitSlots; ++unit)
            if (model.GetUnit(unit).id != 0) model.SetUnitName(unit, t.UnitText(unit));
        ShowControllerProgramState();
        ShowObdModuleProgramState();
        model.ApplyUnitNames();

        // The trouble codes' descriptions before the pages: the OBD page shows them again.
        model.LoadTroubleCodeTexts(UstawieniaSystemowe.Jezyk);
        forEachPage([](TPage& page) { page.Translate(); });
        translateKeptWindows();
        RefreshSettingControls(TrybPodgladuPliku ? TRefresh::SettingsFile : TRefresh::Live);

        // Status panels: the connection panel keeps the state (or the link stage) it shows, now in the new language;
        // before it showed any, the model's link status.
        if (OstatniStanPolaczenia == 0)
            setConnectionPanelText(t.ConnectionStateText(model.GetLinkStatus()));
        else
            showConnectionPanelText();
        pnlTrybPracy->setText(Q(t.WorkModeText(model.GetWorkMode())));
        pnlStanStacyjki->setText(Q(t.IgnitionText(model.GetIgnitionState())));
        ui::SetHint(pnlTrybPracy, Q(t.GetText("10", "003")));
        ui::SetHint(pnlStanPolaczenia, Q(t.GetText("10", "004")));
        // The start view's buttons and the single-page view name the pages by their (new) tab captions.
        UpdateTabButtons();

        // The message history window, when it is open.
        if (FrmPGKomunikaty && FrmPGKomunikaty->isVisible()) t.TranslateForm(FrmPGKomunikaty);
        translateMessageHistoryGrid();

        TranslateIndicatorMenu(menuWskazniki, t);
        model.SetDialogTexts(TUstawienieDialogow{t.GetText("10", "016"), t.GetText("10", "017"), t.GetText("10", "018"),
                                                 t.GetText("10", "019"), t.GetText("11", "001")});

        FillChangeHistoryGrid();
        FillErrorGrids();
        ShowControllerProgramState();
        ShowObdModuleProgramState();
        RefreshObdPidSelection();

        ApplyAfrSettings();
        FillWorkStateGrid();
        model.SetTransferFormItems({t.GetText("10", "063"), t.GetText("10", "064")});
        RefreshParameterCaptions();
    }
    // The dialogs' captions take the room of the new language's widest.
    ApplySettingControlFonts();
    // The widest texts, measured again by the settings refresh, size the next layout pass.
    RequestLayout();
}
