/*
 * Lays out the modal AFR window. Four labelled edits sit in a two-by-two grid, with a sunken,
 * centred label for the conversion below them. A button row follows, with Default on the left and
 * Save and Close on the right. Labels, buttons and the form carry only object names and Tags. The
 * constructor wires no button; the owner does that.
 */
#include "dialogs/FrmUstawieniaAFR.h"
#include "dialogs/SharedTextTags.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/ComponentTag.h"

namespace {

using dialogs::kCloseTag;
using dialogs::kDefaultTag;

// The edits' labels; "Save", "Close" and "Default".
constexpr std::int32_t kAfrLabelTags[4] = {7201, 7202, 7203, 7204};
constexpr std::int32_t kSaveTag = 267;

}  // namespace

TFrmUstawieniaAFR::TFrmUstawieniaAFR(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrmUstawieniaAFR"));
    ui::SetTag(this, kFormTag);
    setModal(true);
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    column->addLayout(grid);
    const char* names[4] = {"edtAfrProgMinV", "edtIloscAVRMin", "edtAfrProgMaxV", "edtIloscAVRMax"};
    // Pointers to the member fields, so the loop stores each new edit in its field. The order must
    // match names and kAfrLabelTags.
    QLineEdit** edits[4] = {&edtAfrProgMinV, &edtIloscAVRMin, &edtAfrProgMaxV, &edtIloscAVRMax};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblAfr%1").arg(i + 1));
        ui::SetTag(label, kAfrLabelTags[i]);
        *edits[i] = new QLineEdit(this);
        (*edits[i])->setObjectName(QString::fromLatin1(names[i]));
        // Two points side by side: voltage and AFR of the first, then of the second.
        grid->addWidget(label, (i / 2) * 2, i % 2);
        // Worked: i = 0 puts its label at (0,0) and edit at (1,0); i = 1 at (0,1) and (1,1); i = 2
        // at (2,0) and (3,0); i = 3 at (2,1) and (3,1).
        grid->addWidget(*edits[i], (i / 2) * 2 + 1, i % 2);
    }
    pnlPrzelicznikAVR = new QLabel(this);
    pnlPrzelicznikAVR->setObjectName(QStringLiteral("pnlPrzelicznikAVR"));
    pnlPrzelicznikAVR->setFrameShape(QFrame::Panel);
    pnlPrzelicznikAVR->setFrameShadow(QFrame::Sunken);
    pnlPrzelicznikAVR->setAlignment(Qt::AlignCenter);
    column->addWidget(pnlPrzelicznikAVR);
    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    const auto button = [&](QPushButton*& b, const char* name, std::int32_t tag) {
        b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        ui::SetTag(b, tag);
        // No button becomes the default, so Enter pressed in an edit does not trigger Save or
        // Close.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(btnDomyslne, "btnDomyslne", kDefaultTag);
    // The stretch pushes Save and Close to the right edge, away from Default.
    buttons->addStretch(1);
    button(btnZapisz, "btnZapisz", kSaveTag);
    button(btnZamknij, "btnZamknij", kCloseTag);
}
