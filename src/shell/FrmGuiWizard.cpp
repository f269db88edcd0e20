// The configuration wizard's page steps: its own page control on the wizard
// page, the navigation panel (back, next, end) moving to the page shown. The
// pages' contents come with their own topics.
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "shell/FrmGui.h"
#include "ui/ComponentTag.h"

namespace {

// The steps ShowWizardPage takes. Start jumps to page 1, End goes back to page 0, and Next or Back
// move one page without passing either end.
enum TWizardStep : int { wsStart = 0, wsEnd = 1, wsNext = 2, wsBack = 3 };

// The buttons' Tags: section 6, key Tag x 100.
constexpr std::int32_t kStartTag = 488;  // [6]048800 "Start configuration"
constexpr std::int32_t kFinishTag = 489; // [6]048900 "Finish"
constexpr std::int32_t kEndTag = 490;    // [6]049000 "End"
constexpr std::int32_t kBackTag = 35;    // [6]003500 "Back"
constexpr std::int32_t kNextTag = 7132;  // [6]713200 "Next"

// These are the stacked pages in display order: index 0 is the start page and the last index is
// the end page. ShowWizardPage counts on this order, since page 1 is the first page that carries
// the navigation panel.
constexpr const char* kWizardPages[] = {
    SubSheetName(TSubSheetId::WizardStart),        SubSheetName(TSubSheetId::WizardVehicle),
    SubSheetName(TSubSheetId::WizardInstallation), SubSheetName(TSubSheetId::WizardUser),
    SubSheetName(TSubSheetId::WizardCalibration),  SubSheetName(TSubSheetId::WizardEnd)};

// The button gets its English text and object name, and the Tag sets the section 6 key its text is
// taken from.
QPushButton* WizardButton(QWidget* parent, const char* name, const char* text, std::int32_t tag) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    ui::SetTag(button, tag);
    return button;
}

}  // namespace

// The wizard tab's page gets a stacked widget that fills it with no margins. Each page gets a
// column layout, which later addWidget calls on widget(0), widget(1) and the last page depend on.
void TFrmGui::buildWizard() {
    tbsWizard = PageControlMain->widget(PageIndex(TPageId::Wizard));
    auto* column = new QVBoxLayout(tbsWizard);
    column->setContentsMargins(0, 0, 0, 0);
    pageControlWizard = new QStackedWidget(tbsWizard);
    pageControlWizard->setObjectName(QStringLiteral("pageControlWizard"));
    column->addWidget(pageControlWizard);
    for (const char* name : kWizardPages) {
        auto* page = new QWidget(pageControlWizard);
        page->setObjectName(QString::fromLatin1(name));
        auto* pageColumn = new QVBoxLayout(page);
        // The stretch goes in first, so every widget added later (button or navigation panel) sits
        // at the bottom of the page.
        pageColumn->addStretch(1);  // the page's own controls go above the navigation panel
        pageControlWizard->addWidget(page);
    }
    // The first and last pages each carry one button of their own and never the navigation panel.
    QWidget* first = pageControlWizard->widget(0);
    QWidget* last = pageControlWizard->widget(pageControlWizard->count() - 1);
    auto* start = WizardButton(first, "btnWRozpocznijKonfiguracje", "Start configuration", kStartTag);
    first->layout()->addWidget(start);
    auto* endOfWork = WizardButton(last, "btnWKoniecPracy", "Finish", kFinishTag);
    last->layout()->addWidget(endOfWork);

    // The panel starts on page 1, the page that Start leads to. ShowWizardPage later moves it to
    // whichever page is shown.
    grdpnlWNawigacja = new QWidget(pageControlWizard->widget(1));
    grdpnlWNawigacja->setObjectName(QStringLiteral("grdpnlWNawigacja"));
    auto* row = new QHBoxLayout(grdpnlWNawigacja);
    auto* back = WizardButton(grdpnlWNawigacja, "btnWWroc", "Back", kBackTag);
    auto* end = WizardButton(grdpnlWNawigacja, "btnWKoniec", "End", kEndTag);
    auto* next = WizardButton(grdpnlWNawigacja, "btnWDalej", "Next", kNextTag);
    row->addWidget(back);
    row->addStretch(1);
    row->addWidget(end);
    row->addWidget(next);
    pageControlWizard->widget(1)->layout()->addWidget(grdpnlWNawigacja);

    connect(start, &QPushButton::clicked, this, [this] { btnWRozpocznijKonfiguracjeClick(); });
    connect(end, &QPushButton::clicked, this, [this] { btnWKoniecClick(); });
    // Finish on the last page and End on the panel both go to wsEnd, which is page 0.
    connect(endOfWork, &QPushButton::clicked, this, [this] { btnWKoniecClick(); });
    connect(next, &QPushButton::clicked, this, [this] { btnWDalejClick(); });
    connect(back, &QPushButton::clicked, this, [this] { btnWWrocClick(); });

    PageControlMain->setTabVisible(PageIndex(TPageId::Wizard), false);  // no work mode offers it yet
}

// Page and panel are chosen from the step. With six pages, last is 5: from page 4, Next gives 5
// and carryPanel is false, so the panel stays behind on page 4. From page 1, Back gives 0, which
// also leaves the panel in place. An unknown step returns before anything changes.
void TFrmGui::ShowWizardPage(int step) {
    const int last = pageControlWizard->count() - 1;
    const int current = pageControlWizard->currentIndex();
    int page = current;
    bool carryPanel = false;
    switch (step) {
    case wsStart:
        page = 1;
        carryPanel = true;
        break;
    case wsEnd: page = 0; break;
    case wsNext:
        // On the last page Next keeps the same page, but StronaKreatora and the layout request
        // still run.
        if (current < last) {
            page = current + 1;
            carryPanel = page != last;
        }
        break;
    case wsBack:
        if (current > 0) {
            page = current - 1;
            carryPanel = page != 0;
        }
        break;
    default: return;
    }
    // setParent leaves a widget hidden, so show() is needed after the move or the panel would
    // vanish from the new page.
    if (carryPanel) {
        QWidget* target = pageControlWizard->widget(page);
        grdpnlWNawigacja->setParent(target);
        target->layout()->addWidget(grdpnlWNawigacja);
        grdpnlWNawigacja->show();
    }
    pageControlWizard->setCurrentIndex(page);
    // StronaKreatora keeps the index of the page now shown.
    StronaKreatora = page;
    RequestLayout();
}

void TFrmGui::btnWRozpocznijKonfiguracjeClick() { ShowWizardPage(wsStart); }
void TFrmGui::btnWKoniecClick() { ShowWizardPage(wsEnd); }
void TFrmGui::btnWDalejClick() { ShowWizardPage(wsNext); }
void TFrmGui::btnWWrocClick() { ShowWizardPage(wsBack); }
