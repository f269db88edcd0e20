// The layout pass of the main window: a burst of resizes makes one pass, a
// pass settles (its own font changes ask for no further passes), the settings
// controls take the fitted font, the start view's buttons fit their fonts to
// three window sizes and the side panel gives the readings their share at
// three (pictures); a pass of the window's own layout makes no animation
// object; live frames with new readings ask for no layout pass.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QTabWidget>
#include <QToolButton>
#include <cstdint>
#include <set>
#include <vector>

#include "controls/KontrolkaPB.h"
#include "gui_common/FindWidget.h"
#include "gui_common/ReferenceImage.h"
#include "gui_common/TemporaryHome.h"
#include "gui_common/WindowParts.h"
#include "model/ControllerEvent.h"
#include "model/Sterownik.h"
#include "pages/ReadingsPanelGeometry.h"
#include "shell/LayoutScaling.h"
#include "shell/PageRegistry.h"

namespace {

struct LayoutPass : gui_test::TemporaryHome {
    LayoutPass() : TemporaryHome("layout-pass") {}
};

TEST_F(LayoutPass, ABurstOfResizesMakesOnePassAndAPassSettles) {
    auto window = Start();
    Settle();
    const int before = window->LayoutPasses;
    for (int width = 900; width < 1000; width += 10) window->resize(width, 700);
    Settle();
    EXPECT_EQ(window->LayoutPasses, before + 1);
    // Nothing the pass changed asks for another one.
    Settle();
    EXPECT_EQ(window->LayoutPasses, before + 1);
    EXPECT_FALSE(window->UkladDoPrzeliczenia);
}

TEST_F(LayoutPass, TheWindowsOwnLayoutPassMakesNoAnimationOfItsCentralWidget) {
    auto window = Start();
    Settle();
    QWidget* central = window->centralWidget();
    ASSERT_NE(central, nullptr);
    for (int pass = 0; pass < 3; ++pass) {
        window->layout()->invalidate();
        window->layout()->activate();
        EXPECT_TRUE(central->findChildren<QPropertyAnimation*>(Qt::FindDirectChildrenOnly).empty()) << pass;
        Settle();
    }
}

// Counts the layout requests of every widget and keeps the widgets painted.
struct LayoutRequestsAndPaints : QObject {
    int layoutRequests = 0;
    std::set<QWidget*> painted;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest && watched->isWidgetType()) ++layoutRequests;
        if (event->type() == QEvent::Paint) painted.insert(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }
};

// New readings in every frame change texts only: no layout request (the window's own or one of the
// readings' rows, which would climb to the window) while the side readings and the bottom panel's
// values follow each frame; in the bottom panel only the values are painted again, not the rows,
// grids and panel under them.
TEST_F(LayoutPass, LiveFramesWithNewReadingsAskForNoLayoutPass) {
    auto window = StartWithTheReadingsShown();
    auto& model = *window->Sterownik;
    std::vector<std::uint8_t> frame(512, 0);
    const auto feed = [&](int n) {
        for (int id = 1; id <= 28; ++id) model.GetLiveParameter(id).value = 10.0 * n + id;
        window->OnControllerEvent(ceLiveFrame, frame.data(), std::int32_t(frame.size()));
        Settle();
    };
    const auto shownValues = [&] {
        std::vector<QString> texts;
        for (const auto* item : window->findChildren<Vcl::Ixenctrls::TKontrolkaPB*>())
            if (item->isVisible()) texts.push_back(item->Caption());
        for (const char* grid : {"GridPanel26", "GridPanel28"})
            for (const auto& row : gui_test::BottomPanelRows(*window, grid))
                for (const QLabel* value : row.values)
                    if (value->isVisible()) texts.push_back(value->text());
        return texts;
    };
    // The first frames show the link as live and the work-state news of the engine's start.
    feed(0);
    feed(1);
    LayoutRequestsAndPaints seen;
    qApp->installEventFilter(&seen);
    for (int n = 2; n < 7; ++n) {
        const std::vector<QString> before = shownValues();
        feed(n);
        const std::vector<QString> after = shownValues();
        ASSERT_EQ(after.size(), before.size());
        ASSERT_GE(after.size(), 20u);  // both readings' places shown
        for (std::size_t i = 0; i < after.size(); ++i) EXPECT_NE(after[i], before[i]) << n << " " << i;
    }
    qApp->removeEventFilter(&seen);
    EXPECT_EQ(seen.layoutRequests, 0);
    const QWidget* bottom = gui_test::Find<QWidget>(*window, "pnlReadings");
    int values = 0;
    for (const QWidget* widget : seen.painted)
        if (widget == bottom || bottom->isAncestorOf(widget)) {
            EXPECT_EQ(widget->objectName().toStdString(), "pnlReadingItemValue");
            ++values;
        }
    EXPECT_GE(values, 10);
}

