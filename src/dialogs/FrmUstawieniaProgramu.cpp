/*
 * Builds the program settings dialog in two equal columns. The left column holds the preference
 * check boxes and three read-only folder rows. The right column holds the six page-key editors and
 * the two buttons. The dialog filters key presses on the editors: page keys go to the hotkey rules
 * over KlawiszeSkrotow, and the result either sets the editor's text or warns. On showing, the
 * Shown hook runs before the editors are redrawn from the map, and every close ends in the Closed
 * hook. All outside work goes through Hooks, and each hook is skipped when unset.
 */
#include "dialogs/FrmUstawieniaProgramu.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

#include "ui/ComponentTag.h"
#include "ui/DesktopOpen.h"

namespace {

// Only the starting size; the minimum-size constraint below can still grow the window.
constexpr QSize kClientSize(571, 464);
// The folder buttons' hint "Open location" ([6]010401).
constexpr std::int32_t kOpenLocationTag = 104;

// The six page-key editors: component name, hot-key number (the editor's Tag),
// and the label before it (name, Tag, English text), in the dialog's order.
struct THotKeyRow {
    const char* editor;
    int number;
    const char* label;
    std::int32_t labelTag;
    const char* caption;
};
// The array order is the grid's row order. number is both the editor's Tag and its key in the map,
// and hotKeyEditor finds editors by it.
constexpr std::array<THotKeyRow, 6> kHotKeyRows{{
    {"edtzInfoAuta", 1, "Label1", 37, "Car parameters"},
    {"edtzNastawyZaa", 2, "Label2", 25, "Settings"},
    {"edtzKalibracja", 3, "Label5", 65, "Calibration"},
    {"edtzMapa", 4, "Label4", 66, "Map"},
    {"edtzOscyloskop", 5, "Label3", 67, "Oscilloscope"},
    {"edtzBledy", 6, "Label6", 68, "Errors"},
}};

using ui::Named;

}  // namespace

