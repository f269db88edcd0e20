/*
 * Builds one settings control per table entry and keeps each one in step with the controller
 * model. CreateAll walks the table and asks the caller for each container, and Create sets the
 * tag, caption, spinner range and callbacks. Refresh then re-reads the format, units, range and
 * list items from the model, and takes each control's shown and enabled state from the setting of
 * its text id. Every edit comes back through SpinScroll, which checks that the setting can be
 * written, applies the linked-limit rule and the algorithm question, writes to the model, and then
 * fires the warnings and hooks in a fixed order. The highlight methods find their controls by
 * setting id and container object name, so they do nothing until CreateAll has made those
 * controls.
 */
#include "pages/SettingsControls.h"

#include <QLayout>
#include <QPalette>
#include <QWidget>

#include "dialogs/SharedTextTags.h"
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"
#include "pages/SettingEditRule.h"
#include "pages/SettingValueOrder.h"
#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"
#include "ui/ValueTextColor.h"
#include "ui/VclColor.h"

namespace {

using Control = TSettingsControls::Control;
using namespace Vcl::Ixenctrls;
using model::setting::kControlAlgorithm;
using model::setting::kEngineType;
using model::setting::kGasLevelSensor;
using model::setting::kInjectorType;
using model::setting::kMafSource;
using model::setting::kObdProtocol;
using model::setting::kSwitchType;

// Settings with rules of their own on the edit road or in the refresh.
constexpr int kSwitchOptions = 113;
constexpr int kFastStart = 177;
constexpr int kFastStartTemperature = 178;
constexpr int kGasPressureSetting = 183;
constexpr int kUserEcu = 199;
constexpr int kFirstInjectorCorrection = 96;
constexpr int kLastInjectorCorrection = 111;

// Messages of section 11 and texts of section 10.
constexpr unsigned kMsgAlgorithmChange = 14;
constexpr unsigned kMsgEngineTypeChanged = 49;
constexpr unsigned kMsgSolenoidSupply = 68;
constexpr unsigned kTextOff = 84;

// Unit conversion of the US unit system: factor and added constant.
constexpr double kFahrenheitFactor = 1.8;
constexpr double kFahrenheitConstant = 32;
constexpr double kPsiPerBar = 14.50376807894691;
// The settings' spinners step a quarter per pixel dragged (half by default).
constexpr long double kSettingDragFactor = 0.25L;
// The light green of the petrol-return spinners (red B9, green FF, blue DC).
constexpr std::uint32_t kReturnSettingsColor = 0xDCFFB9;
// Switch panels of builds below 54 know the classic types 0 and 1 only.
constexpr int kFirstDigitalSwitchBuild = 54;
// The highest OBD protocol of the built-in OBD and of the OBD module.
constexpr int kBuiltInObdProtocols = 8;
constexpr int kObdModuleProtocols = 10;
// Fast start is flagged while it is on and its temperature is 167 or less.
constexpr int kFastStartTemperatureLimit = 167;
// A setting with this flag has its control disabled by RefreshControl; kVariantFlag means that
// bits 4-6 of the flags choose the list's text variant.
constexpr std::uint8_t kReadOnlyFlag = 0x04;
constexpr std::uint8_t kVariantFlag = 0x80;

// Bit mode needs a bit number in 0..31; -1 (the whole value) falls back to value mode.
bool BitMode(const Control* c) { return IsBitControl(c->BitNumber); }
// The text id comes back from the Tag that Create set; for example, text id 12 gives tag
// -500901200, and decoding that tag gives 12 again.
int TextIdOf(const Control* c) { return TextIdOfSettingControlTag(static_cast<std::int32_t>(ui::Tag(c))); }

std::string InjectorCaption(int settingId) {
    // Corrections 96..111 are numbered 1..8 twice: 96 gives 1, 103 gives 8, and 104 gives 1 again,
    // after the leading spaces.
    return "     " + std::to_string((settingId - kFirstInjectorCorrection) % 8 + 1);
}

// The value's colour in every colour group, the spinner's and the list's alike.
void SetValueTextColor(Control* c, const QColor& colour) {
    // Both editors get the colour, so the value shows in it whichever editor the control is
    // showing.
    ui::SetValueTextColor(c->Spinner(), colour);
    ui::SetValueTextColor(c->ComboBox(), colour);
}

}  // namespace

