/*
 * Builds the calibration start dialog on TSettingDialogForm, with eleven named settings panels
 * scrolling in SettingsArea. Above them, in order, it inserts a bold instruction label, a form of
 * read-only live values (engine speed and detected injection type) and five test check boxes. The
 * start and cancel row is appended at the end. Start only calls the start callback, leaving the
 * dialog open; cancel and Esc close the window.
 */
#include "dialogs/FrmKalibracjaStart.h"
#include "dialogs/SharedTextTags.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/ComponentTag.h"

namespace {

using dialogs::kCancelTag;
using dialogs::kStartCalibrationTag;

// Captions ([6] Tag x 100): "Engine speed", "Detected injection type", the five
// choices, "Start calibration" and "Cancel".
constexpr std::int32_t kSpeedTag = 7460;
constexpr std::int32_t kInjectionTypeTag = 59;
constexpr std::int32_t kSettingsTestTag = 7455;
constexpr std::int32_t kConnectionTestTag = 7456;
constexpr std::int32_t kIdleTag = 7457;
constexpr std::int32_t kWithoutPressureTag = 7458;
constexpr std::int32_t kAllInjectorsTag = 7459;

}  // namespace

TFrmKalibracjaStart::TFrmKalibracjaStart(QWidget* owner)
    : TSettingDialogForm(TDialogForm::CalibrationStart, owner,
                         {"pnlTypWtrysku", "pnlTypSilnika", "pnlKalibracjaAlgorytm", "pnlRodzajPaliwa",
                          "pnlIloscCylindrow", "pnlCylindrowNaCewke", "pnlPoziomObrotow", "pnlWtryskiwaczGazowy",
                          "Panel37", "Panel38", "pnlBlokadaDotryskow"}) {
    ui::SetTag(this, kFormTag);
    // Eleven settings under the live values and the choices: on a small monitor they scroll.
    ScrollPanels("SettingsArea");
    auto* column = static_cast<QVBoxLayout*>(layout());
    // at counts insert positions from the top, so each new item lands below the previous one and
    // ahead of the base form's own content.
    int at = 0;
    Memo1 = new QLabel(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setWordWrap(true);
    QFont bold = Memo1->font();
    bold.setBold(true);
    Memo1->setFont(bold);
    column->insertWidget(at++, Memo1);

    auto* live = new QFormLayout;
    const auto caption = [this](const char* name, std::int32_t tag) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        ui::SetTag(label, tag);
        return label;
    };
    edtObroty = new QLineEdit(this);
    edtObroty->setObjectName(QStringLiteral("edtObroty"));
    edtObroty->setReadOnly(true);
    // Display only: read-only and kept out of the tab order.
    edtObroty->setFocusPolicy(Qt::NoFocus);
    live->addRow(caption("lblObroty", kSpeedTag), edtObroty);
    pnlTypWtryskuWykryty = new QLabel(this);
    pnlTypWtryskuWykryty->setObjectName(QStringLiteral("pnlTypWtryskuWykryty"));
    pnlTypWtryskuWykryty->setFrameShape(QFrame::StyledPanel);
    pnlTypWtryskuWykryty->setAlignment(Qt::AlignCenter);
    live->addRow(caption("lblTypWtryskuWykryty", kInjectionTypeTag), pnlTypWtryskuWykryty);
    column->insertLayout(at++, live);

    // Captures column and at by reference, so each box follows the last one; the settings test,
    // connection test and idle boxes start checked, and the other two start unchecked.
    const auto check = [&](const char* name, std::int32_t tag, bool checked) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QString::fromLatin1(name));
        ui::SetTag(box, tag);
        box->setChecked(checked);
        column->insertWidget(at++, box);
        return box;
    };
    chbxSprawdzenieNastaw = check("chbxSprawdzenieNastaw", kSettingsTestTag, true);
    chbxTestPodlaczenia = check("chbxTestPodlaczenia", kConnectionTestTag, true);
    chbxKalibracjaWolneObroty = check("chbxKalibracjaWolneObroty", kIdleTag, true);
    // The idle box stays checked and cannot be cleared.
    chbxKalibracjaWolneObroty->setEnabled(false);
    chbxBezKontroliCisnienia = check("chbxBezKontroliCisnienia", kWithoutPressureTag, false);
    chbxWszystkieWtryskiwaczeJednoczesnie = check("chbxWszystkieWtryskiwaczeJednoczesnie", kAllInjectorsTag, false);

    auto* buttons = new QHBoxLayout;
    btnStartKalibracja = new QPushButton(this);
    btnStartKalibracja->setObjectName(QStringLiteral("btnStartKalibracja"));
    ui::SetTag(btnStartKalibracja, kStartCalibrationTag);
    btnStopKalibracja = new QPushButton(this);
    btnStopKalibracja->setObjectName(QStringLiteral("btnStopKalibracja"));
    ui::SetTag(btnStopKalibracja, kCancelTag);
    buttons->addWidget(btnStartKalibracja);
    buttons->addStretch(1);
    buttons->addWidget(btnStopKalibracja);
    // Appended rather than inserted, so the button row stays below the settings panels.
    column->addLayout(buttons);
    connect(btnStartKalibracja, &QPushButton::clicked, this, [this] {
        // With no callback set, Start does nothing.
        if (onStart_) onStart_();
    });
    connect(btnStopKalibracja, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmKalibracjaStart::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Other keys go to the base form.
    TSettingDialogForm::keyPressEvent(event);
}