TEST_F(LayoutPass, TheSettingsControlsOfTheWindowsGroupsTakeTheFittedFont) {
    auto window = Start();
    window->resize(1100, 760);
    // The settings page showing, its captions measured by the translation, then a pass.
    window->ShowTab(PageIndex(TPageId::Settings), true);
    window->TranslateSelf();
    Settle();
    EXPECT_GE(window->RozmiarCzcionkiNastaw, shell::layout::kSettingFontMin);
    EXPECT_LE(window->RozmiarCzcionkiNastaw, shell::layout::kSettingFontStart);
    EXPECT_GT(window->SzerokoscOpisowNastaw, 0);
    int fitted = 0, vehicle = 0;
    const QWidget* vehiclePage = gui_test::Find<QWidget>(*window, SheetName(TPageId::Vehicle));
    for (const auto* c : gui_test::SettingControls(*window)) {
        if (c->Group == 0) {
            EXPECT_EQ(c->FontSize, window->RozmiarCzcionkiNastaw) << c->SettingId;
            EXPECT_EQ(c->Indent, window->SzerokoscOpisowNastaw + 5) << c->SettingId;
            ++fitted;
        } else if (c->Group == 2) {
            // The vehicle's own settings stand on its page, in its data's font, captions as wide as the settings'.
            EXPECT_TRUE(vehiclePage->isAncestorOf(c)) << c->SettingId;
            EXPECT_EQ(c->FontSize, shell::layout::PanelFontSize(window->RozmiarCzcionkiNastaw)) << c->SettingId;
            EXPECT_EQ(c->font().pointSize(), c->FontSize) << c->SettingId;
            EXPECT_EQ(c->Indent, window->SzerokoscOpisowNastaw) << c->SettingId;
            ++vehicle;
        } else if (c->Group == 1) {
            EXPECT_EQ(c->FontSize, 11) << c->SettingId;  // the dialogs keep their fixed font
        }
    }
    EXPECT_GT(fitted, 0);
    EXPECT_EQ(vehicle, 2);
    // The vehicle page's data take a point more.
    EXPECT_EQ(gui_test::Find<QLineEdit>(*window, "edtInfoVin")->font().pointSize(),
              shell::layout::PanelFontSize(window->RozmiarCzcionkiNastaw));
}

TEST_F(LayoutPass, TheStartViewsButtonsFitTheirFontsToTheWindow) {
    auto window = Start();
    const struct {
        int width, height;
        const char* reference;
    } sizes[] = {{800, 560, "start-view-800"}, {1024, 700, "start-view-1024"}, {1400, 900, "start-view-1400"}};
    int previousFont = 0;
    for (const auto& size : sizes) {
        window->resize(size.width, size.height);
        Settle();
        auto* buttons = gui_test::Find<QWidget>(*window, "grdTabButtons");
        // The settings page's button: the rule's font beside its picture, one pixel smaller at a
        // time only while the caption would not fit.
        auto* shortCaption = gui_test::Find<QToolButton>(*window, "btMenuOpt02");
        const int font = shortCaption->font().pixelSize();
        const int picture = shortCaption->iconSize().width();
        const int rule = shell::layout::TabButtonFontHeight(shortCaption->height() - 6,
                                                            shortCaption->width() - 6 - picture, true);
        const int room = shell::layout::TabButtonCaptionRoom(shortCaption->width(), picture);
        QFont larger = shortCaption->font();
        larger.setPixelSize(font + 1);
        EXPECT_TRUE(font == rule || (font < rule && QFontMetrics(larger).horizontalAdvance(shortCaption->text()) > room))
            << font << " against the rule's " << rule;
        // Every button carries its page's picture, as large as fits beside half the button, and its
        // caption fits on one line beside it: a long one takes a smaller font than the rule's.
        for (auto* button : buttons->findChildren<QToolButton*>()) {
            if (button->isHidden()) continue;
            EXPECT_FALSE(button->icon().isNull()) << button->text().toStdString();
            EXPECT_EQ(button->iconSize(), shortCaption->iconSize()) << button->text().toStdString();
            EXPECT_FALSE(button->text().contains(QLatin1Char('\n'))) << button->text().toStdString();
            EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), room)
                << button->text().toStdString();
        }
        EXPECT_GE(picture, 32) << size.reference;
        EXPECT_GT(font, previousFont) << size.reference;  // a larger window, larger captions
        previousFont = font;
        EXPECT_MATCHES_REFERENCE(gui_test::Render(buttons), size.reference);
    }
    // One picture left out is seen, and one caption.
    auto* settings = gui_test::Find<QToolButton>(*window, "btMenuOpt02");
    const QIcon picture = settings->icon();
    settings->setIcon(QIcon());
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(gui_test::Find<QWidget>(*window, "grdTabButtons")),
                                  "start-view-1400");
    settings->setIcon(picture);
    settings->setText(QString());
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(gui_test::Find<QWidget>(*window, "grdTabButtons")),
                                  "start-view-1400");
}

