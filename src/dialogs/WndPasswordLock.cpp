/*
 * Builds the lock dialog: a password edit and a repeat edit, a show-characters check box, two
 * hidden error notes, open and closed padlock pictures with state labels, and one action button
 * whose click is passed to OnClick. Every text change in either edit runs ValidatePasswords, which
 * takes the verdict from CheckLockEntries and uses it to show the notes and, together with the
 * writable flag, to enable the button. SetLocked switches the repeat row and the pictures, then
 * revalidates. The event filter refuses pastes into the repeat edit and turns Enter into a focus
 * move. The constructor creates every widget before its closing SetLocked(false) call touches
 * them.
 */
#include "dialogs/WndPasswordLock.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/PasswordLockRules.h"
#include "ui/ComponentTag.h"

namespace {

// Texts by Tag (section 6, key Tag x 100). A form's positive Tag names a caption of section 4, so the
// window's caption [6]035600 is the encoded Tag of six-digit keys in section 6.
constexpr int kCaptionTag = -600635600;
// The widgets are made with no text of their own; only these tags are put on them through
// ui::SetTag.
constexpr int kEnterTag = 357, kPasswordTag = 358, kRepeatTag = 359, kShowTag = 360, kMismatchTag = 361,
              kTooShortTag = 362, kUnlockedTag = 365, kLockedTag = 366;
// Red for the locked padlock, green for the unlocked one, chosen by PadlockPicture from the state.
const QColor kLockedColour(0xC0, 0x20, 0x20), kUnlockedColour(0x20, 0x90, 0x30);

// A padlock, its shackle open or closed, drawn on a grid of kPadlockSize scaled to the picture.
QPixmap Padlock(bool closed, const QColor& colour, int size) {
    // Starts transparent so only the strokes and the body show over the label's background.
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are on a kPadlockSize grid; for size 64 the scale is 2, so the body
    // rect (4,14,24,17) lands at (8,28,48,34).
    p.scale(double(size) / kPadlockSize, double(size) / kPadlockSize);
    p.setPen(QPen(colour, 3));
    // The closed shackle sits 3 units lower and has both legs; the open one starts at 0 and keeps
    // only its left leg.
    const QRectF shackle(8, closed ? 3 : 0, 16, 20);
    // Qt counts arc angles in sixteenths of a degree, so 180*16 draws the upper half circle.
    p.drawArc(shackle, 0, 180 * 16);
    // A leg runs from the arc's middle height (13 when closed, 10 when open) down to 15, one unit
    // into the body, which starts at 14.
    p.drawLine(QPointF(8, shackle.center().y()), QPointF(8, 15));
    if (closed) p.drawLine(QPointF(24, shackle.center().y()), QPointF(24, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(4, 14, 24, 17), 3, 3);
    return picture;
}

}  // namespace

QPixmap PadlockPicture(bool closed, int size) {
    return Padlock(closed, closed ? kLockedColour : kUnlockedColour, size);
}

namespace {

// The label is owned by parent and named so it can be found by object name.
QLabel* TaggedLabel(QWidget* parent, const char* name, int tag) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    ui::SetTag(label, tag);
    return label;
}

// Edits start masked; CheckBox1Click later switches both edits between masked and plain.
QLineEdit* PasswordEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// Tells whether an event would bring text into an edit other than by typing; the filter swallows
// such events only for the repeat edit.
bool IsPaste(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        // ShortcutOverride is checked as well as KeyPress because the paste shortcut can be
        // handled at that stage, before the key press arrives.
        return static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste);
    case QEvent::MouseButtonRelease:  // the selection pasted with the middle button
        return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
    // A drop or a drag entry counts as a paste whatever it carries.
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::ContextMenu:  // its menu offers Paste
        return true;
    default:
        return false;
    }
}

}  // namespace

TWndPasswordLock::TWndPasswordLock(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TWndPasswordLock"));
    ui::SetTag(this, kCaptionTag);
    setWindowTitle(QStringLiteral("Uptime lock"));
    auto* column = new QVBoxLayout(this);
    Label3 = TaggedLabel(this, "Label3", kEnterTag);
    column->addWidget(Label3);

    // Builds one labelled row and writes the new label and edit back through the references. The
    // 140 minimum width keeps both edits aligned, and stretch 1 lets the edit take the rest of the
    // row.
    const auto row = [this, column](const char* panelName, const char* labelName, int tag, QLabel*& label,
                                    QLineEdit*& edit, const char* editName) {
        auto* panel = new QWidget(this);
        panel->setObjectName(QString::fromLatin1(panelName));
        auto* line = new QHBoxLayout(panel);
        line->setContentsMargins(0, 0, 0, 0);
        label = TaggedLabel(panel, labelName, tag);
        label->setMinimumWidth(140);
        edit = PasswordEdit(panel, editName);
        line->addWidget(label);
        line->addWidget(edit, 1);
        column->addWidget(panel);
        return panel;
    };
    Panel1 = row("Panel1", "Label1", kPasswordTag, Label1, Edit1, "Edit1");
    Panel2 = row("Panel2", "Label2", kRepeatTag, Label2, Edit2, "Edit2");
    // The repeat edit refuses drops outright. Both edits get the filter: Enter moves focus from
    // either one, and pastes are refused only in the repeat edit.
    Edit2->setAcceptDrops(false);
    Edit2->installEventFilter(this);
    Edit1->installEventFilter(this);

    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    ui::SetTag(CheckBox1, kShowTag);
    // Checked means masked, which matches the edits' starting echo mode.
    CheckBox1->setChecked(true);
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    column->addWidget(CheckBox1);

    auto* notes = new QHBoxLayout;
    Label7 = TaggedLabel(this, "Label7", kTooShortTag);
    Label4 = TaggedLabel(this, "Label4", kMismatchTag);
    // Both notes start hidden; only ValidatePasswords shows them.
    for (QLabel* note : {Label7, Label4}) {
        note->setStyleSheet(QStringLiteral("color: #C00000"));
        note->hide();
        notes->addWidget(note);
    }
    notes->addStretch(1);
    column->addLayout(notes);

    auto* state = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(PadlockPicture(false));
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(PadlockPicture(true));
    Label5 = TaggedLabel(this, "Label5", kUnlockedTag);
    Label6 = TaggedLabel(this, "Label6", kLockedTag);
    // All four state widgets sit in the row; SetLocked shows one picture and one label at a time.
    for (QWidget* w : {static_cast<QWidget*>(Image1), static_cast<QWidget*>(Image2), static_cast<QWidget*>(Label5),
                       static_cast<QWidget*>(Label6)})
        state->addWidget(w);
    state->addStretch(1);
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Not auto-default, so pressing Return does not press the button.
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, [this] {
        // When OnClick is empty, a click does nothing.
        if (OnClick) OnClick();
    });
    state->addWidget(Button1);
    column->addLayout(state);

    for (QLineEdit* edit : {Edit1, Edit2})
        connect(edit, &QLineEdit::textChanged, this, [this] { ValidatePasswords(); });
    // Applies the unlocked view, the first caption and a first validation. locked_ is already
    // false, so no edit is cleared.
    SetLocked(false);
}