TFrmUstawieniaProgramu::TFrmUstawieniaProgramu(QWidget* owner) : QDialog(owner) {
    ui::SetTag(this, kFormTag);
    setObjectName(QStringLiteral("TFrmUstawieniaProgramu"));
    setWindowTitle(QStringLiteral("Program settings"));
    resize(kClientSize);
    auto* columns = new QHBoxLayout(this);
    // The designed size, widened where a language's texts need more.
    columns->setSizeConstraint(QLayout::SetMinimumSize);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    auto* saving = Named(new QGroupBox(QStringLiteral("Saving user settings"), this), "GroupBox1", 7);
    auto* checks = new QVBoxLayout(saving);
    const auto check = [&](QCheckBox*& box, const char* name, std::int32_t tag, const char* text) {
        box = Named(new QCheckBox(QString::fromLatin1(text), saving), name, tag);
        checks->addWidget(box);
    };
    check(chbxPolozenieOkna, "chbxPolozenieOkna", 11, "Window position");
    check(chbxRozmiarOkna, "chbxRozmiarOkna", 12, "Window size");
    check(chbxKomunikatZamkniecia, "chbxKomunikatZamkniecia", 13, "Confirm application closing");
    check(cbxUruchom1Program, "cbxUruchom1Program", 42, "Allow multiple copies of the application to run");
    check(chbxDzwiekBledow, "chbxDzwiekBledow", 15, "Sound for detected errors");
    // The box is still created and can be read and set; only the user does not see it.
    chbxDzwiekBledow->hide();
    check(chbxInformacjaSterownikiFtdi, "chbxInformacjaSterownikiFtdi", 106, "Notification about obsolete FTDI drivers");
    check(chbxInformujPrzyKazdymPolaczeniu, "chbxInformujPrzyKazdymPolaczeniu", 107, "Notify at each connection");
    check(CheckBox9, "CheckBox9", 378, "Automatically authenticate BlueTooth interface");
    check(chbxMapClearAsk, "chbxMapClearAsk", 319, "Erase maps without confirmation");
    checks->addStretch(1);
    left->addWidget(saving, 1);
    // One handler for both, as the form has it: the rule reads the FTDI box only.
    connect(chbxInformacjaSterownikiFtdi, &QCheckBox::clicked, this, [this] { chbxInformacjaSterownikiFtdiClick(); });
    // Clicks on the map box therefore also rerun the driver-notice rule, which never changes the
    // map box itself.
    connect(chbxMapClearAsk, &QCheckBox::clicked, this, [this] { chbxInformacjaSterownikiFtdiClick(); });

    const auto folder = [&](const char* group, std::int32_t tag, const char* text, QLineEdit*& edit,
                            const char* editName, const char* button) {
        auto* box = Named(new QGroupBox(QString::fromLatin1(text), this), group, tag);
        auto* row = new QHBoxLayout(box);
        edit = Named(new QLineEdit(box), editName);
        // Read-only: the path is shown here, and the button beside it opens the folder.
        edit->setReadOnly(true);
        auto* open = Named(new QToolButton(box), button, kOpenLocationTag);
        open->setText(QStringLiteral("..."));
        open->setToolTip(QStringLiteral("Open location"));
        row->addWidget(edit, 1);
        row->addWidget(open);
        // The lambda captures the edit, not its text, so the folder opened is whatever path the
        // edit holds at the moment of the click.
        connect(open, &QToolButton::clicked, this, [this, edit] { OpenFolder(edit->text().toStdString()); });
        left->addWidget(box);
    };
    folder("GroupBox2", 101, "Path of save/read settings file", edtSciezkaUstawienia, "edtSciezkaUstawienia",
           "SpeedButton2");
    folder("GroupBox4", 102, "Path of save/read oscilloscope file", edtSciezkaOscyloskop, "edtSciezkaOscyloskop",
           "SpeedButton3");
    folder("GroupBox3", 103, "Path of save/read other files", edtSciezkaInne, "edtSciezkaInne", "SpeedButton4");

    auto* heading = Named(new QLabel(QStringLiteral("Program functions shortcut keys "), this), "Panel28", 201);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFrameShape(QFrame::StyledPanel);
    right->addWidget(heading);
    auto* tabs = Named(new QGroupBox(QStringLiteral("Program tabs"), this), "GroupBox5", 202);
    auto* grid = new QGridLayout(tabs);
    for (std::size_t i = 0; i < kHotKeyRows.size(); ++i) {
        const THotKeyRow& row = kHotKeyRows[i];
        // The Tag is the row's number; edtzInfoAutaKeyDown reads it back as the map key.
        auto* editor = Named(new QLineEdit(tabs), row.editor, row.number);
        editor->setReadOnly(true);
        // One character, read-only: typing never edits the text. The event filter catches page
        // keys and sets the text itself.
        editor->setMaxLength(1);
        editor->setAlignment(Qt::AlignCenter);
        editor->setFixedWidth(40);
        editor->installEventFilter(this);
        grid->addWidget(Named(new QLabel(QString::fromLatin1(row.caption), tabs), row.label, row.labelTag),
                        static_cast<int>(i), 0);
        grid->addWidget(editor, static_cast<int>(i), 1);
    }
    // A stretch row after the last editor keeps the six rows packed at the top of the group.
    grid->setRowStretch(static_cast<int>(kHotKeyRows.size()), 1);
    right->addWidget(tabs, 1);

    btnUstawieniaFabryczne = Named(new QPushButton(QStringLiteral("Factory settings"), this), "btnUstawieniaFabryczne", 16);
    btnZamknijOkno = Named(new QPushButton(QStringLiteral("Close window"), this), "btnZamknijOkno", 108);
    right->addWidget(btnUstawieniaFabryczne);
    right->addWidget(btnZamknijOkno);
    connect(btnUstawieniaFabryczne, &QPushButton::clicked, this, [this] {
        // Without the hook, the button does nothing.
        if (Hooks.FactorySettings) Hooks.FactorySettings();
    });
    connect(btnZamknijOkno, &QPushButton::clicked, this, &QDialog::close);
    // Every way of closing (the button, Esc, the title bar) ends in finished.
    connect(this, &QDialog::finished, this, [this] {
        if (Hooks.Closed) Hooks.Closed();
    });
}

