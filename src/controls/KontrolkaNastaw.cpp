#include "controls/KontrolkaNastaw.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>

#include "ui/ComponentTag.h"
#include "ui/VclColor.h"

namespace Vcl::Ixenctrls {

namespace {
// The editors' font until the owner's layout pass sets one.
constexpr int kEditorPointSize = 7;

void SetPointSize(QWidget* w, int size, bool bold) {
    QFont f = w->font();
    if (size > 0) f.setPointSize(size);
    f.setBold(bold);
    f.setUnderline(false);  // set, so that the name's underline does not pass on to the editors
    w->setFont(f);
}
}  // namespace

TKontrolkaNastaw::TKontrolkaNastaw(QWidget* parent)
    : QFrame(parent), spinner_(new TSpinner(this)), combo_(new TMyComboBox(this)), button_(new QPushButton(this)) {
    setObjectName(QStringLiteral("TKontrolkaNastaw"));
    setFrameShape(QFrame::NoFrame);
    resize(kDefaultWidth, 25);

    button_->setObjectName(QStringLiteral("button"));
    button_->setText(QStringLiteral("..."));
    ui::SetTag(button_, -1);
    // Parts of this control, not of the form it sits on: no translation by Tag reaches them.
    for (QObject* part : {static_cast<QObject*>(spinner_), static_cast<QObject*>(combo_), static_cast<QObject*>(button_)})
        ui::SetOwnedElsewhere(part);
    button_->setCursor(Qt::PointingHandCursor);
    button_->hide();
    connect(button_, &QPushButton::clicked, this, [this] {
        if (OnButtonClick) OnButtonClick(this);
    });

    spinner_->SetAutoSize(true);
    spinner_->SetAlignment(taLeftJustify);
    SetPointSize(spinner_, kEditorPointSize, true);
    spinner_->hide();
    spinner_->OnScroll = [this](TSpinner*, TScrollCode code, int& p) { OnSpinnerScroll(code, p); };
    spinner_->OnChange = [this](TSpinner*) { NotifyChange(); };

    combo_->setMaxVisibleItems(50);
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo_->setEditable(false);
    SetPointSize(combo_, kEditorPointSize, true);
    combo_->OnChange = [this](TMyComboBox*) { OnListChange(); };

    // The spinner sizes itself to its font: the row's height follows it.
    spinner_->installEventFilter(this);
    // Focus entering or leaving the row underlines its name.
    for (QWidget* w : {static_cast<QWidget*>(spinner_->findChild<QLineEdit*>()), static_cast<QWidget*>(combo_),
                       static_cast<QWidget*>(button_)})
        if (w) w->installEventFilter(this);
    LayoutEditors();
}

void TKontrolkaNastaw::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TKontrolkaNastaw::ShowSpinner(bool spinner) {
    spinner_->setVisible(spinner);
    combo_->setVisible(!spinner);
    LayoutEditors();
}

void TKontrolkaNastaw::ShowButton(bool on) {
    button_->setVisible(on);
    LayoutEditors();
}

bool TKontrolkaNastaw::IsEditable() const { return !spinner_->isHidden(); }

void TKontrolkaNastaw::SetValue(int v) {
    value_ = v;
    spinner_->SetPosition(v);
    combo_->setCurrentIndex(combo_->IndexOfValue(v));
}

void TKontrolkaNastaw::SetMappedValue(int v) {
    const int index = combo_->IndexOfValue(v);
    combo_->setCurrentIndex(index);
    value_ = index >= 0 ? v : -1;
}

void TKontrolkaNastaw::Activate(bool visible, bool enabled) {
    if (visible && isHidden()) SetFontAndMargin(FontSize, Indent);
    setVisible(visible);
    spinner_->SetStyle(enabled ? ssAll : ssEdit);
    spinner_->setEnabled(enabled);
    combo_->setEnabled(enabled);
}

void TKontrolkaNastaw::SetFontAndMargin(int size, int indent) {
    indent_ = indent;
    QFont own = font();
    if (size > 0) own.setPointSize(size);
    setFont(own);
    SetPointSize(button_, size, false);
    SetPointSize(spinner_, size, true);
    SetPointSize(combo_, size, true);
    const int h = EditorHeight();
    buttonWidth_ = h;
    LayoutEditors();
    updateGeometry();  // the size hint follows the font
    update();
}

int TKontrolkaNastaw::EditorHeight() const {
    return spinner_->isHidden() ? combo_->sizeHint().height() : spinner_->height();
}

void TKontrolkaNastaw::LayoutEditors() {
    layingOut_ = true;
    const int h = EditorHeight();
    const int panel = height();
    topMargin_ = h < panel ? (panel - h + 1) / 2 : 0;
    bottomMargin_ = h < panel ? panel - h - topMargin_ : 0;
    const int buttonW = button_->isHidden() ? 0 : std::min(buttonWidth_, std::max(0, width() - indent_));
    const int editorW = std::max(0, width() - indent_ - buttonW);
    spinner_->setGeometry(indent_, topMargin_, editorW, spinner_->height());
    combo_->setGeometry(indent_, topMargin_, editorW, std::min(combo_->sizeHint().height(), std::max(panel - topMargin_, 0)));
    button_->setGeometry(indent_ + editorW, topMargin_, buttonW, std::max(0, panel - topMargin_ - bottomMargin_));
    layingOut_ = false;
}

void TKontrolkaNastaw::resizeEvent(QResizeEvent*) { LayoutEditors(); }

namespace {
// Room beside the caption for the narrowest useful editor, and the editor's
// width the panel asks for when there is room.
constexpr int kMinimumEditorWidth = 60;
constexpr int kEditorWidth = 180;
// A pixel above and below the editor, so neighbouring panels do not touch.
constexpr int kVerticalGap = 2;
}  // namespace

QSize TKontrolkaNastaw::sizeHint() const { return {indent_ + kEditorWidth, EditorHeight() + kVerticalGap}; }

// A list asks for the width of its longest item, so that a window with room shows its choice whole.
QSize TKontrolkaNastaw::minimumSizeHint() const {
    const int editor = combo_->isHidden() ? kMinimumEditorWidth : std::max(kMinimumEditorWidth, combo_->sizeHint().width());
    const int button = button_->isHidden() ? 0 : buttonWidth_;
    return {indent_ + editor + button, EditorHeight()};
}

void TKontrolkaNastaw::Highlight(bool on) {
    setAutoFillBackground(on);
    if (on) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, ui::ToQColor(kHighlightColor));
        setPalette(pal);
    } else {
        setPalette(QPalette());  // the parent's colour again
    }
}

