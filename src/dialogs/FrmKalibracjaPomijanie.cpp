/*
 * Builds the calibration notice tool window: bold message text above a button row, all painted in
 * one state colour. SetState picks the look, shows either the close button or the continue and end
 * pair, paints every part and records the state. showEvent then reads that state to choose the
 * focus. Each button's click reaches OnButton with the button itself.
 */
#include "dialogs/FrmKalibracjaPomijanie.h"
#include "dialogs/SharedTextTags.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "ui/ComponentTag.h"
#include "ui/VclColor.h"

namespace {

using dialogs::kCloseTag;

// [6]001900 "Close", [6]745300 "Continue", [6]745400 "End calibration".
constexpr std::int32_t kContinueTag = 7453;
constexpr std::int32_t kEndTag = 7454;

// Each state's buttons and the colour of its text, panels and window (red in the low byte).
struct StateLook {
    bool close;
    bool answer;  // continue and end calibration
    std::uint32_t colour;
};
constexpr StateLook kFaultLook{true, false, 0x4F4FFF};     // red
constexpr StateLook kQuestionLook{false, true, 0x91FFFF};  // yellow
constexpr StateLook kResultLook{true, false, 0x00B75B};    // green

// Setting both Window and Base lets the text editor take the colour as well as plain widgets;
// autoFillBackground makes each widget paint it.
void Paint(QWidget* widget, std::uint32_t colour) {
    QPalette palette = widget->palette();
    const QColor c = ui::ToQColor(ui::TColor(colour));
    palette.setColor(QPalette::Window, c);
    palette.setColor(QPalette::Base, c);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

TFrmKalibracjaPomijanie::TFrmKalibracjaPomijanie(QWidget* owner) : QWidget(owner, Qt::Tool) {
    setObjectName(QStringLiteral("FrmKalibracjaPomijanie"));
    ui::SetTag(this, kFormTag);
    resize(kDesignedSize);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    auto* column = new QVBoxLayout(this);
    pnlGlowny = new QWidget(this);
    pnlGlowny->setObjectName(QStringLiteral("pnlGlowny"));
    auto* main = new QVBoxLayout(pnlGlowny);
    rchedtKomunikat = new QTextEdit(pnlGlowny);
    rchedtKomunikat->setObjectName(QStringLiteral("rchedtKomunikat"));
    rchedtKomunikat->setReadOnly(true);
    rchedtKomunikat->setFrameShape(QFrame::NoFrame);
    main->addWidget(rchedtKomunikat);
    column->addWidget(pnlGlowny, 1);

    pnlPrzyciski = new QWidget(this);
    pnlPrzyciski->setObjectName(QStringLiteral("pnlPrzyciski"));
    auto* row = new QHBoxLayout(pnlPrzyciski);
    // Each button passes itself to OnButton, so one handler can tell the three apart; with
    // OnButton unset, clicks do nothing.
    const auto button = [this](const char* name, std::int32_t tag) {
        auto* b = new QPushButton(pnlPrzyciski);
        b->setObjectName(QString::fromLatin1(name));
        ui::SetTag(b, tag);
        connect(b, &QPushButton::clicked, this, [this, b] {
            if (OnButton) OnButton(b);
        });
        return b;
    };
    btnZamknijOkno = button("btnZamknijOkno", kCloseTag);
    btnKontynuuj = button("btnKontynuuj", kContinueTag);
    btnPrzerwijKalibracje = button("btnPrzerwijKalibracje", kEndTag);
    row->addWidget(btnKontynuuj);
    row->addStretch(1);
    row->addWidget(btnZamknijOkno);
    row->addWidget(btnPrzerwijKalibracje);  // the right end of the row
    column->addWidget(pnlPrzyciski);
    // Starts in the fault look, matching state_'s initial 0.
    SetState(cnsFault);
}

void TFrmKalibracjaPomijanie::SetState(int state) {
    // Any state other than question or result takes the fault look, out-of-range values included:
    // 7 shows only the close button, in red.
    const StateLook& look = state == cnsQuestion ? kQuestionLook : state == cnsResult ? kResultLook : kFaultLook;
    btnZamknijOkno->setVisible(look.close);
    btnKontynuuj->setVisible(look.answer);
    btnPrzerwijKalibracje->setVisible(look.answer);
    // The window, both panels and the text area are all painted, so none keeps the default
    // background.
    for (QWidget* w : {static_cast<QWidget*>(this), pnlGlowny, pnlPrzyciski, static_cast<QWidget*>(rchedtKomunikat)})
        Paint(w, look.colour);
    state_ = state;
}

void TFrmKalibracjaPomijanie::SetText(const std::string& text) {
    // The same text set again leaves the editor untouched.
    if (Text() == text) return;
    rchedtKomunikat->setPlainText(QString::fromStdString(text));
}

std::string TFrmKalibracjaPomijanie::Text() const { return rchedtKomunikat->toPlainText().toStdString(); }

void TFrmKalibracjaPomijanie::showEvent(QShowEvent* event) {
    // Focus is chosen from state_, so SetState must come before show for the right button to get
    // it.
    QWidget::showEvent(event);
    // A focus that cannot be given (the window not active yet) is simply not given.
    (state_ == cnsQuestion ? btnKontynuuj : btnZamknijOkno)->setFocus();
}
