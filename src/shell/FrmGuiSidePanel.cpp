// The side panel beside the pages: shown with a page in the tab view, hidden
// on the start view, and collapsed or expanded by the narrow toggle strip on
// its edge (">" collapses it, "<" brings it back). Expanded, the layout pass
// gives it its share of the window as the width it asks for, not as a fixed
// width: the row keeps the pages' and its contents' minimum only, so a
// narrower window shrinks the panel instead of being held wide. It holds the
// status panels on top (work mode and ignition side by side, the connection
// state under them) and, below them, the readings column the pages place in
// it; the layout pass gives the readings their share of its height.
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "shell/FrmGui.h"
#include "shell/LayoutScaling.h"
#include "ui/Hint.h"
#include "ui/WindowUpdateFreeze.h"

namespace {

constexpr int kToggleWidth = 14;
// The room the side panel's contents take before the layout pass sizes it.
constexpr int kContentMinimumWidth = 160;
constexpr const char* kCollapseCaption = ">";
constexpr const char* kExpandCaption = "<";
// The status panels: a 9-point bold caption with this much room above and below it.
constexpr int kStatusPanelPointSize = 9;
constexpr int kStatusPanelPadding = 3;

// The panel asks for the width the layout pass gave it; collapsed, it is fixed at its toggle strip.
// A new height asks for a pass: the readings' share follows the panel's height.
class SidePanel : public QWidget {
public:
    SidePanel(QWidget* parent, TFrmGui* window) : QWidget(parent), window_(window) {}
    void Expand(int width) {
        expanded_ = width;
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        updateGeometry();
    }
    QSize sizeHint() const override {
        QSize hint = QWidget::sizeHint();
        if (expanded_ > 0) hint.setWidth(expanded_);
        return hint;
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (event->oldSize().height() != height()) window_->RequestLayout();
    }

private:
    TFrmGui* window_;
    int expanded_ = 0;  // none yet: the contents' own width
};

QLabel* StatusPanel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(kStatusPanelPointSize);
    label->setFont(font);
    // Fixed, shown or hidden: the readings' share counts the panels' height either way.
    label->setFixedHeight(QFontMetrics(font).height() + 2 * kStatusPanelPadding);
    return label;
}

// A click anywhere on the toggle strip.
class ToggleClick : public QObject {
public:
    ToggleClick(QLabel* strip, TFrmGui* window) : QObject(strip), strip_(strip), window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == strip_ && event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            strip_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            window_->pnlPokazUkryjPanelBocznyClick();
            return true;
        }
        return false;
    }

private:
    QLabel* strip_;
    TFrmGui* window_;
};

}  // namespace

