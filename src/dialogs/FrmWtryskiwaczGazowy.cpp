/*
 * Builds and drives the gas injector window: a scrolling column of setting rows, the injector
 * picture with one icon per injector, the two bank rows and the correction cells, with Close
 * below. The three pictures (4, 6 and 8 injectors) share one grid cell, and PictureOfCount picks
 * the one left visible. DrawInjectorIcons repaints that picture from its clean base with icons cut
 * from a strip, and skips the work when nothing it depends on changed. A mouse move records the
 * injector under the mouse and the cursor, and a press relies on both. Bank cell clicks reach
 * OnInjectorBankPanelClick through the event filter, which colours the cells and writes the bank
 * to the model.
 */
#include "dialogs/FrmWtryskiwaczGazowy.h"
#include "dialogs/SharedTextTags.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "dialogs/InjectorPictureRules.h"
#include "dialogs/SettingDialogForm.h"
#include "model/Sterownik.h"
#include "model/Writers.h"
#include "platform/Resources.h"
#include "shell/ModulJezyka.h"
#include "shell/SystemServices.h"
#include "ui/ComponentTag.h"
#include "ui/LimitedScrollArea.h"
#include "ui/VclColor.h"
#include "ui/WindowUpdateFreeze.h"

using namespace injectors;

namespace {

using dialogs::kCloseTag;
using dialogs::kNoConnectionText;

// Titles and buttons by Tag (section 6, key Tag x 100).
constexpr int kSettingsTitleTag = 17;    // "Gas injectors"
// The caption of the picture section; the other tags title the bank rows and the two correction
// columns.
constexpr int kPictureTitleTag = 176;    // "Permanent switch-off of gas injectors"
constexpr int kBank1TitleTag = 250, kBank2TitleTag = 251;
constexpr int kOpeningTitleTag = 63, kFlowTitleTag = 64;
// The bank an injector is in shows green (0, 128, 0); the other bank's cell the button face.
constexpr ui::TColor kMarkedBank = ui::Rgb(0, 128, 0);
// [11]025 "No connection with controller".
constexpr const char* kPictureNames[] = {"img4Wtryski", "img6Wtryskow", "img8Wtryskow"};
// Indexed like kPictureNames: index 0 is the 4-injector picture, and buildPictures gives only that
// one the narrow width.
constexpr const char* kPictureFiles[] = {"Injectors4.png", "Injectors6.png", "Injectors8.png"};
// One strip of kIconStates equal frames side by side, picked by icon state; a strip 90 pixels wide
// gives 30-pixel icons.
constexpr const char* kIconFile = "InjectorIcons.png";
// Also divides the strip's height out of InjectorAt's hit area, through its width.
constexpr int kIconStates = 3;
// The setting rows the settings controls fill.
constexpr const char* kSettingRows[] = {"pnlWtryskiwacz", "pnlBlokadaDotryskow", "pnlMinCzasWtryskuGazu",
                                        "pnlMinCzasWtryskuWartosc"};

// A missing resource leaves the image null; DrawInjectorIcons then returns early when the icon
// strip is null.
QImage NamedPicture(const char* name) {
    QImage image;
    if (const auto bytes = platform::FindResource(name)) image.loadFromData(bytes->data(), int(bytes->size()));
    return WithTransparentBackground(image);
}

// Sets only the object name, the alignment and the Tag; the label gets no text here.
QLabel* Title(QWidget* parent, const char* name, int tag) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    ui::SetTag(label, tag);
    return label;
}

// A child widget paints its palette's Window colour only with auto-fill on, so the fill needs both
// steps.
void Fill(QWidget* panel, ui::TColor colour) {
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, ui::ToQColor(colour));
    panel->setPalette(palette);
}

}  // namespace

// One injector picture: the picture at its own size in the middle of the control.
class TFrmWtryskiwaczGazowy::PictureView : public QWidget {
public:
    // Mouse tracking delivers moves with no button held, so injectorUnderMouse_ is current before
    // a press arrives.
    PictureView(TFrmWtryskiwaczGazowy& owner, QWidget* parent, int width) : QWidget(parent), owner_(owner) {
        setMouseTracking(true);
        setMinimumSize(width, kPictureHeight);
    }
    QImage image;

protected:
    // A picture wider than the control gets a negative offset and is clipped evenly on both sides.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage((width() - image.width()) / 2, (height() - image.height()) / 2, image);
    }
    // Passes widget coordinates; the owner maps them onto the picture with ToPicture.
    void mouseMoveEvent(QMouseEvent* e) override {
        owner_.OnInjectorPictureMouseMove(this, e->position().toPoint().x(), e->position().toPoint().y());
    }
    void mousePressEvent(QMouseEvent* e) override {
        owner_.OnInjectorPictureMouseDown(this, e->button(), e->position().toPoint().x(), e->position().toPoint().y());
    }

