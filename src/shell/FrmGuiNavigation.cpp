// Tab navigation: the start view (a grid of large buttons, one a visible
// page), the single-page view (one page alone with its previous and next
// pages and "Back"), and the rule that no page change happens while
// controller firmware is written or a calibration runs.
//
// The pages always stay in PageControlMain, so page indices never change; the
// single-page view is PageControlMain with its tab strip hidden below the
// view's own header.
#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "model/Sterownik.h"
#include "shell/FrmGui.h"
#include "shell/MenuPictures.h"
#include "shell/ProgramVersion.h"
#include "ui/ComponentTag.h"
#include "ui/MessageBox.h"

namespace {

constexpr int kStartButtons = 12;
constexpr std::int32_t kMenuBackTag = -600603500;    // [6]003500 "Back"
constexpr std::int32_t kFullScreenTag = -600650400;  // [6]050400 "Full screen"
constexpr int kStartColumns = 4;
// The pages' place shows the start view or the pages (alone or on their tabs).
constexpr int kStartViewIndex = 0;
constexpr int kPagesViewIndex = 1;
// The page a start-view or single-view button stands for.
constexpr const char* kPageProperty = "halvanePage";
// A start-view button's least size: room for the longest page caption at the smallest font the pass
// gives it. The start view shares its place with the pages, so a row of kStartColumns of them sets the
// pages' minimum width; a wider one would leave no room for the side panel's share at the default window.
constexpr QSize kStartButtonMinimumSize(120, 90);

// The start view scrolls up and down only: its buttons' least width stays part of the pages' minimum
// width, which the side panel's share is worked out beside.
class TStartView : public QScrollArea {
public:
    explicit TStartView(QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    QSize minimumSizeHint() const override {
        QSize least = QScrollArea::minimumSizeHint();
        if (widget()) least.setWidth(std::max(least.width(), widget()->minimumSizeHint().width()));
        return least;
    }
};

int PageOf(const QObject* button) {
    const QVariant page = button->property(kPageProperty);
    return page.isValid() ? page.toInt() : -1;
}

// Refuses clicks on the tab strip while the window allows no page change.
class TabChangeGuard : public QObject {
public:
    TabChangeGuard(QTabBar* bar, TFrmGui* window) : QObject(bar), bar_(bar), window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == bar_ && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel ||
                                event->type() == QEvent::KeyPress))
            return !window_->PageControlMainCanChange();
        return false;
    }

private:
    QTabBar* bar_;
    TFrmGui* window_;
};

}  // namespace

