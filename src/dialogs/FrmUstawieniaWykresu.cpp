/*
 * Builds one trace's settings form: a read-only name, a flat colour button painted in the trace's
 * colour, two spin boxes held to the header's ranges, a visibility box, and Default and Close
 * buttons. Each field's change signal passes through report to OnChange with its TChange kind. The
 * colour button asks ChooseColour and reports only a colour actually chosen. The form itself keeps
 * only the last colour set, in colour_; every other value lives in its widget.
 */
#include "dialogs/FrmUstawieniaWykresu.h"
#include "dialogs/SharedTextTags.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/ComponentTag.h"
#include "ui/VclColor.h"

namespace {

using dialogs::kCloseTag;
using dialogs::kDefaultTag;

// The fields' labels; "Default" and "Close".
constexpr std::int32_t kNameTag = 7205, kColourTag = 7206, kPositionTag = 7207, kGainTag = 7208, kVisibleTag = 7209;

}  // namespace

TFrmUstawieniaWykresu::TFrmUstawieniaWykresu(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrmUstawieniaWykresu"));
    ui::SetTag(this, kFormTag);
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    column->addLayout(form);
    const auto label = [this](const char* name, std::int32_t tag) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        ui::SetTag(l, tag);
        return l;
    };
    edtNazwa = new QLineEdit(this);
    edtNazwa->setObjectName(QStringLiteral("edtNazwa"));
    edtNazwa->setReadOnly(true);
    form->addRow(label("lblNazwa", kNameTag), edtNazwa);
    pnlKolor = new QPushButton(this);
    pnlKolor->setObjectName(QStringLiteral("pnlKolor"));
    pnlKolor->setFlat(true);
    // SetColour shows the colour through this button's palette Button role. Auto-fill lets the
    // button fill its background from that palette, and flat removes the bevel.
    pnlKolor->setAutoFillBackground(true);
    pnlKolor->setAutoDefault(false);
    form->addRow(label("lblKolor", kColourTag), pnlKolor);
    edtPoyzcjaY = new QSpinBox(this);
    edtPoyzcjaY->setObjectName(QStringLiteral("edtPoyzcjaY"));
    // A value set outside 1 to 100 is clamped into range, and a change caused by the clamp still
    // emits valueChanged.
    edtPoyzcjaY->setRange(kMinimumPosition, kMaximumPosition);
    form->addRow(label("lblPozycjaY", kPositionTag), edtPoyzcjaY);
    edtWzmocnienie = new QSpinBox(this);
    edtWzmocnienie->setObjectName(QStringLiteral("edtWzmocnienie"));
    edtWzmocnienie->setRange(kMinimumGain, kMaximumGain);
    form->addRow(label("lblWzmocnienie", kGainTag), edtWzmocnienie);
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    ui::SetTag(CheckBox1, kVisibleTag);
    // A full-width row with no separate label; the check box carries its own Tag.
    form->addRow(CheckBox1);
    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    btnDomyslneWykresu = new QPushButton(this);
    btnDomyslneWykresu->setObjectName(QStringLiteral("btnDomyslneWykresu"));
    ui::SetTag(btnDomyslneWykresu, kDefaultTag);
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    ui::SetTag(Button1, kCloseTag);
    // Neither button becomes the default, so Enter in a spin box does not press Default or Close.
    for (QPushButton* b : {btnDomyslneWykresu, Button1}) b->setAutoDefault(false);
    buttons->addWidget(btnDomyslneWykresu);
    buttons->addStretch(1);
    buttons->addWidget(Button1);

    // Values set from code fire these signals too. That is why OnChange has to be empty while the
    // owner fills the fields.
    connect(edtPoyzcjaY, &QSpinBox::valueChanged, this, [this](int v) { report(YPosition, v); });
    connect(edtWzmocnienie, &QSpinBox::valueChanged, this, [this](int v) { report(Gain, v); });
    // Visibility is sent as 1 or 0 in the int value.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { report(Visible, on ? 1 : 0); });
    connect(pnlKolor, &QPushButton::clicked, this, [this] { pnlKolorClick(); });
    connect(btnDomyslneWykresu, &QPushButton::clicked, this, [this] {
        if (OnDefaults) OnDefaults();
    });
    connect(Button1, &QPushButton::clicked, this, [this] { close(); });
}

// A null OnChange, meaning detached, drops the change silently.
void TFrmUstawieniaWykresu::report(int kind, int value) {
    if (OnChange) OnChange(kind, value);
}

// Stores the raw value for Colour() and as ChooseColour's starting colour. It then converts the
// value through TColor to paint the button. It reports nothing, so colours the owner sets are not
// echoed back through OnChange.
void TFrmUstawieniaWykresu::SetColour(std::uint32_t colour) {
    colour_ = colour;
    QPalette palette = pnlKolor->palette();
    palette.setColor(QPalette::Button, ui::ToQColor(ui::TColor(colour)));
    pnlKolor->setPalette(palette);
}

// Does nothing without ChooseColour, or when it returns empty because the dialog was cancelled.
// Otherwise the chosen colour is painted and stored first, and only then reported as ColourChange,
// converted to a signed 32-bit value for the int parameter.
void TFrmUstawieniaWykresu::pnlKolorClick() {
    if (!ChooseColour) return;
    const std::optional<std::uint32_t> chosen = ChooseColour(colour_);
    if (!chosen) return;
    SetColour(*chosen);
    report(ColourChange, std::int32_t(*chosen));
}
