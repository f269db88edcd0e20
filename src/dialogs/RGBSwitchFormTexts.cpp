// The switch dialog's own tabs and list items in the window's language: the
// design holds them in Polish, and a translation by Tag reaches no list item.
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabBar>
#include <QWidget>
#include <initializer_list>
#include <utility>

#include "dialogs/RGBSwitchForm.h"

namespace {

// Items the list has, by index; an empty text leaves its item as it is.
void WriteItems(QComboBox& list, std::initializer_list<std::pair<int, QString>> items) {
    const QSignalBlocker quiet(&list);
    const int chosen = list.currentIndex();
    for (const auto& [index, text] : items)
        if (!text.isEmpty() && index < list.count()) list.setItemText(index, text);
    list.setCurrentIndex(chosen);
}

}  // namespace

void TRGBSwitchForm::TranslateItems(const TTextLookup& lookup) {
    const auto text = [&lookup](const char* section, const char* key) {
        return QString::fromStdString(lookup(section, key));
    };
    for (const auto& [index, caption] : {std::pair{0, text("5", "11")}, std::pair{1, text("5", "12")}})
        if (!caption.isEmpty() && index < tabSet1_->count()) tabSet1_->setTabText(index, caption);
    const QString petrol = text("1", "1"), reserve = text("6", "033300"), button = text("6", "031500"),
                  fault = text("6", "037600"), emptyTank = text("6", "037700");
    WriteItems(*comboBox2_, {{0, petrol}, {1, text("1", "2")}});
    WriteItems(*comboBox3_, {{0, text("6", "035200")}, {5, reserve}});
    WriteItems(*comboBox1_, {{4, reserve}, {5, petrol}});
    if (!reserve.isEmpty())
        for (QLabel* panel : reservePanels_) panel->setText(reserve);
    // The button cells name their fuel; the switch-off cell takes its palette's hint.
    if (!petrol.isEmpty()) findChild<QWidget*>(QStringLiteral("Panel24"))->setToolTip(petrol);
    if (const QString gas = text("1", "2"); !gas.isEmpty()) findChild<QWidget*>(QStringLiteral("Panel25"))->setToolTip(gas);
    QWidget* off = findChild<QWidget*>(QStringLiteral("Panel4"));
    off->setToolTip(off->parentWidget()->toolTip());
    WriteItems(*comboBox4_, {{0, text("6", "037300")}, {1, button}, {2, fault}, {3, emptyTank}});
    // A combo box keeps the minimum width of the texts it first measured, and on a small monitor the
    // window's contents give way down to their minimums: the list's minimum follows its new texts.
    comboBox4_->setMinimumWidth(comboBox4_->sizeHint().width());
    // The combined picture's hints: LED 1 shows the reserve colour, LEDs 2-4 the gas level's.
    SetHintTexts(reserve.isEmpty() ? hintLed1_ : reserve, text("8", "00900"));
    // The signals a panel plays by default are marked, in English when the language has no word for it.
    QString standard = text("6", "037200");
    if (standard.isEmpty()) standard = QStringLiteral("Default");
    const auto marked = [&standard](const QString& name) {
        return name.isEmpty() ? name : name + QStringLiteral(" (") + standard + QStringLiteral(")");
    };
    WriteItems(*comboBox5_, {{0, marked(button)},
                             {1, text("6", "037400")},
                             {2, marked(fault)},
                             {3, marked(emptyTank)},
                             {4, text("6", "037500")}});
}