void TFrmGui::buildNavigation(QLayout* column) {
    widokStron_ = new QStackedWidget(centralWidget());
    widokStron_->setObjectName(QStringLiteral("pnlGlowny"));

    // The start view shares the pages' place, and scrolls as they do where the window leaves it less than
    // its buttons' least size: it never raises the window's minimum height, which the bottom panel's
    // readings share on the smallest screen.
    auto* startView = new TStartView(widokStron_);
    startView->setObjectName(QStringLiteral("sboxTabButtons"));
    grdTabButtons = new QWidget(startView);
    grdTabButtons->setObjectName(QStringLiteral("grdTabButtons"));
    auto* grid = new QGridLayout(grdTabButtons);
    grid->setSpacing(12);
    for (int i = 0; i < kStartButtons; ++i) {
        auto* button = new QToolButton(grdTabButtons);
        button->setObjectName(QStringLiteral("btMenuOpt%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        button->setMinimumSize(kStartButtonMinimumSize);
        // The layout pass fits the font to the button: its text never sizes the button back.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        QFont font = button->font();
        font.setPointSize(12);
        font.setBold(true);
        button->setFont(font);
        connect(button, &QToolButton::clicked, this, [this, button] { btMenuOptClick(button); });
        grid->addWidget(button, i / kStartColumns, i % kStartColumns);
        btMenuOpt.push_back(button);
    }

    auto* pages = new QWidget(widokStron_);
    auto* pageColumn = new QVBoxLayout(pages);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    grdTabFull = new QWidget(pages);
    grdTabFull->setObjectName(QStringLiteral("grdTabFull"));
    auto* header = new QHBoxLayout(grdTabFull);
    header->setContentsMargins(4, 4, 4, 4);
    btMenuB01 = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), QString(), grdTabFull);
    btMenuB01->setObjectName(QStringLiteral("btMenuB01"));
    btMenuB02 = new QPushButton(QStringLiteral("Back"), grdTabFull);
    btMenuB02->setObjectName(QStringLiteral("btMenuB02"));
    ui::SetTag(btMenuB02, kMenuBackTag);
    btMenuB03 = new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), QString(), grdTabFull);
    btMenuB03->setObjectName(QStringLiteral("btMenuB03"));
    btMenuB03->setLayoutDirection(Qt::RightToLeft);  // the arrow after the caption
    Panel134 = new QLabel(grdTabFull);
    Panel134->setObjectName(QStringLiteral("Panel134"));
    Panel134->setAlignment(Qt::AlignCenter);
    QFont captionFont = Panel134->font();
    captionFont.setPointSize(12);
    captionFont.setBold(true);
    Panel134->setFont(captionFont);
    header->addWidget(btMenuB01);
    header->addWidget(Panel134, 1);
    header->addWidget(btMenuB02);
    header->addWidget(btMenuB03);
    connect(btMenuB01, &QPushButton::clicked, this, [this] { btMenuB01Click(); });
    connect(btMenuB02, &QPushButton::clicked, this, [this] { btMenuB02Click(); });
    connect(btMenuB03, &QPushButton::clicked, this, [this] { btMenuB03Click(); });
    pageColumn->addWidget(grdTabFull);
    delete column->replaceWidget(PageControlMain, widokStron_);  // the item that held it
    PageControlMain->setParent(pages);
    pageColumn->addWidget(PageControlMain, 1);
    startView->setWidget(grdTabButtons);
    widokStron_->insertWidget(kStartViewIndex, startView);
    widokStron_->insertWidget(kPagesViewIndex, pages);
    PageControlMain->tabBar()->installEventFilter(new TabChangeGuard(PageControlMain->tabBar(), this));
    connectPageActivation();
    grdTabFull->hide();
    UpdateTabButtons();

    menuFullScreenView = new QAction(QStringLiteral("Full screen"), this);
    menuFullScreenView->setObjectName(QStringLiteral("menuFullScreenView"));
    ui::SetTag(menuFullScreenView, kFullScreenTag);
    menuFullScreenView->setCheckable(true);
    menuFullScreenView->setShortcut(QKeySequence(Qt::Key_F11));
    addAction(menuFullScreenView);  // the key works wherever the focus is in the window
    connect(menuFullScreenView, &QAction::triggered, this, [this] { menuFullScreenViewClick(); });
}

void TFrmGui::menuFullScreenViewClick() {
    if (menuFullScreenView->isChecked()) {
        widokPelnoekranowy_ = windowState();
        setWindowState(windowState() & ~Qt::WindowMaximized);  // a maximised window is made normal first
        setWindowState(Qt::WindowFullScreen);
    } else {
        setWindowState(widokPelnoekranowy_);
    }
    RequestLayout();
}

bool TFrmGui::PageControlMainCanChange() const {
    return !BlokadaZapisuFirmware && !Sterownik->KalibracjaAktywna();
}

bool TFrmGui::StartViewShowing() const { return widokStron_->currentIndex() == kStartViewIndex; }

bool TFrmGui::SinglePageViewShowing() const { return !StartViewShowing() && grdTabFull->isVisible(); }

void TFrmGui::ShowTab(int pageIndex, bool activate) {
    if (pageIndex < 0 || pageIndex >= PageControlMain->count()) return;
    if (!PageControlMainCanChange()) return;
    const bool alone = StartViewShowing() || SinglePageViewShowing();
    RestoreTabSheets();
    if (alone) {
        ShowTabFull(pageIndex, activate);
        return;
    }
    PageControlMain->setTabVisible(pageIndex, true);
    PageControlMain->setCurrentIndex(pageIndex);
    if (activate) OnPageActivated(pageIndex);
    else RequestLayout();
    showSidePanel();
}

void TFrmGui::ShowTabFull(int pageIndex, bool activate) {
    if (pageIndex < 0 || pageIndex >= PageControlMain->count()) return;
    RestoreTabSheets();
    DockTabSheet(pageIndex);
    if (activate) OnPageActivated(pageIndex);
    RequestLayout();
}