TSettingsControls::TSettingsControls(TSterownik& model, TModulJezyka& language) : model_(model), language_(language) {}

Control* TSettingsControls::Create(const TSettingControlEntry& entry, QWidget* container) {
    auto* c = new Control(container);
    c->SettingId = entry.settingId;
    // A bit control with a text base takes textBase + bit as its text id, which gives each bit its
    // own caption and its own visible and active flags.
    const int textId = SettingTextId(entry.settingId, entry.bit, entry.textBase);
    ui::SetTag(c, SettingControlTag(textId));
    c->SetCaption(QString::fromStdString(language_.FindText("9", TModulJezyka::SettingCaptionKey(unsigned(textId)))));

    const TNastawa& e = model_.GetSetting(entry.settingId);
    const bool bitMode = IsBitControl(entry.bit);
    TSpinner* spinner = c->Spinner();
    // A bit control ranges over 0..1 whatever the setting's own range is, and its default position
    // is that bit of the setting's default value.
    spinner->SetMin(bitMode ? 0 : e.minimum);
    spinner->SetMax(bitMode ? 1 : e.maximum);
    const int defaultPosition = ControlValue(e.defaultValue, entry.bit);
    spinner->SetDefaultPosition(defaultPosition);
    spinner->SetValueMultiplier(e.scale);
    // The offset is passed multiplied by the scale, as RefreshControl also does when it adds the
    // unit factor.
    spinner->SetValueOffset(e.offset * e.scale);
    spinner->SetSensitivity(kSettingDragFactor);
    spinner->SetPosition(defaultPosition);
    // A bit control shown as a list starts with two fixed items, "on" for value 0 and "off" for 1;
    // FillList replaces them on refresh.
    if (bitMode && entry.isList) {
        c->ComboBox()->AddItem(QStringLiteral("on"), 0);
        c->ComboBox()->AddItem(QStringLiteral("off"), 1);
    }
    c->ShowButton(entry.hasDetailButton);
    c->ShowSpinner(!entry.isList);
    // The control is shown, and enabled unless its entry is read-only; RefreshControl later
    // recomputes both from the model.
    c->Activate(true, !entry.readOnly);
    c->Group = entry.group;
    c->BitNumber = entry.bit;
    c->setCursor(Qt::WhatsThisCursor);
    // The callbacks capture this, so this object must outlive every control it has made.
    c->OnScroll = [this](Control* sender, TScrollCode code, int& position) { SpinScroll(sender, code, position); };
    c->OnButtonClick = [this](Control* sender) { OpenSettingDialog(sender); };
    c->OnDblClick = [this](Control* sender) {
        if (Hooks.ShowHelp) Hooks.ShowHelp(sender);
    };
    // A container without a layout still parents the control but does not place it.
    if (container->layout()) container->layout()->addWidget(c);
    // Controls are kept in creation order, which is the order that Refresh and Find walk.
    controls_.push_back(c);
    return c;
}

