/*
 * Builds a main window from the custom controls with fixed sample data: a settings column of
 * spinner and drop-down editor rows plus a two-column list of the spinner settings, a readings
 * column of name/value items and per-cylinder pairs, and a slider at the right. The editor rows
 * share one report callback and the slider has its own, both writing to the status bar. Every
 * widget is created with a parent, so the window's Qt object tree owns and deletes them.
 */
#include "StartWindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QStatusBar>
#include <QVBoxLayout>

#include "controls/KontrolkaCW.h"
#include "controls/KontrolkaNastaw.h"
#include "controls/KontrolkaPB.h"
#include "controls/MyListView.h"
#include "controls/Suwak.h"
#include "ui/MessageBox.h"

namespace app {

using namespace Vcl::Ixenctrls;

namespace {

// One spinner row: its range, start value, the multiplier between the stored integer and the shown
// number, and the display format.
struct SpinnerSetting {
    const char* name;
    int min, max, value;
    long double multiplier;
    const char* format;
};

struct ListSetting {
    const char* name;
    std::initializer_list<const char*> items;
    int value;
};

// Room for the settings' names beside their editors.
constexpr int kCaptionWidth = 150;

}  // namespace

StartWindow::StartWindow() {
    setObjectName(QStringLiteral("StartWindow"));
    setWindowTitle(QString::fromUtf8(ui::kProductCaption.data(), static_cast<qsizetype>(ui::kProductCaption.size())));
    auto* central = new QWidget(this);
    auto* columns = new QHBoxLayout(central);

    // Reports only when a scroll ends (scEndScroll), as "caption: value", using the raw integer
    // value rather than the multiplied one.
    const auto report = [this](TKontrolkaNastaw* sender, TScrollCode code, int& value) {
        if (code == scEndScroll) statusBar()->showMessage(sender->Caption() + QStringLiteral(": ") + QString::number(value));
    };
    auto* settings = new QGroupBox(QStringLiteral("Settings"), central);
    auto* settingsLayout = new QVBoxLayout(settings);
    const SpinnerSetting spinners[] = {
        {"RPM switch-over", 800, 4000, 2200, 1, "0' rpm'"},
        {"Reducer temperature", 0, 100, 35, 1, "0' °C'"},
        {"Gas pressure", 50, 300, 120, 0.01L, "0.00' bar'"},
    };
    for (const SpinnerSetting& s : spinners) {
        auto* row = new TKontrolkaNastaw(settings);
        row->SetCaption(QString::fromUtf8(s.name));
        row->Spinner()->SetMin(s.min);
        row->Spinner()->SetMax(s.max);
        row->Spinner()->SetValueMultiplier(s.multiplier);
        row->Spinner()->SetFormat(s.format);
        row->ShowSpinner(true);
        // The start value is set only after range, multiplier and format are in place.
        row->SetValue(s.value);
        row->OnScroll = report;
        row->setMinimumHeight(26);
        row->SetFontAndMargin(8, kCaptionWidth);
        settingsLayout->addWidget(row);
    }
    const ListSetting lists[] = {{"Fuel type", {"LPG", "CNG"}, 0}, {"Switch type", {"Classic", "Digital", "RGB"}, 2}};
    for (const ListSetting& l : lists) {
        auto* row = new TKontrolkaNastaw(settings);
        row->SetCaption(QString::fromUtf8(l.name));
        int value = 0;
        // Items get the numbers 0, 1, 2 in order, so the value 2 for the switch type chooses RGB.
        for (const char* item : l.items) row->ComboBox()->AddItem(QString::fromUtf8(item), value++);
        row->ShowSpinner(false);
        row->ShowButton(true);
        row->SetValue(l.value);
        row->OnScroll = report;
        row->setMinimumHeight(26);
        row->SetFontAndMargin(8, kCaptionWidth);
        settingsLayout->addWidget(row);
    }
    auto* list = new TMyListView(settings);
    for (const char* caption : {"Setting", "Value"}) list->Columns().Add()->Caption = QString::fromUtf8(caption);
    list->Columns().Items(0)->SetSortDirection(updUp);
    list->Columns().Items(0)->Width = 160;
    list->ColumnsChanged();
    // The list shows the scaled value, e.g. gas pressure 120 * 0.01 = 1.2, and each item is
    // parented to the list.
    for (const SpinnerSetting& s : spinners)
        new QTreeWidgetItem(list, QStringList{QString::fromUtf8(s.name), QString::number(static_cast<double>(s.value * s.multiplier))});
    settingsLayout->addWidget(list);
    // Stretch factors 2 and 1 give the settings column twice the spare width of the readings
    // column.
    columns->addWidget(settings, 2);

    auto* readings = new QGroupBox(QStringLiteral("Readings"), central);
    auto* readingsLayout = new QVBoxLayout(readings);
    const std::pair<const char*, const char*> values[] = {{"RPM", "850"}, {"Gas pressure", "1.20 bar"}, {"Reducer", "65 °C"}};
    for (auto [name, value] : values) {
        auto* item = new TKontrolkaPB(readings, NameWeight{1.0}, ValueWeight{0.5});
        item->SetName(QString::fromUtf8(name));
        item->SetCaption(QString::fromUtf8(value));
        item->setMinimumHeight(22);
        readingsLayout->addWidget(item);
    }
    for (int cylinder = 1; cylinder <= 4; ++cylinder) {
        auto* item = new TKontrolkaCW(readings);
        item->Cylinder = cylinder;
        item->First()->SetName(QStringLiteral("P%1").arg(cylinder));
        item->First()->SetCaption(QStringLiteral("4.20"));
        item->Second()->SetName(QStringLiteral("G%1").arg(cylinder));
        item->Second()->SetCaption(QStringLiteral("5.10"));
        item->setMinimumHeight(24);
        readingsLayout->addWidget(item);
    }
    // The stretch keeps the readings packed at the top of their group.
    readingsLayout->addStretch();
    columns->addWidget(readings, 1);

    auto* slider = new TSuwak(central);
    // Unlike the editor rows, the slider reports on every change of position, not just at the end.
    slider->OnChange = [this](TSuwak* s) { statusBar()->showMessage(QStringLiteral("Slider: %1").arg(s->Position())); };
    columns->addWidget(slider);

    setCentralWidget(central);
    resize(900, 520);
}

}  // namespace app
