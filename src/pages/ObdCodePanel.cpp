/*
 * Builds a one-row framed panel for one trouble code: read-only number, kind, code and description
 * fields, then a hidden management panel with a delete ("X") and a move (">") button. Edits of the
 * code field and clicks of both buttons are passed to the std::function callbacks, each only when
 * it is set. ClearTexts and SetCodeText raise quiet_ while they write, so OnCodeChange reports
 * only text the installer types. Callers pick the visible button with SetCopyMode, reveal the
 * panel with ShowManagement and allow typing with SetEditable(true).
 */
#include "pages/ObdCodePanel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "protocol/Obdiag.h"

namespace {

constexpr int kNumberWidth = 28;
constexpr int kCodeWidth = 64;
constexpr int kKindWidth = 90;
constexpr int kButtonSize = 24;

// Every field is made read-only and centred; callers change this per field afterwards, as the
// constructor does for the description's alignment.
QLineEdit* MakeEdit(QWidget* parent, const char* name, bool readOnly) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(readOnly);
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

QToolButton* MakeButton(QWidget* parent, const char* name, const char* text) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromLatin1(text));
    // A fixed square keeps both buttons the same size, whatever their text.
    button->setFixedSize(kButtonSize, kButtonSize);
    return button;
}

// Starts from the widget's own palette, so only the Text role changes and the other roles are
// kept.
void SetTextColour(QLineEdit* edit, Qt::GlobalColor colour) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, colour);
    edit->setPalette(palette);
}

}  // namespace

TFrmKontrolkaBleduObd::TFrmKontrolkaBleduObd(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("FrmKontrolkaBleduObd"));
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(4);
    edtLp = MakeEdit(this, "edtLp", true);
    edtLp->setFixedWidth(kNumberWidth);
    // Matches the default number_ of 1 until SetNumber is called.
    edtLp->setText(QStringLiteral("1"));
    edtRodzaj = MakeEdit(this, "edtRodzaj", true);
    edtRodzaj->setFixedWidth(kKindWidth);
    edtBlad = MakeEdit(this, "edtBlad", true);
    // The length cap stops typing past a full code's text length, so the field never holds more
    // characters than one code.
    edtBlad->setMaxLength(int(obdiag::kTroubleCodeTextLength));
    edtBlad->setFixedWidth(kCodeWidth);
    edtNazwaBledu = MakeEdit(this, "edtNazwaBledu", true);
    edtNazwaBledu->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pnlZarzadzanieBledami = new QWidget(this);
    pnlZarzadzanieBledami->setObjectName(QStringLiteral("pnlZarzadzanieBledami"));
    auto* buttons = new QHBoxLayout(pnlZarzadzanieBledami);
    buttons->setContentsMargins(0, 0, 0, 0);
    spdbtnUsunBlad = MakeButton(pnlZarzadzanieBledami, "spdbtnUsunBlad", "X");
    spdBtnKopiujBlad = MakeButton(pnlZarzadzanieBledami, "spdBtnKopiujBlad", ">");
    buttons->addWidget(spdbtnUsunBlad);
    buttons->addWidget(spdBtnKopiujBlad);
    // The panel stays hidden until ShowManagement(true).
    pnlZarzadzanieBledami->hide();
    row->addWidget(edtLp);
    row->addWidget(edtRodzaj);
    row->addWidget(edtBlad);
    // A stretch factor of 1 gives the description all spare width; the other fields have fixed
    // widths.
    row->addWidget(edtNazwaBledu, 1);
    row->addWidget(pnlZarzadzanieBledami);

    // textChanged also fires on programmatic setText and clear, hence the quiet_ check.
    QObject::connect(edtBlad, &QLineEdit::textChanged, this, [this] {
        if (!quiet_ && OnCodeChange) OnCodeChange(*this);
    });
    QObject::connect(spdbtnUsunBlad, &QToolButton::clicked, this, [this] {
        if (OnDelete) OnDelete(*this);
    });
    QObject::connect(spdBtnKopiujBlad, &QToolButton::clicked, this, [this] {
        if (OnCopy) OnCopy(*this);
    });
}

void TFrmKontrolkaBleduObd::ClearTexts() {
    // The signal is delivered inside clear() on the same thread, so quiet_ is still raised when
    // the lambda runs.
    quiet_ = true;
    edtBlad->clear();
    edtNazwaBledu->clear();
    quiet_ = false;
    SetInvalid(false);  // the slots stay through a read of the list: no red left for the next code typed
}

void TFrmKontrolkaBleduObd::SetCodeText(const std::string& code) {
    quiet_ = true;
    edtBlad->setText(QString::fromStdString(code));
    quiet_ = false;
}

void TFrmKontrolkaBleduObd::ShowManagement(bool on) { pnlZarzadzanieBledami->setVisible(on); }

// Exactly one of the two buttons is visible after any call.
void TFrmKontrolkaBleduObd::SetCopyMode(bool on) {
    spdBtnKopiujBlad->setVisible(on);
    spdbtnUsunBlad->setVisible(!on);
}

void TFrmKontrolkaBleduObd::HideKind() { edtRodzaj->hide(); }

std::string TFrmKontrolkaBleduObd::Code() const { return edtBlad->text().toStdString(); }

void TFrmKontrolkaBleduObd::SetKind(const std::string& kind) { edtRodzaj->setText(QString::fromStdString(kind)); }

void TFrmKontrolkaBleduObd::SetDescription(const std::string& text) {
    edtNazwaBledu->setText(QString::fromStdString(text));
    // Moving the cursor to 0 makes a description longer than the field show its start rather than
    // its end.
    edtNazwaBledu->setCursorPosition(0);
}

std::string TFrmKontrolkaBleduObd::Description() const { return edtNazwaBledu->text().toStdString(); }

void TFrmKontrolkaBleduObd::SetInvalid(bool invalid) {
    const Qt::GlobalColor colour = invalid ? Qt::red : Qt::black;
    SetTextColour(edtBlad, colour);
    SetTextColour(edtNazwaBledu, colour);
}

// number_ is kept alongside the text, so Number() returns it without parsing the field.
void TFrmKontrolkaBleduObd::SetNumber(int number) {
    number_ = number;
    edtLp->setText(QString::number(number));
}

// Read-only blocks typing but leaves the field enabled and not greyed, unlike
// SetManagementEnabled.
void TFrmKontrolkaBleduObd::SetEditable(bool on) { edtBlad->setReadOnly(!on); }

void TFrmKontrolkaBleduObd::SetManagementEnabled(bool on) {
    edtBlad->setEnabled(on);
    spdbtnUsunBlad->setEnabled(on);
    spdBtnKopiujBlad->setEnabled(on);
}