void TFrmGui::buildSidePanel(QLayout* column) {
    auto* row = new QWidget(column->parentWidget());
    row->setObjectName(QStringLiteral("pnlWidokStron"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    delete column->replaceWidget(widokStron_, row);  // the item that held it
    widokStron_->setParent(row);
    rowLayout->addWidget(widokStron_, 1);

    pnlBoczny = new SidePanel(row, this);
    pnlBoczny->setObjectName(QStringLiteral("pnlBoczny"));
    auto* sideLayout = new QHBoxLayout(pnlBoczny);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(2);
    pnlPokazUkryjPanelBoczny = new QLabel(QString::fromLatin1(kCollapseCaption), pnlBoczny);
    pnlPokazUkryjPanelBoczny->setObjectName(QStringLiteral("pnlPokazUkryjPanelBoczny"));
    pnlPokazUkryjPanelBoczny->setFixedWidth(kToggleWidth);
    pnlPokazUkryjPanelBoczny->setAlignment(Qt::AlignCenter);
    pnlPokazUkryjPanelBoczny->setFrameShape(QFrame::StyledPanel);
    pnlPokazUkryjPanelBoczny->setCursor(Qt::PointingHandCursor);
    pnlPokazUkryjPanelBoczny->installEventFilter(new ToggleClick(pnlPokazUkryjPanelBoczny, this));
    auto* contents = new QWidget(pnlBoczny);
    contents->setObjectName(QStringLiteral("pnlBocznyZawartosc"));
    contents->setMinimumWidth(kContentMinimumWidth);
    sidePanelColumn_ = new QVBoxLayout(contents);
    sidePanelColumn_->setContentsMargins(0, 0, 0, 0);
    sidePanelColumn_->setSpacing(0);
    auto* statusPanels = new QWidget(contents);
    statusPanels->setObjectName(QStringLiteral("GridPanel21"));
    auto* grid = new QGridLayout(statusPanels);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    pnlTrybPracy = StatusPanel(statusPanels, "pnlTrybPracy");
    pnlStanStacyjki = StatusPanel(statusPanels, "pnlStanStacyjki");
    pnlStanPolaczenia = StatusPanel(statusPanels, "pnlStanPolaczenia");
    // The work-mode panel always shows its hint; the connection panel's follows its state.
    ui::SetShowHint(pnlTrybPracy, true);
    grid->addWidget(pnlTrybPracy, 0, 0);
    grid->addWidget(pnlStanStacyjki, 0, 1);
    grid->addWidget(pnlStanPolaczenia, 1, 0, 1, 2);
    sidePanelColumn_->addWidget(statusPanels);
    sideLayout->addWidget(pnlPokazUkryjPanelBoczny);
    sideLayout->addWidget(contents, 1);
    rowLayout->addWidget(pnlBoczny);
    pnlBoczny->hide();  // the start view has no side panel
}

void TFrmGui::placeInSidePanel(QWidget* part) { sidePanelColumn_->addWidget(part, 1); }

void TFrmGui::showSidePanel() {
    pnlBoczny->show();
    // Until a layout pass sizes it, the expanded width is the one the panel first takes.
    if (SzerokoscPaneluBocznego == 0 && !PanelBocznyUkryty)
        SzerokoscPaneluBocznego = std::max(pnlBoczny->width(), pnlBoczny->sizeHint().width());
}

void TFrmGui::ToggleSidePanel() {
    {
        ui::WindowUpdateFreeze freeze(this);
        if (PanelBocznyUkryty) {
            static_cast<SidePanel*>(pnlBoczny)->Expand(SzerokoscPaneluBocznego);
            pnlPokazUkryjPanelBoczny->setText(QString::fromLatin1(kCollapseCaption));
        } else {
            if (SzerokoscPaneluBocznego == 0) SzerokoscPaneluBocznego = pnlBoczny->sizeHint().width();
            pnlBoczny->setFixedWidth(pnlPokazUkryjPanelBoczny->width() + 2);
            pnlPokazUkryjPanelBoczny->setText(QString::fromLatin1(kExpandCaption));
        }
        PanelBocznyUkryty = !PanelBocznyUkryty;
    }
    RequestLayout();
}

void TFrmGui::pnlPokazUkryjPanelBocznyClick() {
    if (BlokadaLaczenia) return;
    ToggleSidePanel();
}

void TFrmGui::sizeSidePanel() {
    if (PanelBocznyUkryty) return;  // collapsed, it keeps its toggle's width
    const int pages = std::max(widokStron_->minimumWidth(), widokStron_->minimumSizeHint().width());
    SzerokoscPaneluBocznego = shell::layout::ExpandedSidePanelWidth(width(), pnlBoczny->parentWidget()->width(), pages,
                                                                    pnlBoczny->minimumSizeHint().width());
    static_cast<SidePanel*>(pnlBoczny)->Expand(SzerokoscPaneluBocznego);
}

std::optional<int> TFrmGui::sidePanelReadingsBox(int injectionHeader) const {
    // Collapsed or hidden, the panel's height says nothing of the readings' room: they keep their size.
    if (PanelBocznyUkryty || pnlBoczny->isHidden()) return std::nullopt;
    using namespace shell::layout;
    return ReadingsBoxHeight(
        ReadingsHeight({pnlBoczny->height(), pnlStanPolaczenia->height(), pnlStanStacyjki->height(), injectionHeader}));
}