void TSettingsControls::CreateAll(const ContainerOf& containerOf) {
    for (const TSettingControlEntry& entry : SettingControlTable()) {
        QWidget* container = containerOf(entry);
        // An entry whose container the caller cannot supply, such as one belonging to a dialog
        // that was never made, gets no control at all.
        if (!container) continue;
        Control* c = Create(entry, container);
        switch (entry.settingId) {
        case 41: case 42: case 45: case 46:
            // Auto-fill is needed for the Window colour of the palette to be painted behind these
            // four settings.
            c->setAutoFillBackground(true);
            {
                QPalette pal = c->palette();
                pal.setColor(QPalette::Window, ui::ToQColor(kReturnSettingsColor));
                c->setPalette(pal);
            }
            break;
        case kGasPressureSetting:
            // The gas-pressure control re-checks its format on every change, so reaching the
            // maximum marks it as off.
            c->OnChange = [this](Control* sender) { GasPressureConfigFormat(sender, sender->Spinner()->Position()); };
            break;
        default:
            // Per-injector corrections replace the text caption with an injector number, and
            // OwnCaption records that the caption was set here.
            if (entry.settingId >= kFirstInjectorCorrection && entry.settingId <= kLastInjectorCorrection) {
                c->SetCaption(QString::fromStdString(InjectorCaption(entry.settingId)));
                c->OwnCaption = true;
            }
        }
    }
}

void TSettingsControls::FillList(Control* c, int textId, int minimum, int maximum, bool bitMode, int variant) {
    std::vector<TValueListItem> items;
    TModulJezyka::ItemOrder order;
    TModulJezyka::ItemValue valueOf;
    // The custom order and value mapping apply only to variant 0; a variant list takes the texts
    // as they are.
    if (variant == 0) {
        if (c->SettingId == kInjectorType) order = InjectorTypeOrder;
        const int modelType = model_.ModelType();
        // The model type is captured when the list is filled, so a later change takes effect only
        // at the next refill.
        if (c->SettingId == kMafSource) valueOf = [modelType](int index) { return MafSourceValue(index, modelType); };
    }
    language_.FillValueList(textId, minimum, maximum, items, variant, c->Group == 0, order, valueOf, bitMode);

    // Values above the limit are dropped: the OBD protocol stops at 8 for the built-in OBD and at
    // 10 for the module, other sources keep the setting's maximum, and the switch type stops at 1
    // on builds below 54.
    int limit = maximum;
    if (c->SettingId == kObdProtocol) {
        const int source = model_.GetObdHandling().source;
        if (source == osController) limit = kBuiltInObdProtocols;
        else if (source == osModule) limit = kObdModuleProtocols;
    }
    if (c->SettingId == kSwitchType && model_.FirmwareBuild() < kFirstDigitalSwitchBuild) limit = 1;

    TMyComboBox* list = c->ComboBox();
    // Signals are blocked so that clearing and refilling the list emits nothing.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const TValueListItem& item : items) {
        if (item.Value > limit) continue;
        // Control-algorithm value 1 is always labelled PRO instead of its translated text.
        const bool pro = c->SettingId == kControlAlgorithm && item.Value == 1;
        list->AddItem(pro ? QStringLiteral("PRO") : QString::fromStdString(item.Text), item.Value);
    }
}

int TSettingsControls::StoredValue(const Control* c) const {
    // Reads the model's value, not the control's position; for example, stored 6 gives 1 for bit 1
    // and 0 for bit 0.
    return ControlValue(model_.GetSetting(c->SettingId).value, c->BitNumber);
}

