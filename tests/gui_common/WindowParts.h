#pragma once
// The main window's page parts found by their object names and types, in the
// order the window made them: what a test of the whole window looks at.
#include <QCheckBox>
#include <QLabel>
#include <QObject>
#include <QString>
#include <QToolButton>
#include <vector>

#include "controls/KontrolkaCW.h"
#include "controls/KontrolkaNastaw.h"
#include "controls/KontrolkaPB.h"
#include "gui_common/DrawnTexts.h"
#include "gui_common/FindWidget.h"
#include "pages/GaugeWindow.h"
#include "util/DelphiFormat.h"

namespace gui_test {

// The start view's twelve page buttons btMenuOpt01..btMenuOpt12.
inline std::vector<QToolButton*> StartViewButtons(const QObject& window) {
    std::vector<QToolButton*> buttons;
    for (int i = 1; i <= 12; ++i)
        buttons.push_back(Find<QToolButton>(window, QStringLiteral("btMenuOpt%1").arg(i, 2, 10, QLatin1Char('0'))));
    return buttons;
}

// The reading items of the side column: the readings box's, then the petrol
// and gas times of the injection items (the readings list's order).
inline std::vector<Vcl::Ixenctrls::TKontrolkaPB*> ReadingItems(const QObject& window) {
    std::vector<Vcl::Ixenctrls::TKontrolkaPB*> items;
    for (const char* holder : {"sboxParametryBiezace", "pnlCzasWtrysku"})
        if (auto* parent = Find<QWidget>(window, holder))
            for (auto* item : parent->findChildren<Vcl::Ixenctrls::TKontrolkaPB*>())
                items.push_back(item);
    return items;
}

// The injection-time items of the side column, cylinder by cylinder.
inline std::vector<Vcl::Ixenctrls::TKontrolkaCW*> InjectionItems(const QObject& window) {
    std::vector<Vcl::Ixenctrls::TKontrolkaCW*> items;
    if (auto* panel = Find<QWidget>(window, "pnlCzasWtrysku"))
        for (auto* item : panel->findChildren<Vcl::Ixenctrls::TKontrolkaCW*>())
            items.push_back(item);
    return items;
}

// The settings control of a setting in a container (by object name), or null.
inline Vcl::Ixenctrls::TKontrolkaNastaw* SettingControl(const QObject& window, int settingId, const char* container) {
    for (auto* panel : window.findChildren<QWidget*>(QString::fromLatin1(container)))
        for (auto* control : panel->findChildren<Vcl::Ixenctrls::TKontrolkaNastaw*>(Qt::FindDirectChildrenOnly))
            if (control->SettingId == settingId) return control;
    return nullptr;
}

// Every settings control of the window: its pages' and its setting dialogs'.
inline std::vector<Vcl::Ixenctrls::TKontrolkaNastaw*> SettingControls(const QObject& window) {
    const auto found = window.findChildren<Vcl::Ixenctrls::TKontrolkaNastaw*>();
    return {found.begin(), found.end()};
}

// The injection-time item of a cylinder 1-8 in the side column, or null.
inline Vcl::Ixenctrls::TKontrolkaCW* InjectionItem(const QObject& window, int cylinder) {
    for (auto* item : InjectionItems(window))
        if (item->Cylinder == cylinder) return item;
    return nullptr;
}

// One row of a bottom readings panel grid (by object name: GridPanel26 the
// injection times, GridPanel28 the readings): its cells' name and value
// labels, and the injector check box of an injection row.
struct ReadingRow {
    QWidget* row = nullptr;
    std::vector<QLabel*> names, values;
    QCheckBox* check = nullptr;
};
inline std::vector<ReadingRow> BottomPanelRows(const QObject& window, const char* grid) {
    std::vector<ReadingRow> rows;
    if (auto* panel = Find<QWidget>(window, grid))
        for (auto* row : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            ReadingRow r{row, {}, {}, row->findChild<QCheckBox*>()};
            for (auto* name : row->findChildren<QLabel*>(QStringLiteral("pnlReadingItemName")))
                r.names.push_back(name);
            for (auto* value : row->findChildren<QLabel*>(QStringLiteral("pnlReadingItemValue")))
                r.values.push_back(value);
            rows.push_back(r);
        }
    return rows;
}

// The gauge window of a reading, or null while it has none.
inline TForm1* GaugeWindow(const QObject& window, int id) {
    for (QWidget* widget : window.findChildren<QWidget*>())
        if (auto* gauge = dynamic_cast<TForm1*>(widget); gauge && gauge->Id() == id) return gauge;
    return nullptr;
}

// Whether a gauge paints its value in digits.
inline bool GaugeShowsValue(TForm1& gauge) {
    const QString value = QString::fromStdString(util::FormatFloat(gauge.Look().valueFormat, gauge.GetValue()));
    for (const DrawnText& text : DrawnTexts(gauge))
        if (text.text == value) return true;
    return false;
}

}  // namespace gui_test
