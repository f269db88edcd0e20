#include "app/BenchView.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <cstdio>

#include "shell/FrmGui.h"
#include "shell/PageRegistry.h"

namespace {

// As many gauge windows as an installer watching the engine has open (the main window's benchmark too).
constexpr int kOpenGauges = 3;
constexpr int kLookEveryMs = 200;

// The gauges menu's items once the link is live, else none.
QList<QAction*> LiveGaugeItems(TFrmGui& window) {
    const QMenu* menu = window.findChild<QMenu*>(QStringLiteral("menuWskazniki"));
    if (!menu || !menu->isEnabled()) return {};
    QList<QAction*> items;
    for (QAction* item : menu->actions())
        if (item->isCheckable()) items.push_back(item);
    return items;
}

// Opens gauges until kOpenGauges are; true once they are.
bool OpenGauges(const QList<QAction*>& items) {
    int open = 0;
    for (QAction* item : items) {
        if (open < kOpenGauges && !item->isChecked()) item->trigger();
        open += item->isChecked() ? 1 : 0;
    }
    return open >= kOpenGauges;
}

}  // namespace

void ShowBenchViewWhenLive(TFrmGui& window, TBenchView view) {
    auto* look = new QTimer(&window);
    look->setInterval(kLookEveryMs);
    QObject::connect(look, &QTimer::timeout, &window, [&window, view, look, shown = false]() mutable {
        const QList<QAction*> gauges = LiveGaugeItems(window);
        if (gauges.isEmpty()) return;
        if (!shown) {
            window.RestoreTabSheets();  // the tab view: the side panel beside the page
            window.ShowTab(PageIndex(view == TBenchView::Scope ? TPageId::Scope : TPageId::Vehicle), true);
            shown = true;
        }
        if (view != TBenchView::Gauges || OpenGauges(gauges)) {
            std::fprintf(stderr, "%s\n", kBenchViewShown);
            look->deleteLater();
        }
    });
    look->start();
}