void TFrmGui::DockTabSheet(int pageIndex) {
    PageControlMain->setCurrentIndex(pageIndex);
    PageControlMain->tabBar()->hide();
    // The neighbours among the pages whose tab is visible.
    const auto neighbour = [this, pageIndex](QPushButton* button, int step) {
        int at = pageIndex + step;
        while (at >= 0 && at < PageControlMain->count() && !PageControlMain->isTabVisible(at)) at += step;
        const bool found = at >= 0 && at < PageControlMain->count();
        button->setProperty(kPageProperty, found ? at : -1);
        button->setText(found ? PageControlMain->tabText(at) : QString());
        button->setVisible(found);
    };
    neighbour(btMenuB01, -1);
    neighbour(btMenuB03, +1);
    Panel134->setText(PageControlMain->tabText(pageIndex));
    grdTabFull->show();
    pnlDolnyStanPolaczenia->show();  // the view has no side panel
    widokStron_->setCurrentIndex(kPagesViewIndex);
}

void TFrmGui::RestoreTabSheets() {
    grdTabFull->hide();
    pnlDolnyStanPolaczenia->hide();
    PageControlMain->tabBar()->show();
    PageControlMain->show();
    widokStron_->setCurrentIndex(kPagesViewIndex);
}

void TFrmGui::UpdateTabButtons() {
    std::size_t next = 0;
    for (int page = 0; page < PageControlMain->count() && next < btMenuOpt.size(); ++page) {
        if (!PageControlMain->isTabVisible(page)) continue;
        QToolButton* button = btMenuOpt[next++];
        button->setText(PageControlMain->tabText(page));
        button->setIcon(PageIcon(page));
        button->setProperty(kPageProperty, page);
        button->show();
    }
    for (; next < btMenuOpt.size(); ++next) {
        btMenuOpt[next]->setText(QString());
        btMenuOpt[next]->setIcon(QIcon());
        btMenuOpt[next]->setProperty(kPageProperty, -1);
        btMenuOpt[next]->hide();
    }
    // Rows left without a button take no room.
    auto* grid = static_cast<QGridLayout*>(grdTabButtons->layout());
    for (int row = 0; row < grid->rowCount(); ++row) {
        bool used = false;
        for (int column = 0; column < kStartColumns; ++column)
            if (QLayoutItem* item = grid->itemAtPosition(row, column); item && item->widget() && !item->widget()->isHidden())
                used = true;
        grid->setRowStretch(row, used ? 1 : 0);
    }
    // The single-page view's heading and neighbours are those of the page it shows. A page whose tab
    // goes away (the oscilloscope moved into its own window) leaves the body to the page the page
    // control turned to; with none left, the start view shows.
    if (grdTabFull->isVisibleTo(this)) {
        const int shown = PageControlMain->currentIndex();
        if (shown >= 0 && PageControlMain->isTabVisible(shown)) DockTabSheet(shown);
        else btMenuB02Click();
    }
    RequestLayout();
}

void TFrmGui::SetTabVisible(int pageIndex, bool visible) {
    if (pageIndex < 0 || pageIndex >= PageControlMain->count()) return;
    PageControlMain->setTabVisible(pageIndex, visible);
    UpdateTabButtons();
}

bool TFrmGui::IsTabShowing(int pageIndex) const {
    return PageControlMain->currentIndex() == pageIndex && !StartViewShowing();
}

void TFrmGui::btMenuOptClick(QObject* button) {
    const int page = PageOf(button);
    if (page >= 0) ShowTab(page, true);
}

void TFrmGui::btMenuB01Click() { btMenuOptClick(btMenuB01); }

void TFrmGui::btMenuB03Click() { btMenuOptClick(btMenuB03); }

void TFrmGui::btMenuB02Click() {
    pnlBoczny->hide();  // the start view has no side panel
    RestoreTabSheets();
    widokStron_->setCurrentIndex(kStartViewIndex);
    RequestLayout();
}

std::string TFrmGui::UpdateTitle(int kind) const {
    if (kind == 1) return {};
    return std::string(ui::kProductCaption) + " ver. " + std::string(shell::kFileVersion) + " [RC " + "2" + "]";
}