private:
    TFrmWtryskiwaczGazowy& owner_;
};

// With SetFixedSize the window takes its layout's size hint and cannot be resized by the user.
TFrmWtryskiwaczGazowy::TFrmWtryskiwaczGazowy(TSterownik& model, TModulJezyka& language, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), model_(model), language_(language) {
    setObjectName(QStringLiteral("FrmWtryskiwaczGazowy"));
    ui::SetTag(this, kCaptionTag);
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    // Eight injectors' rows are taller than a small monitor (and before a connection the window has
    // eight): they scroll there, Close stays in sight.
    auto* rowsArea = new ui::LimitedScrollArea(this);
    rowsArea->setObjectName(QStringLiteral("RowsArea"));
    auto* rows = new QWidget(rowsArea);
    auto* rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    // Given the rows while it is empty: the area sizes what it takes, and sizes worked out now would stay
    // as they are while the hidden window gets its settings' controls and its picture.
    rowsArea->setWidget(rows);

    // The four setting rows are empty containers; they are later found by name through Container
    // and filled from outside.
    rowsColumn->addWidget(Title(rows, "Panel2", kSettingsTitleTag));
    for (const char* name : kSettingRows) {
        auto* row = new QWidget(rows);
        row->setObjectName(QString::fromLatin1(name));
        (new QVBoxLayout(row))->setContentsMargins(0, 0, 0, 0);
        rowsColumn->addWidget(row);
    }

    auto* panel3 = new QWidget(rows);
    panel3->setObjectName(QStringLiteral("Panel3"));
    auto* pictureColumn = new QVBoxLayout(panel3);
    pictureColumn->setContentsMargins(0, 0, 0, 0);
    pictureColumn->addWidget(Title(panel3, "Panel3Title", kPictureTitleTag));
    auto* panel4 = new QWidget(panel3);
    panel4->setObjectName(QStringLiteral("Panel4"));
    pictureColumn->addWidget(panel4);
    buildPictures(panel4);
    rowsColumn->addWidget(panel3);

    buildBanks(rows);
    rowsColumn->addWidget(pnlWtryskiBanki_);
    buildCorrections(rows);
    rowsColumn->addWidget(gridPanel3_);
    column->addWidget(rowsArea);

    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("btnZamknijOkno"));
    ui::SetTag(close, kCloseTag);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    close_ = close;
    column->addWidget(close, 0, Qt::AlignRight);

    // Started by showEvent on each show.
    tmrFocus_ = CloseFocusTimer(*this, *close_);
}

// All three pictures go into grid cell (0,0) so they overlap; visibility decides which one shows.
// bases_ keeps each unpainted picture so a redraw starts clean.
void TFrmWtryskiwaczGazowy::buildPictures(QWidget* panel) {
    auto* stack = new QGridLayout(panel);
    stack->setContentsMargins(0, 0, 0, 0);
    icons_ = NamedPicture(kIconFile);
    for (std::size_t k = 0; k < pictures_.size(); ++k) {
        bases_[k] = NamedPicture(kPictureFiles[k]);
        auto* picture = new PictureView(*this, panel, k == 0 ? kNarrowWidth : kWideWidth);
        picture->setObjectName(QString::fromLatin1(kPictureNames[k]));
        picture->image = bases_[k];
        stack->addWidget(picture, 0, 0);
        pictures_[k] = picture;
    }
    // Eight injectors until the controller says otherwise.
    pictures_[0]->hide();
    pictures_[1]->hide();
}

