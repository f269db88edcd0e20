#pragma once
// The program settings dialog: the installer's preferences (window placement
// memory, the close question, several copies, the FTDI driver notices, the
// Bluetooth preparation, erasing maps without a question), the three save
// folders, opened in the desktop's file manager, and the six page keys. The
// main window fills the check boxes before it shows the dialog modally and
// stores what changed afterwards; the dialog itself keeps only the page keys'
// map, which the window loads when it shows and saves when it closes.
#include <QDialog>

#include <functional>
#include <string>

#include "dialogs/HotKeyRules.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

struct TProgramSettingsHooks {
    std::function<void()> Shown;            // the page keys loaded into KlawiszeSkrotow
    std::function<void()> Closed;           // however the dialog closed: KlawiszeSkrotow stored
    std::function<void()> FactorySettings;  // the factory-settings button
    // A warning box owned by the dialog.
    std::function<void(QWidget& owner, const std::string& text)> Warn;
};

class TFrmUstawieniaProgramu : public QDialog {
    Q_OBJECT
public:
    explicit TFrmUstawieniaProgramu(QWidget* owner);

    TProgramSettingsHooks Hooks;
    // The page keys by editor number (1-6, and 0 kept for no page).
    hotkeys::TKeyMap KlawiszeSkrotow;
    // The duplicate-key warning, set by the window's language pass.
    std::string TekstKomunikatu;

    // The editors show the map's keys (a key's code as its character; none: empty).
    void ShowHotKeys();
    // A key pressed in one of the six editors.
    void edtzInfoAutaKeyDown(QLineEdit* editor, int key);
    bool IsHotKeyTaken(int key, int tag) const { return hotkeys::IsHotKeyTaken(KlawiszeSkrotow, key, tag); }
    // Unchecking the FTDI notice unchecks and disables the notice at each connection.
    void chbxInformacjaSterownikiFtdiClick();
    // The desktop's file manager on a folder; a refusal gives no message.
    void OpenFolder(const std::string& path);

    QCheckBox* chbxPolozenieOkna = nullptr;
    QCheckBox* chbxRozmiarOkna = nullptr;
    QCheckBox* chbxKomunikatZamkniecia = nullptr;
    QCheckBox* cbxUruchom1Program = nullptr;
    QCheckBox* chbxDzwiekBledow = nullptr;  // hidden
    QCheckBox* chbxInformacjaSterownikiFtdi = nullptr;
    QCheckBox* chbxInformujPrzyKazdymPolaczeniu = nullptr;
    QCheckBox* CheckBox9 = nullptr;  // the Bluetooth preparation
    QCheckBox* chbxMapClearAsk = nullptr;
    QLineEdit* edtSciezkaUstawienia = nullptr;
    QLineEdit* edtSciezkaOscyloskop = nullptr;
    QLineEdit* edtSciezkaInne = nullptr;
    QPushButton* btnUstawieniaFabryczne = nullptr;
    QPushButton* btnZamknijOkno = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;  // the editors' key presses

private:
    QLineEdit* hotKeyEditor(int number) const;

private:
    // Caption "Program settings" ([4]2).
    static constexpr std::int32_t kFormTag = 2;
};