void TSettingsControls::RefreshControl(Control* c, bool readOnly) {
    const TNastawa& e = model_.GetSetting(c->SettingId);
    const int textId = TextIdOf(c);
    // Visibility and enabling come from the setting whose id is the text id, so a bit control
    // follows its own text's entry rather than the edited setting.
    const TNastawa& t = model_.GetSetting(textId);
    const bool bitMode = BitMode(c);

    // An empty format falls back to "0", and a unit text is appended in single quotes; for
    // example, "0.0" with bar gives "0.0 'bar'".
    std::string format = e.format.empty() ? "0" : e.format;
    if (!e.unitText.empty()) format += " '" + e.unitText + "'";
    // BaseFormat keeps the plain format so that GasPressureConfigFormat can add and remove its off
    // suffix.
    c->BaseFormat = format;
    TSpinner* spinner = c->Spinner();
    spinner->SetFormat(format);
    SetValueTextColor(c, ui::ToQColor(ui::clWindowText));

    double factor = 1, constant = 0;
    // Fahrenheit gives a multiplier of scale*1.8 and an offset of offset*scale*1.8+32; for
    // example, scale 1 and offset -40 give 1.8 and -40.
    if (e.unit == kUnitFahrenheit) factor = kFahrenheitFactor, constant = kFahrenheitConstant;
    else if (e.unit == kUnitPsi) factor = kPsiPerBar;
    spinner->SetValueMultiplier(e.scale * factor);
    spinner->SetValueOffset(e.offset * e.scale * factor + constant);
    const int minimum = bitMode ? 0 : e.minimum;
    const int maximum = bitMode ? 1 : e.maximum;
    spinner->SetMin(minimum);
    spinner->SetMax(maximum);
    spinner->SetDefaultPosition(ControlValue(e.defaultValue, c->BitNumber));
    const int value = StoredValue(c);

    // A visible spinner means spinner mode; otherwise the control shows its list, which is rebuilt
    // on every refresh from the current texts, variant and limits.
    if (!spinner->isHidden()) {
        c->SetValue(value);
        if (c->SettingId >= kFirstInjectorCorrection && c->SettingId <= kLastInjectorCorrection)
            c->SetCaption(QString::fromStdString(InjectorCaption(c->SettingId)));
    } else {
        // The variant is bits 4-6 of the flags when the variant flag is set, so flags 0xA0 give
        // variant 2; without the flag it is 0.
        const int variant = (e.flags & kVariantFlag) ? (e.flags >> 4) & 7 : 0;
        FillList(c, textId, minimum, maximum, bitMode, variant);
        c->SetMappedValue(value);
    }
    c->SetFontAndMargin(c->FontSize, c->Indent);
    // The control is enabled only when its text's setting is active, the caller's readOnly is
    // false, the setting's read-only flag is clear, and the model can write the setting now.
    c->Activate(t.visible != 0,
                t.active != 0 && !readOnly && (e.flags & kReadOnlyFlag) == 0 && model_.CanWriteSetting(c->SettingId));
    c->NotifyChange();
}

void TSettingsControls::Refresh(bool readOnly) {
    for (Control* c : controls_) RefreshControl(c, readOnly);
    // The highlights and AfterRefresh run once per pass, after every control has been re-read.
    HighlightFastStartSetting();
    HighlightObdProtocolSetting();
    if (Hooks.AfterRefresh) Hooks.AfterRefresh();
}

void TSettingsControls::Warn(unsigned messageNumber) {
    // A null owner places the warning over the window, as the hook expects.
    if (Hooks.Warn) Hooks.Warn(nullptr, language_.MessageText(messageNumber));
}

void TSettingsControls::refuse(Control* c, int& position) {
    // The caller's in/out position is set back to the stored value, so the refused edit is
    // discarded.
    position = StoredValue(c);
    // readOnly is false here, so the enabled state follows only the model and the setting's flags.
    RefreshControl(c, false);
    if (!Hooks.Warn) return;
    // A setting that cannot be written is warned about before an awaited one; a write the model
    // refused for any other reason gives no warning.
    if (!model_.CanWriteSetting(c->SettingId))
        Hooks.Warn(c->window(), language_.MessageText(dialogs::kUnwrittenChangeText));
    else if (model_.SettingAwaited(c->SettingId))
        Hooks.Warn(c->window(), language_.MessageText(dialogs::kObdSettingsAwaitedText));
}