// Hidden until ShowBanks shows it. Each cell's Tag encodes its index and bank, and
// OnInjectorBankPanelClick decodes it with BankCellOfTag.
void TFrmWtryskiwaczGazowy::buildBanks(QWidget* rows) {
    pnlWtryskiBanki_ = new QWidget(rows);
    pnlWtryskiBanki_->setObjectName(QStringLiteral("pnlWtryskiBanki"));
    auto* grid = new QGridLayout(pnlWtryskiBanki_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(Title(pnlWtryskiBanki_, "Panel10", kBank1TitleTag), 0, 0);
    grid->addWidget(Title(pnlWtryskiBanki_, "Panel13", kBank2TitleTag), 1, 0);
    for (int bank = 1; bank <= 2; ++bank) {
        auto* cells = new QWidget(pnlWtryskiBanki_);
        cells->setObjectName(QStringLiteral("grdpnlBank%1").arg(bank));
        auto* row = new QHBoxLayout(cells);
        row->setContentsMargins(0, 0, 0, 0);
        for (int index = 0; index < kMaxInjectors; ++index) {
            auto* cell = new QLabel(cells);
            // BankPanel rebuilds this exact name to find the cell, so both must change together.
            cell->setObjectName(QStringLiteral("pnlBank%1WG%2").arg(bank).arg(index + 1));
            ui::SetTag(cell, BankCellTag({index, bank}));
            cell->setAlignment(Qt::AlignCenter);
            cell->setFrameShape(QFrame::Panel);
            cell->setMinimumSize(28, 22);
            cell->setCursor(Qt::PointingHandCursor);
            // The window filters the cell's events; eventFilter turns a left release into a bank
            // click.
            cell->installEventFilter(this);
            row->addWidget(cell);
        }
        grid->addWidget(cells, bank - 1, 1);
    }
    pnlWtryskiBanki_->setVisible(false);
}

// Row 0 holds the headers, rows 1 to kMaxInjectors the containers pnlKOWk and pnlKPk, which stay
// empty here.
void TFrmWtryskiwaczGazowy::buildCorrections(QWidget* rows) {
    gridPanel3_ = new QWidget(rows);
    gridPanel3_->setObjectName(QStringLiteral("GridPanel3"));
    auto* grid = new QGridLayout(gridPanel3_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(Title(gridPanel3_, "Panel35", kOpeningTitleTag), 0, 0);
    grid->addWidget(Title(gridPanel3_, "Panel12", kFlowTitleTag), 0, 1);
    for (int k = 1; k <= kMaxInjectors; ++k)
        for (int column = 0; column < 2; ++column) {
            auto* cell = new QWidget(gridPanel3_);
            cell->setObjectName(QStringLiteral("%1%2").arg(column == 0 ? "pnlKOW" : "pnlKP").arg(k));
            (new QVBoxLayout(cell))->setContentsMargins(0, 0, 0, 0);
            grid->addWidget(cell, k, column);
        }
}

// findChild searches every descendant and returns nullptr when no child has the name.
QWidget* TFrmWtryskiwaczGazowy::Container(const std::string& name) const {
    return findChild<QWidget*>(QString::fromStdString(name));
}

// Takes a zero-based index but builds a one-based name: bank 2, index 4 gives "pnlBank2WG5"; an
// unknown name gives nullptr.
QWidget* TFrmWtryskiwaczGazowy::BankPanel(int bank, int index) const {
    return findChild<QWidget*>(QStringLiteral("pnlBank%1WG%2").arg(bank).arg(index + 1));
}

// The icons are drawn before the Show hook; the bank cells get their numbers and colours only
// after it.
void TFrmWtryskiwaczGazowy::Open(bool secondBank) {
    ShowBanks(secondBank);
    DrawInjectorIcons();
    if (Hooks.Show) Hooks.Show(*this);
    InitInjectorBankPanels();
}

// A count PictureOfCount rejects leaves the shown picture as it was; the freeze hides the swap in
// progress.
void TFrmWtryskiwaczGazowy::SetInjectorCount(int count) {
    const auto shown = PictureOfCount(count);
    if (!shown) return;
    ui::WindowUpdateFreeze freeze(this);
    for (std::size_t k = 0; k < pictures_.size(); ++k) pictures_[k]->setVisible(int(k) == *shown);
}

void TFrmWtryskiwaczGazowy::DrawInjectorIcons() {
    const int count = model_.GetControllerInfo().channels;
    const auto shown = PictureOfCount(count);
    if (!shown || icons_.isNull()) return;
    // Setting 179 and the transmission's channel mask, together with the picture, decide every
    // icon, so DrawnIcons compares these three to skip identical redraws.
    const std::uint32_t switchedOff = std::uint32_t(model_.GetSetting(179).value);
    const std::uint32_t mask = model_.GetTransmission().channelMask;
    const DrawnIcons now{*shown, switchedOff, mask};
    if (drawn_ == now) return;
    drawn_ = now;
    ui::WindowUpdateFreeze freeze(this);
    PictureView* picture = pictures_[std::size_t(*shown)];
    // Restarts from the base picture, so icons from an earlier draw do not remain under the new
    // ones.
    picture->image = bases_[std::size_t(*shown)];
    QPainter p(&picture->image);
    const int iconWidth = icons_.width() / kIconStates;
    // Icons go in DrawOrder's order at y 0 and x kIconLeft[injector - 1]; where they overlap, a
    // later icon covers an earlier one.
    for (const int injector : DrawOrder(count)) {
        const TIcon icon = IconOf(injector - 1, switchedOff, mask);
        p.drawImage(QPoint(kIconLeft[injector - 1], 0), icons_, QRect(icon * iconWidth, 0, iconWidth, icons_.height()));
    }
    picture->update();
}

// Sets the same cursor on all three pictures, so a picture swap keeps the last cursor.
void TFrmWtryskiwaczGazowy::OnInjectorPictureMouseMove(QWidget* image, int x, int y) {
    const int count = model_.GetControllerInfo().channels;
    const TPicturePoint at = ToPicture(count, x, y, image->width(), image->height());
    mouse_ = QPoint(at.x, at.y);
    injectorUnderMouse_ = InjectorAt(at, icons_.width() / kIconStates, icons_.height());
    cursor_ = ShowsHand(model_.IsLive(), injectorUnderMouse_, count) ? Qt::PointingHandCursor : Qt::ArrowCursor;
    for (PictureView* picture : pictures_) picture->setCursor(cursor_);
}

// The press position is ignored; the injector and cursor come from the last mouse move.
void TFrmWtryskiwaczGazowy::OnInjectorPictureMouseDown(QWidget*, Qt::MouseButton button, int, int) {
    const int count = model_.GetControllerInfo().channels;
    if (!ClickSwitches(model_.IsLive(), model_.KalibracjaAktywna(), button == Qt::LeftButton, injectorUnderMouse_,
                       cursor_ == Qt::PointingHandCursor, count))
        return;
    // injectorUnderMouse_ counts from 1, and the hook receives it counted from 0.
    if (Hooks.ToggleInjectorSwitchOff) Hooks.ToggleInjectorSwitchOff(injectorUnderMouse_ - 1, this);
}

// Each cell shows its one-based number in both banks before the visibility and colours are set.
void TFrmWtryskiwaczGazowy::InitInjectorBankPanels() {
    for (int bank = 1; bank <= 2; ++bank)
        for (int index = 0; index < kMaxInjectors; ++index)
            if (auto* cell = qobject_cast<QLabel*>(BankPanel(bank, index))) cell->setText(QString::number(index + 1));
    ShowInjectorBankPanels();
}

// When BankPanelsOfCount gives nothing, cells 5 to 8 keep their visibility, but the colours are
// still redrawn from the model without writing.
void TFrmWtryskiwaczGazowy::ShowInjectorBankPanels() {
    if (const auto shown = BankPanelsOfCount(model_.GetControllerInfo().channels))
        for (int bank = 1; bank <= 2; ++bank) {
            BankPanel(bank, 4)->setVisible(shown->fiveAndSix);
            BankPanel(bank, 5)->setVisible(shown->fiveAndSix);
            BankPanel(bank, 6)->setVisible(shown->sevenAndEight);
            BankPanel(bank, 7)->setVisible(shown->sevenAndEight);
        }
    for (int index = 0; index < kMaxInjectors; ++index) MarkInjectorBank(index, model_.InjectorBank(index), false);
}

// In file view clicks do nothing. Without a writable link the user gets the no-connection warning
// and nothing changes.
void TFrmWtryskiwaczGazowy::OnInjectorBankPanelClick(QWidget* panel) {
    if (Hooks.FileView && Hooks.FileView()) return;
    if (!model_.CanWrite(model::TWriter::InjectorSettings)) {
        if (Hooks.Warn) Hooks.Warn(this, language_.MessageText(kNoConnectionText));
        return;
    }
    const TBankCell cell = BankCellOfTag(int(ui::Tag(panel)));
    MarkInjectorBank(cell.index, cell.bank, true);
}

// When Busy reports true, neither the colours nor the model change. 3 - bank turns bank 1 into 2
// and 2 into 1, so exactly one cell of the pair shows green.
void TFrmWtryskiwaczGazowy::MarkInjectorBank(int index, int bank, bool write) {
    if (Hooks.Busy && Hooks.Busy()) return;
    if (QWidget* marked = BankPanel(bank, index)) Fill(marked, kMarkedBank);
    if (QWidget* other = BankPanel(3 - bank, index)) Fill(other, ui::clBtnFace);
    if (write) model_.SetInjectorBank(index, bank);
}

void TFrmWtryskiwaczGazowy::ShowBanks(bool secondBank) { pnlWtryskiBanki_->setVisible(secondBank); }

void TFrmWtryskiwaczGazowy::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    tmrFocus_->start();
}

// Escape closes the window; other keys go to the default handling.
void TFrmWtryskiwaczGazowy::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) close();
    else QWidget::keyPressEvent(event);
}

// The click counts only when the release falls inside the cell, so pressing and dragging off a
// cell cancels it. A handled release is consumed, and other events pass on.
bool TFrmWtryskiwaczGazowy::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* cell = qobject_cast<QWidget*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (cell && mouse->button() == Qt::LeftButton && cell->rect().contains(mouse->position().toPoint())) {
            OnInjectorBankPanelClick(cell);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// which runs from 0 to 2, in the order of kPictureFiles.
QWidget* TFrmWtryskiwaczGazowy::Picture(int which) const { return pictures_[std::size_t(which)]; }
