#pragma once
// The gas injectors window: a picture of the controller's 4, 6 or 8 gas
// injectors with a state icon on each (switched off, idle, marked in the
// channel mask); a click on an icon switches the injector permanently off or
// on. For controllers with two banks, a cell per injector and bank assigns
// it (setting 191). It also holds the setting rows of the injector type,
// the extra-injection lock and the per-injector corrections, which the
// main window's settings controls fill. The main window's operations on it
// live here; what reaches beyond it comes through TInjectorWindowHooks.
// GUI thread only.
#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QTimer;
class TModulJezyka;
class TSterownik;

struct TInjectorWindowHooks {
    // Switches injector index 0-7 permanently off or on (setting 179); the main window's rule, its warnings owned
    // by the given window (this one).
    std::function<bool(int index, QWidget* over)> ToggleInjectorSwitchOff;
    // The connecting, firmware-update or controller-firmware lock holds.
    std::function<bool()> Busy;
    // A file is viewed instead of a controller.
    std::function<bool()> FileView;
    // A warning with the product caption, owned by the given window.
    std::function<void(QWidget* owner, const std::string& text)> Warn;
    // Shows the window as a sub-window of the main window.
    std::function<void(QWidget& window)> Show;
};

class TFrmWtryskiwaczGazowy : public QWidget {
    Q_OBJECT
public:
    TFrmWtryskiwaczGazowy(TSterownik& model, TModulJezyka& language, QWidget* parent = nullptr);

    // Opens the window from setting 9's detail dialog: the bank cells with a second bank,
    // the icons drawn before it shows and the bank cells set up after.
    void Open(bool secondBank);
    // The picture of 4, 6 or 8 injectors; other counts change nothing.
    void SetInjectorCount(int count);
    // The state icons of the controller's injectors, from setting 179 and the channel mask;
    // drawn again only when one of them or the picture changed (called at every live frame).
    void DrawInjectorIcons();
    // The mouse over a picture, in the picture control's coordinates.
    void OnInjectorPictureMouseMove(QWidget* image, int x, int y);
    void OnInjectorPictureMouseDown(QWidget* image, Qt::MouseButton button, int x, int y);
    // The bank cells: captions "1" to "8", which show for the channel count, and each injector's bank.
    void InitInjectorBankPanels();
    void ShowInjectorBankPanels();
    void OnInjectorBankPanelClick(QWidget* panel);
    // Marks injector index 0-7 in bank 1 or 2; with write, the controller gets the bank.
    void MarkInjectorBank(int index, int bank, bool write);
    // With a second bank the bank cells show above the corrections, else they hide.
    void ShowBanks(bool secondBank);

    // A setting row's container by name.
    QWidget* Container(const std::string& name) const;
    // img4Wtryski, img6Wtryskow, img8Wtryskow.
    QWidget* Picture(int which) const;
    int WtryskiwaczPodKursorem() const { return injectorUnderMouse_; }
    Qt::CursorShape KursorWtryskiwaczy() const { return cursor_; }
    QPoint PozycjaMyszyWtryskiwaczy() const { return mouse_; }
    QWidget* BankPanel(int bank, int index) const;  // pnlBank<bank>WG<index + 1>

    TInjectorWindowHooks Hooks;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;  // the bank cells' clicks

private:
    class PictureView;
    void buildPictures(QWidget* panel);
    void buildBanks(QWidget* rows);
    void buildCorrections(QWidget* rows);

    TSterownik& model_;
    TModulJezyka& language_;
    std::array<PictureView*, 3> pictures_{};
    std::array<QImage, 3> bases_;
    QImage icons_;
    QWidget* pnlWtryskiBanki_ = nullptr;
    QWidget* gridPanel3_ = nullptr;
    QWidget* close_ = nullptr;
    QTimer* tmrFocus_ = nullptr;
    // What the icons show: the picture, setting 179 and the channel mask they were drawn from.
    struct DrawnIcons {
        int picture;
        std::uint32_t switchedOff, mask;
        bool operator==(const DrawnIcons&) const = default;
    };
    std::optional<DrawnIcons> drawn_;
    int injectorUnderMouse_ = 0;
    Qt::CursorShape cursor_ = Qt::ArrowCursor;
    QPoint mouse_;

private:
    // The form's caption: [4]5 "Gas injector - configuration".
    static constexpr int kCaptionTag = 5;
};