// Linear search over the six rows, then a lookup by object name, so the editor names must stay
// unique in the dialog. A number not in the table, such as 0, gives nullptr.
QLineEdit* TFrmUstawieniaProgramu::hotKeyEditor(int number) const {
    for (const THotKeyRow& row : kHotKeyRows)
        if (row.number == number) return findChild<QLineEdit*>(QString::fromLatin1(row.editor));
    return nullptr;
}

// A missing entry and a key of 0 both give an empty editor. Worked: key 0x41 shows "A", and key
// 0x141 also shows "A", because only the low byte is kept.
void TFrmUstawieniaProgramu::ShowHotKeys() {
    for (const THotKeyRow& row : kHotKeyRows) {
        const auto at = KlawiszeSkrotow.find(row.number);
        const int key = at == KlawiszeSkrotow.end() ? 0 : at->second;
        // The low byte of the code as a character, as the editor shows a key.
        hotKeyEditor(row.number)->setText(key == 0 ? QString() : QString(QChar(key & 0xFF)));
    }
}

// The editor's Tag selects the map entry. Ignored changes nothing; Taken shows TekstKomunikatu
// through Warn (nothing if the hook is unset); Set shows the key as one character. Only Set
// changes the editor's text.
void TFrmUstawieniaProgramu::edtzInfoAutaKeyDown(QLineEdit* editor, int key) {
    const int number = static_cast<int>(ui::Tag(editor));
    switch (hotkeys::PressHotKey(KlawiszeSkrotow, key, number)) {
        case hotkeys::TKeyPress::Ignored: return;
        case hotkeys::TKeyPress::Taken:
            if (Hooks.Warn) Hooks.Warn(*this, TekstKomunikatu);
            return;
        case hotkeys::TKeyPress::Set: editor->setText(QString(QChar(key))); return;
    }
}

// Checking the box again enables the per-connection box but leaves it unchecked.
void TFrmUstawieniaProgramu::chbxInformacjaSterownikiFtdiClick() {
    if (chbxInformacjaSterownikiFtdi->isChecked()) {
        chbxInformujPrzyKazdymPolaczeniu->setEnabled(true);
    } else {
        chbxInformujPrzyKazdymPolaczeniu->setChecked(false);
        chbxInformujPrzyKazdymPolaczeniu->setEnabled(false);
    }
}

void TFrmUstawieniaProgramu::OpenFolder(const std::string& path) { ui::OpenWithDesktop(path); }

// The base handler runs first. Shown then fills KlawiszeSkrotow before ShowHotKeys reads it, so
// the editors show the freshly loaded keys.
void TFrmUstawieniaProgramu::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (Hooks.Shown) Hooks.Shown();
    // Whatever the translation by Tag put into the editors, they show their keys.
    ShowHotKeys();
}

// The dialog is installed as the filter only on the six editors, so these are the only line edits
// that arrive here. A handled page key returns true and the editor never receives it. Every other
// event goes on to the base filter.
bool TFrmUstawieniaProgramu::eventFilter(QObject* watched, QEvent* event) {
    auto* editor = qobject_cast<QLineEdit*>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        // The keypad's digits are keys of their own, not page keys; Esc and Tab go on to the dialog.
        if (!press->modifiers().testFlag(Qt::KeypadModifier) && hotkeys::IsPageKey(press->key())) {
            edtzInfoAutaKeyDown(editor, press->key());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
