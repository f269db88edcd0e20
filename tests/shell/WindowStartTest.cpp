// The window's start: every part it builds finds its place, so Qt has nothing
// to warn of; the controller information page, which two parts fill (the
// service buttons and the change history), lays out both.
#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QTableWidget>

#include "gui_common/FindWidget.h"
#include "gui_common/TemporaryHome.h"
#include "model/Sterownik.h"
#include "shell/PageRegistry.h"
#include "shell/SystemServices.h"

namespace {

QStringList* captured = nullptr;

void Capture(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (captured && type != QtDebugMsg && type != QtInfoMsg) captured->push_back(text);
}

struct WindowStart : gui_test::TemporaryHome {
    WindowStart() : TemporaryHome("window-start") {}
};

TEST_F(WindowStart, BuildsEveryPartWithoutALayoutWarningAndLaysOutTheInformationPage) {
    QStringList messages;
    captured = &messages;
    const QtMessageHandler previousHandler = qInstallMessageHandler(Capture);
    auto window = std::make_unique<TFrmGui>(paths, "");
    qInstallMessageHandler(previousHandler);
    captured = nullptr;
    EXPECT_TRUE(messages.filter(QStringLiteral("QLayout")).isEmpty()) << messages.join('\n').toStdString();

    window->resize(1000, 700);
    window->show();
    window->ShowTab(PageIndex(TPageId::ControllerInfo), true);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QWidget* sheet = gui_test::FindOrNull<QWidget>(*window, SheetName(TPageId::ControllerInfo));
    ASSERT_NE(sheet, nullptr);
    auto* grid = gui_test::FindOrNull<QTableWidget>(*sheet, QStringLiteral("sgridHistoriaZmian"));
    auto* buzzer = gui_test::FindOrNull<QPushButton>(*sheet, QStringLiteral("btnDiagTestBuzzera"));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(buzzer, nullptr);
    // The history's scrolled area fills the sheet's width and the height the buttons leave.
    QScrollArea* area = nullptr;
    for (QWidget* w = grid->parentWidget(); w && w != sheet && !area; w = w->parentWidget())
        area = qobject_cast<QScrollArea*>(w);
    ASSERT_NE(area, nullptr);
    EXPECT_GE(area->width(), sheet->width() - 30);
    EXPECT_GE(area->height(), sheet->height() / 2);
    EXPECT_FALSE(area->geometry().intersects(buzzer->geometry()));
    EXPECT_TRUE(buzzer->isVisible());
    EXPECT_TRUE(grid->isVisible());

    // The change history's own window shows this PC's computer code, the one the records carry.
    auto* code = gui_test::Find<QLineEdit>(*gui_test::Find<QWidget>(*window, "TFrmHistoriaZmianSterownik"),
                                           "edtInfoKodKomputera");
    ASSERT_NE(code, nullptr);
    EXPECT_FALSE(window->Sterownik->MachineIdentity().empty());
    EXPECT_EQ(code->text().toStdString(), window->Sterownik->MachineIdentity());
    EXPECT_EQ(code->text().toStdString(), TMachineGUID().Get());
    EXPECT_TRUE(code->isReadOnly());
}

}  // namespace