void TKontrolkaNastaw::NotifyChange() {
    if (OnChange) OnChange(this);
}

void TKontrolkaNastaw::FireScroll(TScrollCode code, int& value) {
    if (OnScroll) OnScroll(this, code, value);
}

void TKontrolkaNastaw::OnSpinnerScroll(TScrollCode code, int& position) {
    FireScroll(code, position);
    if (code == scEndScroll) value_ = position;
}

void TKontrolkaNastaw::OnListChange() {
    const int i = combo_->currentIndex();
    int value = -1;
    if (i >= 0 && i < combo_->count()) {
        value = combo_->ItemValue(i);
        const int chosen = value;
        FireScroll(scEndScroll, value);
        if (value != chosen) combo_->setCurrentIndex(combo_->IndexOfValue(value));
    }
    value_ = value;
    NotifyChange();
}

void TKontrolkaNastaw::SetCaptionUnderlined(bool on) {
    QFont f = font();
    f.setUnderline(on);
    f.setBold(false);
    f.setItalic(false);
    f.setStrikeOut(false);
    setFont(f);
    update();
}

bool TKontrolkaNastaw::eventFilter(QObject* watched, QEvent* e) {
    if (watched == spinner_ && e->type() == QEvent::Resize) {
        LayoutEditors();
        updateGeometry();
        return false;
    }
    // A list sized to its contents resizes itself to its hint whenever its items change (a refresh of the
    // settings after any change): it is put back where the panel lays it, its new hint asked for.
    if (watched == combo_ && e->type() == QEvent::Resize && !layingOut_) {
        LayoutEditors();
        updateGeometry();
        return false;
    }
    if (e->type() == QEvent::FocusIn) SetCaptionUnderlined(true);
    else if (e->type() == QEvent::FocusOut && !isAncestorOf(QApplication::focusWidget())) SetCaptionUnderlined(false);
    return QFrame::eventFilter(watched, e);
}

void TKontrolkaNastaw::mouseDoubleClickEvent(QMouseEvent*) {
    if (OnDblClick) OnDblClick(this);
}

void TKontrolkaNastaw::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(kCaptionLeftMargin, 0, std::max(0, width() - kCaptionLeftMargin), height()),
               Qt::AlignLeft | Qt::AlignVCenter, caption_);
}

}  // namespace Vcl::Ixenctrls