void TSettingsControls::SpinScroll(Control* c, TScrollCode code, int& position) {
    const int id = c->SettingId;
    // The gas-level sensor is handled on every scroll code: it either refuses the edit or hands
    // the position to the model's SetupSpinner, skipping the edit rules below.
    if (id == kGasLevelSensor) {
        if (!model_.CanWriteSetting(id)) return refuse(c, position);
        model_.SetupSpinner(position);
        return;
    }
    // Only the end of a scroll writes, and only when the position differs from the value shown.
    if (code != scEndScroll || position == c->Value()) return;
    if (!model_.CanWriteSetting(id) || model_.SettingAwaited(id)) return refuse(c, position);

    // The value before the write, passed to AfterWrite.
    const int previous = model_.GetSetting(id).value;
    const TSettingEdit edit =
        SettingEditValue(id, c->BitNumber, position, previous, model_.GetSetting(kSwitchOverRpmSetting).value,
                         model_.GetSetting(kMinimumGasRpmSetting).value);
    // A clamped edit also moves the control to the limit; for example, minimum gas speed 1000 with
    // a switch-over speed of 900 writes 900 and warns with message 45.
    if (edit.warning != 0) position = edit.value;

    // An algorithm change needs an answer to the question; with no Ask hook the answer is Cancel,
    // Yes saves the settings file before writing, and No writes without saving.
    if (id == kControlAlgorithm) {
        const auto answer = Hooks.Ask ? Hooks.Ask(language_.MessageText(kMsgAlgorithmChange))
                                      : TSettingQuestionAnswer::Cancel;
        if (answer == TSettingQuestionAnswer::Cancel) {
            // Cancel restores the position with no refresh and no warning.
            position = StoredValue(c);
            return;
        }
        if (answer == TSettingQuestionAnswer::Yes && Hooks.SaveSettingsFile) Hooks.SaveSettingsFile();
    }

    // A write the model rejects goes through refuse, the same as a setting that cannot be written.
    if (!model_.SetSettingValue(id, edit.value)) return refuse(c, position);

    // No warning is given while the engine-type dialog is showing, because that dialog carries its
    // own text.
    if (id == kEngineType) {
        // The maps' points were taken for the old engine type.
        if (!(Hooks.EngineTypeDialogShown && Hooks.EngineTypeDialogShown())) Warn(kMsgEngineTypeChanged);
    }
    // Switching bit 1 of the switch options on warns with message 68 after the write.
    if (id == kSwitchOptions && c->BitNumber == 1 && position != 0) Warn(kMsgSolenoidSupply);
    if (Hooks.AfterWrite) Hooks.AfterWrite(id, position, previous);
    // The linked-limit warning comes last, after AfterWrite has run its follow-ups.
    if (edit.warning != 0) Warn(edit.warning);
}

void TSettingsControls::GasPressureConfigFormat(Control* c, int position) {
    TSpinner* spinner = c->Spinner();
    // Off is the spinner's maximum; for example, with a maximum of 30, position 30 shows the base
    // format with a quoted "(Off)" suffix in red.
    const bool off = position == spinner->Max();
    const std::string format = off ? c->BaseFormat + "' (" + language_.GeneralText(kTextOff) + ")'" : c->BaseFormat;
    // An unchanged format returns early, so the colour is set again only when the state flips.
    if (spinner->Format() == format) return;
    spinner->SetFormat(format);
    SetValueTextColor(c, off ? QColor(Qt::red) : ui::ToQColor(ui::clWindowText));
}

Control* TSettingsControls::Find(int settingId, const QString& container) const {
    for (Control* c : controls_)
        if (c->SettingId == settingId && c->parentWidget() && c->parentWidget()->objectName() == container) return c;
    return nullptr;
}

void TSettingsControls::HighlightInjectorTypeSetting(bool correctionsActive) {
    if (Control* c = Find(kInjectorType, QStringLiteral("grdpnlKonfiguracjaInstalacji"))) c->Highlight(correctionsActive);
}

void TSettingsControls::HighlightFastStartSetting() {
    if (Control* c = Find(kFastStart, QStringLiteral("grdpnlPrzelaczenieGaz")))
        c->Highlight(model_.GetSetting(kFastStart).value > 0 &&
                     model_.GetSetting(kFastStartTemperature).value <= kFastStartTemperatureLimit);
}

void TSettingsControls::HighlightObdProtocolSetting() {
    if (Control* c = Find(kObdProtocol, QStringLiteral("pnlObdProtokol")))
        c->Highlight(model_.GetSetting(kUserEcu).value != 0);
}