TEST_F(LayoutPass, TheExpandedSidePanelTakesItsShareOfTheWindowAndGivesWayInANarrowOne) {
    using shell::layout::SidePanelWidth;
    auto window = Start();
    window->RestoreTabSheets();
    window->ShowTab(PageIndex(TPageId::Settings), false);
    auto* panel = gui_test::Find<QWidget>(*window, "pnlBoczny");
    const int contents = panel->minimumSizeHint().width();
    for (const QSize size : {QSize(1024, 700), QSize(1400, 900), QSize(1024, 700)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        Settle();
        ASSERT_EQ(window->size(), size);
        EXPECT_EQ(panel->width(), SidePanelWidth(size.width()));
        EXPECT_EQ(window->SzerokoscPaneluBocznego, panel->width());
    }
    // Too narrow for the pages and the whole share: the panel gives way, the window keeps its width.
    const int narrow = window->minimumSizeHint().width() + 20;
    ASSERT_LT(narrow, 800);
    window->resize(narrow, 600);
    Settle();
    EXPECT_EQ(window->width(), narrow);
    EXPECT_LT(panel->width(), SidePanelWidth(narrow));
    EXPECT_GE(panel->width(), contents);
    // The share comes back with the width.
    window->resize(1024, 700);
    Settle();
    EXPECT_EQ(panel->width(), SidePanelWidth(1024));
}

TEST_F(LayoutPass, TheSidePanelHoldsTheStatusPanelsOverTheReadingsAndGivesTheReadingsTheirShare) {
    using namespace shell::layout;
    auto window = Start();
    window->RestoreTabSheets();
    window->ShowTab(PageIndex(TPageId::Settings), false);
    auto* side = gui_test::Find<QWidget>(*window, "pnlBoczny");
    auto* mode = gui_test::Find<QWidget>(*window, "pnlTrybPracy");
    auto* ignition = gui_test::Find<QWidget>(*window, "pnlStanStacyjki");
    auto* connection = gui_test::Find<QWidget>(*window, "pnlStanPolaczenia");
    auto* injection = gui_test::Find<QWidget>(*window, "pnlCzasWtrysku");
    auto* header = gui_test::Find<QWidget>(*window, "pnlCzasWtryskuNaglowek");
    auto* box = gui_test::Find<QWidget>(*window, "sboxParametryBiezace");
    const auto placed = [side](const QWidget* part) { return QRect(part->mapTo(side, QPoint(0, 0)), part->size()); };
    const auto readings = [box] {
        std::vector<int> heights;
        for (const auto* item : box->findChildren<Vcl::Ixenctrls::TKontrolkaPB*>(Qt::FindDirectChildrenOnly))
            if (!item->isHidden()) heights.push_back(item->height());
        return heights;
    };
    const auto share = [&] {
        return ReadingsBoxHeight(ReadingsHeight({side->height(), connection->height(), ignition->height(), header->height()}));
    };
    const struct {
        int width, height;
        const char* reference;
    } sizes[] = {{800, 560, "side-panel-800"}, {1024, 700, "side-panel-1024"}, {1400, 900, "side-panel-1400"}};
    int previousItem = 0;
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.reference);
        window->resize(size.width, size.height);
        Settle();
        for (const QWidget* part : {mode, ignition, connection, injection, box}) {
            EXPECT_TRUE(side->isAncestorOf(part)) << part->objectName().toStdString();
            EXPECT_TRUE(part->isVisible()) << part->objectName().toStdString();
            EXPECT_TRUE(side->rect().contains(placed(part))) << part->objectName().toStdString();
        }
        // Work mode and ignition side by side, the connection state under them, then the readings.
        EXPECT_EQ(placed(mode).top(), placed(ignition).top());
        EXPECT_LT(placed(mode).right(), placed(ignition).left());
        EXPECT_EQ(placed(connection).top(), placed(mode).bottom() + 1);
        EXPECT_GT(placed(injection).top(), placed(connection).bottom());
        EXPECT_EQ(placed(box).top(), placed(injection).bottom() + 1);
        EXPECT_EQ(side->width(), SidePanelWidth(size.width));
        // The stacked readings share the box's share of the panel, never below a readable item (the
        // 800 x 560 window's share would draw their text 8 px high); the injection rows take their height.
        const std::vector<int> items = readings();
        ASSERT_FALSE(items.empty());
        const int item = ComputeReadingItemSize(share(), int(items.size()), side->width())->itemHeight;
        EXPECT_EQ(items, std::vector<int>(items.size(), item));
        EXPECT_EQ(injection->height(), header->height() + 1 + window->Sterownik->ChannelCount() * item);
        EXPECT_GT(item, previousItem);  // a taller window, taller readings
        previousItem = item;
        EXPECT_MATCHES_REFERENCE(gui_test::Render(side), size.reference);
    }

    // Collapsed, the readings keep their size through a pass, and the panel stays collapsed through the start
    // view and back; expanded again, the readings take the share of the new height.
    const std::vector<int> before = readings();
    window->pnlPokazUkryjPanelBocznyClick();
    Settle();
    ASSERT_TRUE(window->PanelBocznyUkryty);
    window->resize(1024, 700);
    Settle();
    EXPECT_EQ(readings(), before);
    window->btMenuB02Click();
    EXPECT_TRUE(side->isHidden());
    EXPECT_FALSE(connection->isVisible());  // the start view has no status panels
    window->RestoreTabSheets();
    window->ShowTab(PageIndex(TPageId::Settings), false);
    Settle();
    EXPECT_TRUE(window->PanelBocznyUkryty);
    EXPECT_EQ(side->width(), gui_test::Find<QWidget>(*window, "pnlPokazUkryjPanelBoczny")->width() + 2);
    window->pnlPokazUkryjPanelBocznyClick();
    Settle();
    EXPECT_EQ(side->width(), SidePanelWidth(1024));
    const std::vector<int> after = readings();
    EXPECT_EQ(after, std::vector<int>(after.size(), share() / int(after.size())));
    EXPECT_NE(after, before);
}

TEST_F(LayoutPass, ThePagesFontsFollowTheWindow) {
    using namespace shell::layout;
    auto window = Start();
    window->RestoreTabSheets();
    window->ShowTab(PageIndex(TPageId::Calibration), true);
    auto* stage = gui_test::Find<QLabel>(*window, "pnlNazwaEtapu");
    auto* boot = gui_test::Find<QWidget>(*window, "memoInfoBoot");
    auto* switchName = gui_test::Find<QLabel>(*window, "infoCentralkiNazwa");
    QWidget* pages = window->findChild<QTabWidget*>("PageControlMain")->widget(PageIndex(TPageId::Firmware));
    int previousInfo = 0;
    for (const QSize size : {QSize(900, 600), QSize(1400, 1000)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        Settle();
        EXPECT_EQ(stage->font().pointSize(), StageCaptionFontSize(stage->height()));
        EXPECT_EQ(boot->font().pointSize(), kBootMemoFontSize);
        EXPECT_EQ(switchName->font().pointSize(), InfoPanelFontSize(pages->height()));
        EXPECT_GE(switchName->font().pointSize(), previousInfo);
        previousInfo = switchName->font().pointSize();
    }
}

}  // namespace