void TWndPasswordLock::SetLocked(bool locked) {
    // The old state is kept so Edit1 is cleared only on a change from locked to unlocked, not on
    // every unlocked report.
    const bool wasLocked = locked_;
    locked_ = locked;
    Edit2->setEnabled(!locked);
    Panel2->setEnabled(!locked);
    Label2->setEnabled(!locked);
    // Locking clears the repeat, which is disabled while locked.
    if (locked) Edit2->clear();
    else if (wasLocked) Edit1->clear();
    Label6->setVisible(locked);
    Image2->setVisible(locked);
    Label5->setVisible(!locked);
    Image1->setVisible(!locked);
    UpdateButtonCaption();
    // Revalidates because CheckLockEntries depends on the locked state.
    ValidatePasswords();
}

void TWndPasswordLock::SetWritable(bool writable) {
    // Button1 is enabled only when this flag and the entry check both allow it.
    writable_ = writable;
    ValidatePasswords();
}

void TWndPasswordLock::SetButtonText(int index, const std::string& text) {
    // Indexes other than 0 and 1 are ignored.
    if (index < 0 || index > 1) return;
    captions_[std::size_t(index)] = text;
    UpdateButtonCaption();
}

void TWndPasswordLock::UpdateButtonCaption() {
    // Index 1 when locked, 0 otherwise; an empty caption leaves the button's current text.
    const std::string& caption = captions_[locked_ ? 1 : 0];
    if (!caption.empty()) Button1->setText(QString::fromStdString(caption));
}

void TWndPasswordLock::ValidatePasswords() {
    // Both texts go to CheckLockEntries as UTF-16, and it returns the two note flags and whether
    // the entries allow the button.
    const TLockEntryCheck check = CheckLockEntries(locked_, Edit1->text().toStdU16String(), Edit2->text().toStdU16String());
    Label7->setVisible(check.tooShort);
    Label4->setVisible(check.mismatch);
    Button1->setEnabled(check.buttonEnabled && writable_);
    // A note that appears while the installer types elsewhere takes the focus on to the edit it is about.
    if (buttonWasEnabled_ && !check.buttonEnabled) {
        // Focus moves only when the check goes from passing to failing and the dialog is shown;
        // the too-short note takes precedence over the mismatch note.
        if (check.tooShort && !Edit1->hasFocus() && isVisible()) Edit1->setFocus();
        else if (check.mismatch && !Edit2->hasFocus() && isVisible()) Edit2->setFocus();
    }
    // Stored without the writable flag, so a change in the link alone never counts as a new
    // failure.
    buttonWasEnabled_ = check.buttonEnabled;
}

void TWndPasswordLock::ClearPasswords() {
    // Clearing emits textChanged, which revalidates.
    Edit1->clear();
    Edit2->clear();
}

// toStdString converts to UTF-8.
std::string TWndPasswordLock::Password() const { return Edit1->text().toStdString(); }

void TWndPasswordLock::CheckBox1Click() {
    const QLineEdit::EchoMode mode = CheckBox1->isChecked() ? QLineEdit::Password : QLineEdit::Normal;
    Edit1->setEchoMode(mode);
    Edit2->setEchoMode(mode);
}

void TWndPasswordLock::showEvent(QShowEvent* event) {
    // The base handles the show first; focus goes to the password edit on every show.
    QDialog::showEvent(event);
    // The first entry the installer needs.
    Edit1->setFocus();
}

bool TWndPasswordLock::eventFilter(QObject* watched, QEvent* event) {
    // Accepting the event and returning true keeps it from reaching the repeat edit.
    if (watched == Edit2 && IsPaste(event)) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on, as Tab does; it never presses a button by itself.
            focusNextChild();
            return true;
        }
    }
    // All other events go on to the base filter.
    return QDialog::eventFilter(watched, event);
}
