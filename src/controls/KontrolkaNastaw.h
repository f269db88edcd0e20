#pragma once
// TKontrolkaNastaw: the setting editor, one row per controller setting: the
// setting's name at the left and, beside it, a TSpinner (numeric setting) or
// a TMyComboBox (list setting), with an optional "..." button at the right.
// It relays the editor's scroll steps to the owner's scroll handler (which
// writes the setting) and keeps the setting's raw value as last applied.
// GUI thread only.
#include <QFrame>
#include <QPushButton>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "controls/MyComboBox.h"
#include "controls/ScrollCode.h"
#include "controls/Spinner.h"

namespace Vcl::Ixenctrls {

class TKontrolkaNastaw : public QFrame {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(TKontrolkaNastaw* sender)>;
    using TScrollEvent = std::function<void(TKontrolkaNastaw* sender, TScrollCode code, int& value)>;

    // The row's width, and where the editors start (beside the name) until the owner says otherwise.
    static constexpr int kDefaultWidth = 270;
    static constexpr int kDefaultIndent = 100;
    static constexpr int kCaptionLeftMargin = 5;
    // The highlight colour, a light pink (red F4, green 9D, blue 9F).
    static constexpr std::uint32_t kHighlightColor = 0x9F9DF4;

    explicit TKontrolkaNastaw(QWidget* parent = nullptr);

    // The setting's raw value as last applied: the spinner position, or the
    // number of the chosen list item; -1 when the list has no item for it.
    int Value() const { return value_; }
    void SetValue(int v);
    void SetMappedValue(int v);

    TNotifyEvent OnButtonClick;  // the "..." button (the setting's detail dialog)
    TNotifyEvent OnChange;
    TScrollEvent OnScroll;
    TNotifyEvent OnDblClick;

    TSpinner* Spinner() const { return spinner_; }
    TMyComboBox* ComboBox() const { return combo_; }
    QPushButton* Button() const { return button_; }

    // Shows the spinner (numeric setting) or the list; the other is hidden.
    void ShowSpinner(bool spinner);
    void ShowButton(bool on);
    bool IsEditable() const;
    // Shows or hides the row; a disabled row has a spinner without its button
    // and both editors disabled. A row shown for the first time takes the
    // stored font size and indent.
    void Activate(bool visible, bool enabled);
    void SetFontAndMargin(int size, int indent);
    void Highlight(bool on);
    void NotifyChange();
    void FireScroll(TScrollCode code, int& value);

    QString Caption() const { return caption_; }
    // In a layout the panel asks for its editor's height: without a hint a
    // column of panels is squeezed to nothing.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void SetCaption(const QString& caption);

    // Owner data.
    int Group = 0;
    int FontSize = 0;
    int Indent = kDefaultIndent;  // the caption's width
    int SettingId = 0;
    int BitNumber = -1;           // the bit of the setting edited, -1 for the whole value
    bool OwnCaption = false;      // the owner writes the caption (an injector's number); a translation leaves it
    std::string BaseFormat;       // the spinner's picture without decorations the owner adds
    std::string NameText;
    std::array<std::uint8_t, 32> Data{};

    // The editors' top margin and the button's bottom margin of the last layout.
    int EditorTopMargin() const { return topMargin_; }
    int ButtonBottomMargin() const { return bottomMargin_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void OnSpinnerScroll(TScrollCode code, int& position);
    void OnListChange();
    void LayoutEditors();
    void SetCaptionUnderlined(bool on);
    int EditorHeight() const;

    TSpinner* spinner_;
    TMyComboBox* combo_;
    QPushButton* button_;
    QString caption_;
    int value_ = 0;
    int indent_ = kDefaultIndent;
    int topMargin_ = 0;
    int bottomMargin_ = 0;
    bool layingOut_ = false;  // the editors' geometry is being set here, not by themselves
    int buttonWidth_ = 75;
};

}  // namespace Vcl::Ixenctrls
