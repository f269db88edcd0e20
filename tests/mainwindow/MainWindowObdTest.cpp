// The OBD page in the whole main window, connected to the simulated controller
// through its line, once with the OBD module as the source and once with the
// controller's built-in OBD (chosen in the chooser, as both answer): the PIDs
// chosen reach the car, its codes show with their texts in the window's
// language and are erased after the question, the auto-erase list reaches the
// source's settings, the protocol dialog's ECU address and user PIDs reach
// them too (what was typed kept until it is saved), and the module's
// information shows on the page. The values window opened before the PID
// selection came waits for it. A PID saved after the source changed in the
// administration window goes to the new source beside its own PIDs. With both
// sources answering, each with settings of its own: an edit 0 to 1,000 ms after
// the chooser's choice is written whole beside the chosen source's own values
// or waits visibly; the module's answer to a work-state read stays out of the
// controller's settings chosen meanwhile; the auto-erase list waits for a
// changed source's own. The fuel-trim traces of a controller that comes back
// without its OBD are hidden.
// Through each source, the OBD link shows up after every reconnection as after
// the first connection. The chooser shown again at each new connection takes
// the same keys for the same source. After a link lost to a silent line the
// source chosen comes back, or the chooser asks, the module asked on the line
// come back. After Disconnect the connection panel reads "No connection" with
// each source and with none, the handling check still waiting or the chooser
// answered afterwards.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <deque>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "MainWindowFixture.h"
#include "ScopeTraces.h"
#include "controls/KontrolkaNastaw.h"
#include "controls/Scope.h"
#include "dialogs/FrmSposobObslugiObd.h"
#include "dialogs/FrmWartosciOBD.h"
#include "gui_common/EventPump.h"
#include "gui_common/FindWidget.h"
#include "gui_common/FrmGuiProbe.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/NotWrittenText.h"
#include "gui_common/WindowParts.h"
#include "model/ControllerLink.h"
#include "model/Sterownik.h"
#include "pages/ObdCodePanel.h"
#include "pages/ScopeTraceSet.h"
#include "protocol/IxenPacketHeader1.h"
#include "protocol/TxQueItem.h"
#include "shell/PageRegistry.h"
#include "ui/ComponentTag.h"

namespace {

using mainwindow_test::Clock;
using mainwindow_test::MainWindowSession;

constexpr std::size_t kFirstUserPidSetting = 208, kEcuAddressSetting = 200, kUserEcuSetting = 199;
constexpr int kMafSourceSetting = 20;
constexpr std::size_t kObdProtocolSetting = 192;
constexpr int kModuleSettingsRequest = 139;  // the OBD module sends its settings block
constexpr std::size_t kFirstSlotSetting = 216;  // the auto-erase list: two bytes a slot, last two digits first
constexpr int kModulePresence = 6;               // the identification's flag of an OBD module that answered

struct MainWindowObd : MainWindowSession {
    // The car: codes of every kind (one the maker's own), a required PID with values.
    void SetUpCar(bool module) {
        server->withBus([module](sim::Bus& onBus) {
            sim::ObdVehicle& car = onBus.obdVehicle();
            car.required = {0x0C};
            car.values = {{0x0C, {0x1A, 0xF8}}, {0x05, {0x5A}}, {0x0D, {0x32}}};
            car.stored = {{0x03, 0x01}, {0x12, 0x34}};
            car.pending = {{0x04, 0x20}};
            car.permanent = {{0xC1, 0x00}};
            // The installer gives the ECU address himself.
            if (module) {
                onBus.master().identity().variant &= ~2;  // no built-in OBD: the module is the only source
                onBus.obdModule()->settings[192] = 1;
                onBus.obdModule()->settings[kUserEcuSetting] = 1;
            } else {
                onBus.master().memory().area(8)[192] = 1;
                car.pluggedToController = true;
            }
            onBus.master().memory().area(8)[kUserEcuSetting] = 1;
        });
    }
    // The administration window opened as the installer opens it, and its choice of the OBD source.
    static QComboBox* OpenTheSourceChoice(TFrmGui& window) {
        window.ShowAdminFeatures();
        gui_test::Find<QAction>(window, "menuAdministracja")->trigger();
        return gui_test::Find<QComboBox>(window, "cbxObslugaObd");
    }
    template <class F>
    auto Car(F f) {
        return server->withBus([&](sim::Bus& onBus) { return f(onBus.obdVehicle()); });
    }
    // The source's settings bytes from the first on.
    std::vector<std::uint8_t> Stored(bool module, std::size_t first, std::size_t count) {
        return server->withBus([&](sim::Bus& onBus) {
            std::vector<std::uint8_t> out;
            for (std::size_t i = 0; i < count; ++i)
                out.push_back(module ? onBus.obdModule()->settings[first + i]
                                     : onBus.master().memory().area(8)[first + i]);
            return out;
        });
    }
    // The writes of the source's settings the simulator logged, as (first setting, bytes).
    static constexpr unsigned kControllerWriteContext = 2, kSettingsWrite = 0x8F;  // area 8 by offset and length
    static constexpr unsigned kModuleContext = 6, kModuleSettingsWrite = 140;
    std::vector<std::pair<unsigned, std::vector<std::uint8_t>>> SettingWrites(bool module) {
        return server->withBus([&](sim::Bus& onBus) {
            std::vector<std::pair<unsigned, std::vector<std::uint8_t>>> out;
            for (const sim::LoggedRequest& r : onBus.log()) {
                const sim::Request& q = r.request;
                const bool write = module ? q.context() == kModuleContext && q.message == kModuleSettingsWrite
                                          : q.context() == kControllerWriteContext && q.message == kSettingsWrite;
                if (q.format != 1 || q.toSlave() || !write || q.data.size() < 4) continue;
                out.emplace_back(unsigned(q.data[0] | q.data[1] << 8), std::vector<std::uint8_t>(q.data.begin() + 4, q.data.end()));
            }
            return out;
        });
    }
    // Since the log was cleared, the source's settings from the first on were written with these bytes only.
    bool WroteOnly(bool module, unsigned first, const std::vector<std::uint8_t>& bytes) {
        bool wrote = false;
        for (const auto& [offset, data] : SettingWrites(module)) {
            if (offset != first) continue;
            if (data != bytes) return false;
            wrote = true;
        }
        return wrote;
    }
    void ClearLog() {
        server->withBus([](sim::Bus& onBus) { onBus.clearLog(); });
    }
    // A request of one of these kinds (context, message) waits in the transmit queue or on the line.
    static bool Waiting(TFrmGui& window, std::initializer_list<std::pair<unsigned, unsigned>> kinds) {
        const auto isOne = [&](const TTxQueItem& item) {
            if (item.AwaitsNothing() || item.Bytes.size() < item.ReplyPos + sizeof(IxenPacketHeader1_t_)) return false;
            const auto* h = reinterpret_cast<const IxenPacketHeader1_t_*>(item.Bytes.data() + item.ReplyPos);
            return std::any_of(kinds.begin(), kinds.end(), [&](const std::pair<unsigned, unsigned>& kind) {
                return h->Dev.Context() == kind.first && h->Message == kind.second;
            });
        };
        model::ControllerLink& link = *window.Sterownik->Transport;
        if (isOne(link.GetCurTxItem())) return true;
        const TTxQue& queue = link.GetTxQue();
        return std::any_of(queue.begin(), queue.end(), isOne);
    }
    // No write of either source's settings waits in the transmit queue or on the line.
    static bool SettingWritesDone(TFrmGui& window) {
        return !Waiting(window, {{kControllerWriteContext, kSettingsWrite}, {kModuleContext, kModuleSettingsWrite}});
    }
    // The source's auto-erase list bytes, from the first slot on.
    std::vector<std::uint8_t> StoredSlots(bool module, std::size_t count) { return Stored(module, kFirstSlotSetting, count); }

    static QTableWidget* Grid(TFrmGui& window) { return gui_test::Find<QTableWidget>(window, "sgridObdPidy"); }
    static QTableWidgetItem* Box(TFrmGui& window, int pid) {
        char text[8];
        std::snprintf(text, sizeof text, "0x%02X", pid);
        QTableWidget* grid = Grid(window);
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->item(row, 1)->text() == QLatin1String(text)) return grid->item(row, 0);
        return nullptr;
    }
    static bool Checked(TFrmGui& window, int pid) {
        QTableWidgetItem* box = Box(window, pid);
        return box && box->data(Qt::CheckStateRole).isValid() && box->checkState() == Qt::Checked;
    }
    static QList<TFrmKontrolkaBleduObd*> Panels(TFrmGui& window, const char* box) {
        return gui_test::Find<QWidget>(window, box)->findChildren<TFrmKontrolkaBleduObd*>();
    }
    // The listed codes as "code description", in list order (the list is made again on every read).
    static std::vector<std::string> Listed(TFrmGui& window) {
        std::vector<std::string> out;
        for (TFrmKontrolkaBleduObd* item : Panels(window, "sboxBledyOBD"))
            out.push_back(item->Code() + " " + item->Description());
        return out;
    }
    // The car's codes of every kind are listed. Each kind comes in a reply of its own, and a read asked again
    // may lose one of them on a busy machine, so a list of the right length alone may still lack a code.
    static bool ListsTheCarsCodes(TFrmGui& window) {
        std::vector<std::string> codes;
        for (const std::string& item : Listed(window)) codes.push_back(item.substr(0, 5));
        return codes == std::vector<std::string>{"P0301", "P1234", "P0420", "U0100"};
    }
    static TFrmKontrolkaBleduObd* Slot(TFrmGui& window, int number) {
        for (TFrmKontrolkaBleduObd* slot : Panels(window, "sbxKasowanieBledowObd"))
            if (slot->Number() == number) return slot;
        return nullptr;
    }
    static void ChooseLanguage(TFrmGui& window, int language) {
        for (QAction* item : gui_test::Find<QMenu>(window, "menuJezyk")->actions())
            if (ui::Tag(item) == language) window.SelectLanguage(item);
    }
    // A request the connection sends once is asked again until its answer stands (a busy machine may lose it).
    bool PumpAsking(const std::function<bool()>& done, const std::function<void()>& ask) {
        auto next = Clock::now();
        return PumpUntil([&] {
            if (done()) return true;
            if (Clock::now() >= next) {
                ask();
                next = Clock::now() + std::chrono::seconds(3);
            }
            return false;
        }, 60000);
    }

    // Connected, with the OBD sources the car was set up for.
    void ConnectWithSources(TFrmGui& window, bool both) {
        ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
        ASSERT_NO_FATAL_FAILURE(AwaitTheSources(window, both ? osBoth : osModule));
    }
    // The handling check after a connection set-up has the sources the car was set up for: the chooser asks
    // (osBoth) or the one source is set. The identification asks the module once; a busy machine may lose
    // that answer. Then it is asked again and the source set as the identification sets it, and the handling
    // check runs again, as after a new identification. (The controller's own OBD comes with its
    // identification, which a connection cannot lack.)
    void AwaitTheSources(TFrmGui& window, int sources) {
        auto* chooser = window.findChild<TFrmSposobObslugiObd*>();
        const auto settled = [&] {
            return sources == osBoth ? chooser->isVisible() : window.Sterownik->ObdSource() == sources;
        };
        if (PumpUntil(settled, 15000)) return;
        ASSERT_NE(sources, osController) << "the controller's OBD is not the source";
        window.Sterownik->SetObdSource(sources == osBoth ? osNone : osModule);
        ASSERT_TRUE(PumpAsking([&] { return window.Sterownik->Presence(kModulePresence); },
                               [&] { window.Sterownik->RequestObdModuleInfo(); }));
        window.tmrObslugaOBDTimer();
        ASSERT_TRUE(PumpUntil(settled));
    }
    // Both sources answered: the installer picks one in the chooser.
    void Choose(TFrmGui& window, int source) {
        auto* chooser = window.findChild<TFrmSposobObslugiObd*>();
        (source == osController ? chooser->btnWyborSterownik : chooser->btnWyborModul)->click();
        ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->ObdSource() == source && !chooser->isVisible(); }));
    }
    void ChooseTheControllersObd(TFrmGui& window) { ASSERT_NO_FATAL_FAILURE(Choose(window, osController)); }

    // The OBD page the handling check showed, hidden by the basic mode and there again in the advanced one.
    void BasicThenAdvanced(TFrmGui& window) {
        auto* pages = gui_test::Find<QTabWidget>(window, "PageControlMain");
        const auto obdPage = [&] { return pages->isTabVisible(PageIndex(TPageId::Obd)); };
        ASSERT_TRUE(PumpUntil(obdPage)) << "the handling check shows it";
        gui_test::Find<QAction>(window, "menuTrybPodstawowy")->trigger();
        EXPECT_FALSE(obdPage());
        gui_test::Find<QAction>(window, "menuTrybZaawansowany")->trigger();
        EXPECT_TRUE(obdPage());
    }

    // Codes read, shown with their texts, erased after the question; the permanent one stays.
    void ReadAndEraseCodes(TFrmGui& window) {
        auto* read = gui_test::Find<QPushButton>(window, "btnBledyBiezace");
        ASSERT_TRUE(PumpAsking([&] { return ListsTheCarsCodes(window); }, [&] { read->click(); }));
        const std::string p0301 = window.Sterownik->TroubleCodeText("P0301");
        EXPECT_EQ(Listed(window), (std::vector<std::string>{"P0301 " + p0301, "P1234 Unknown code",
                                                            "P0420 Catalyst system efficiency below threshold, bank 1",
                                                            "U0100 Lost communication with the engine control module A"}));
        // The texts follow the language: Polish has its own table, Czech reads the English one.
        ChooseLanguage(window, ljPolish);
        EXPECT_EQ(Listed(window)[2], "P0420 Sprawność katalizatora poniżej progu, rząd 1");
        EXPECT_EQ(Listed(window)[1], "P1234 Nieznany kod");
        ChooseLanguage(window, ljCzech);
        EXPECT_EQ(Listed(window)[2], "P0420 Catalyst system efficiency below threshold, bank 1");
        ChooseLanguage(window, ljEnglish);

        answer = ui::idNo;
        boxes.clear();
        auto* erase = gui_test::Find<QPushButton>(window, "btnObdKasujBledy");
        erase->click();
        EXPECT_EQ(boxes, std::vector<std::string>{"Are you sure you want to erase errors?"});
        PumpUntil([] { return false; }, 1000);
        EXPECT_EQ(Car([](sim::ObdVehicle& car) { return car.erasures; }), 0u);
        answer = ui::idYes;
        erase->click();
        ASSERT_TRUE(PumpAsking([&] { return Car([](sim::ObdVehicle& car) { return car.erasures; }) > 0; },
                               [&] { erase->click(); }));
        ASSERT_TRUE(PumpAsking([&] {
            const std::vector<std::string> listed = Listed(window);
            return listed.size() == 1 && listed[0].substr(0, 5) == "U0100";
        }, [&] { read->click(); })) << "only the permanent code stays";
        EXPECT_TRUE(Car([](sim::ObdVehicle& car) { return car.stored.empty(); })) << "the car has no stored codes";
    }

    // Two PIDs chosen in the grid reach the car; unchecking one sends the rest.
    void ChoosePids(TFrmGui& window) {
        ASSERT_TRUE(PumpUntil([&] { return Checked(window, 0x0C); })) << "the required PID ticked";
        // Each box change sends the selection once; a busy machine may lose it, so the change is made again.
        const auto choose = [&](int pid, Qt::CheckState state, const std::vector<std::uint8_t>& expected) {
            QTableWidgetItem* box = Box(window, pid);
            box->setCheckState(state);
            return PumpAsking([&] { return Car([](sim::ObdVehicle& car) { return car.selected; }) == expected; },
                              [&] {
                                  box->setCheckState(state == Qt::Checked ? Qt::Unchecked : Qt::Checked);
                                  box->setCheckState(state);
                              });
        };
        ASSERT_TRUE(choose(0x05, Qt::Checked, {0x05}));
        ASSERT_TRUE(choose(0x0D, Qt::Checked, {0x05, 0x0D}));
        ASSERT_TRUE(PumpUntil([&] { return Checked(window, 0x05) && Checked(window, 0x0D); }));
        ASSERT_TRUE(choose(0x05, Qt::Unchecked, {0x0D}));
    }

    // Every save and read-back asks for the source's settings again; a busy machine may lose a write: the
    // protocol is set until it stands in both, with the replies still on their way landed.
    void SetProtocol(TFrmGui& window, bool module, int protocol) {
        const auto protocolStands = [&] {
            return Stored(module, kObdProtocolSetting, 1)[0] == protocol &&
                   window.Sterownik->GetSetting(int(kObdProtocolSetting)).value == protocol;
        };
        if (protocolStands()) return;
        const auto setProtocol = [&] {
            window.Sterownik->SetSettingValue(kObdProtocolSetting, protocol);
            if (module) window.Sterownik->WriteObdModuleSettings(kObdProtocolSetting, 1);
            else window.Sterownik->WriteSettings(kObdProtocolSetting, 1);
        };
        bool standing = false;
        for (int attempt = 0; attempt < 5 && !standing; ++attempt) {
            ASSERT_TRUE(PumpAsking(protocolStands, setProtocol));
            PumpUntil([] { return false; }, 2000);
            standing = protocolStands();
        }
        ASSERT_TRUE(standing);
    }

    // The protocol dialog's user PIDs and ECU address, typed as the installer types them, reach the source
    // normalised; a MAF source read from the car makes the fourth PID ask for the MAF.
    void SaveAdvancedObd(TFrmGui& window, bool module) {
        auto* dialog = gui_test::Find<QWidget>(window, "TFrmProtokolOBD");
        dialog->show();
        const auto edit = [&](const char* name) { return gui_test::Find<QLineEdit>(*dialog, name); };
        ASSERT_TRUE(PumpUntil([&] { return edit("edtAdresECU")->isEnabled(); })) << "a user-set ECU";
        EXPECT_EQ(edit("edtUserPid0")->text().size(), 2);
        EXPECT_EQ(edit("edtAdresECU")->text().size(), 8);
        const std::string refusedPids =
            "The user PIDs have not been saved: each PID field takes one or two hexadecimal digits (00-FF).";
        const std::vector<std::uint8_t> pidsBefore = Stored(module, kFirstUserPidSetting, 4);
        ClearLog();
        edit("edtUserPid0")->clear();
        gui_test::TypeText(edit("edtUserPid0"), "1f");
        edit("edtUserPid2")->setText("a");
        edit("edtUserPid3")->setText("7");
        auto* savePids = gui_test::Find<QPushButton>(*dialog, "btnZapisz");
        // A typo clears no PID: the save is refused over the dialog, the texts stay, and none is written.
        for (const char* typo : {"zz", "7G", ""}) {
            SCOPED_TRACE(typo);
            edit("edtUserPid1")->clear();
            gui_test::TypeText(edit("edtUserPid1"), typo);
            boxes.clear(), owners.clear();
            savePids->click();
            EXPECT_EQ(boxes, std::vector<std::string>{refusedPids});
            EXPECT_EQ(owners, std::vector<QWidget*>{dialog});
            EXPECT_EQ(edit("edtUserPid0")->text(), "1f");
            EXPECT_EQ(edit("edtUserPid1")->text().toStdString(), typo);
            EXPECT_EQ(Stored(module, kFirstUserPidSetting, 4), pidsBefore);
        }
        edit("edtUserPid1")->clear();
        gui_test::TypeText(edit("edtUserPid1"), "0");
        savePids->click();
        EXPECT_EQ(edit("edtUserPid0")->text(), "1F");
        EXPECT_EQ(edit("edtUserPid1")->text(), "00");
        EXPECT_EQ(edit("edtUserPid3")->text(), "07");
        // Saved again should a busy machine lose the write: the edits hold the normalised texts.
        const auto pidsStored = [&](std::uint8_t fourth) {
            return PumpAsking([&] {
                return Stored(module, kFirstUserPidSetting, 4) == std::vector<std::uint8_t>{0x1F, 0x00, 0x0A, fourth};
            }, [&] { savePids->click(); });
        };
        ASSERT_TRUE(pidsStored(0x07)) << ::testing::PrintToString(Stored(module, kFirstUserPidSetting, 4));
        EXPECT_TRUE(WroteOnly(module, kFirstUserPidSetting, {0x1F, 0x00, 0x0A, 0x07}))
            << ::testing::PrintToString(SettingWrites(module));
        // The ECU address in each protocol's form: what the dialog shows, also once the source's settings are
        // read back, is what the source holds, and saving it again writes the same. A text that is no
        // address is refused over the dialog with the form the protocol takes, stays, and writes nothing.
        auto* saveAddress = gui_test::Find<QPushButton>(*dialog, "spdbtnZapiszAdresECU");
        const std::string refusedAddress =
            "The ECU address has not been saved: the chosen OBD protocol takes it only in the form ";
        const struct {
            int protocol;
            const char* typed;
            std::vector<std::uint8_t> settings;  // 200 to 203
            const char* shown;
            const char* form;
        } addresses[] = {
            {1, "42", {0x42, 0, 0, 0}, "00000042", "000000xx"},
            {2, "7df", {0xDF, 0x07, 0, 0}, "000007DF", "00000xxx (xxx = 000-7FF)"},
            {4, "7E8", {0xE8, 0x07, 0, 0}, "000007E8", "00000xxx (xxx = 000-7FF)"},
            {3, "18da10f1", {0x10, 0xF1, 0xDA, 0x18}, "18DA10F1", "18DAxxF1"},
        };
        for (const auto& a : addresses) {
            SCOPED_TRACE(a.protocol);
            ASSERT_NO_FATAL_FAILURE(SetProtocol(window, module, a.protocol));
            const std::vector<std::uint8_t> addressBefore = Stored(module, kEcuAddressSetting, 4);
            ClearLog();
            for (const char* typo : {"xyz", "7G0", ""}) {
                SCOPED_TRACE(typo);
                edit("edtAdresECU")->clear();
                gui_test::TypeText(edit("edtAdresECU"), typo);
                boxes.clear(), owners.clear();
                saveAddress->click();
                EXPECT_EQ(boxes, std::vector<std::string>{refusedAddress + a.form});
                EXPECT_EQ(owners, std::vector<QWidget*>{dialog});
                EXPECT_EQ(edit("edtAdresECU")->text().toStdString(), typo);
                EXPECT_EQ(Stored(module, kEcuAddressSetting, 4), addressBefore);
            }
            edit("edtAdresECU")->clear();
            gui_test::TypeText(edit("edtAdresECU"), a.typed);
            saveAddress->click();
            EXPECT_EQ(edit("edtAdresECU")->text().toStdString(), a.shown);
            ASSERT_TRUE(PumpAsking([&] { return Stored(module, kEcuAddressSetting, 4) == a.settings; },
                                   [&] { saveAddress->click(); }))
                << ::testing::PrintToString(Stored(module, kEcuAddressSetting, 4));
            // The line carried the typed address alone: the refused texts sent nothing before it.
            EXPECT_TRUE(WroteOnly(module, kEcuAddressSetting, a.settings)) << ::testing::PrintToString(SettingWrites(module));
            // Read back: the dialog is filled again from the source's settings.
            edit("edtAdresECU")->clear();
            ASSERT_TRUE(PumpAsking([&] { return !edit("edtAdresECU")->text().isEmpty(); }, [&] {
                if (module) window.Sterownik->SendObdModuleCommand(kModuleSettingsRequest);
                else window.Sterownik->ReadSettingValues();
            }));
            EXPECT_EQ(edit("edtAdresECU")->text().toStdString(), a.shown);
            saveAddress->click();
            EXPECT_EQ(edit("edtAdresECU")->text().toStdString(), a.shown);
            PumpUntil([] { return false; }, 1000);
            EXPECT_EQ(Stored(module, kEcuAddressSetting, 4), a.settings);
        }
        window.Sterownik->SetSettingValue(kObdProtocolSetting, 1);

        Vcl::Ixenctrls::TKontrolkaNastaw* maf = nullptr;
        for (auto* c : gui_test::SettingControls(window))
            if (c->SettingId == kMafSourceSetting) maf = c;
        ASSERT_NE(maf, nullptr);
        for (const auto& [position, pid] : {std::pair{4, 0x04}, std::pair{0, 0x00}}) {
            SCOPED_TRACE(position);
            int moved = position;
            maf->OnScroll(maf, Vcl::Ixenctrls::scEndScroll, moved);
            EXPECT_EQ(edit("edtUserPid3")->text().toInt(nullptr, 16), pid);
            EXPECT_TRUE(pidsStored(std::uint8_t(pid))) << ::testing::PrintToString(Stored(module, kFirstUserPidSetting, 4));
        }
        dialog->close();
    }

    // The protocol changes under an address saved for the protocol before, and the address the dialog then
    // shows is saved without typing: the new protocol's layout holds it and the source keeps its bytes, or
    // it cannot, and the save is refused with a message naming the form the protocol takes. Either way the
    // dialog shows, after the save and after the source's settings are read back, what it showed before.
    // Each case starts from the protocol the one before ended with.
    void SaveTheShownAddressAfterProtocolChanges(TFrmGui& window, bool module) {
        auto* dialog = gui_test::Find<QWidget>(window, "TFrmProtokolOBD");
        dialog->show();
        auto* address = gui_test::Find<QLineEdit>(*dialog, "edtAdresECU");
        auto* save = gui_test::Find<QPushButton>(*dialog, "spdbtnZapiszAdresECU");
        ASSERT_TRUE(PumpUntil([&] { return address->isEnabled(); })) << "a user-set ECU";
        const std::string refused = "The ECU address has not been saved: the chosen OBD protocol takes it only in the form ";
        const struct {
            int from;
            const char* typed;
            std::vector<std::uint8_t> settings;  // 200 to 203, as the first protocol lays the address out
            int to;
            const char* shown;  // the same bytes read in the second protocol's layout
            const char* form;   // named when the save is refused; empty: the address saves back
        } cases[] = {
            {1, "42", {0x42, 0, 0, 0}, 3, "00004200", "18DAxxF1"},
            {3, "18da10f1", {0x10, 0xF1, 0xDA, 0x18}, 4, "18DAF110", "00000xxx (xxx = 000-7FF)"},
            {4, "7e8", {0xE8, 0x07, 0, 0}, 3, "0000E807", "18DAxxF1"},
            {3, "18DA10F1", {0x10, 0xF1, 0xDA, 0x18}, 1, "18DAF110", "000000xx"},
            {1, "42", {0x42, 0, 0, 0}, 4, "00000042", ""},
            {4, "700", {0x00, 0x07, 0, 0}, 3, "00000007", "18DAxxF1"},
            {3, "18DA33F1", {0x33, 0xF1, 0xDA, 0x18}, 5, "18DA33F1", ""},
            {5, "18DA33F1", {0x33, 0xF1, 0xDA, 0x18}, 2, "18DAF133", "00000xxx (xxx = 000-7FF)"},
            {2, "7E8", {0xE8, 0x07, 0, 0}, 4, "000007E8", ""},
            {4, "7E8", {0xE8, 0x07, 0, 0}, 1, "000007E8", "000000xx"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + " protocol " + std::to_string(c.from) + " -> " + std::to_string(c.to));
            ASSERT_NO_FATAL_FAILURE(SetProtocol(window, module, c.from));
            // Typed again should a busy machine lose the write (a read-back may have filled the edit since).
            ASSERT_TRUE(PumpAsking([&] { return Stored(module, kEcuAddressSetting, 4) == c.settings; }, [&] {
                address->clear();
                gui_test::TypeText(address, c.typed);
                save->click();
            })) << ::testing::PrintToString(Stored(module, kEcuAddressSetting, 4));
            ASSERT_NO_FATAL_FAILURE(SetProtocol(window, module, c.to));
            ASSERT_TRUE(PumpUntil([&] { return address->text().toStdString() == c.shown; }))
                << address->text().toStdString();

            boxes.clear(), owners.clear();
            save->click();
            EXPECT_EQ(address->text().toStdString(), c.shown);
            EXPECT_EQ(boxes, *c.form ? std::vector<std::string>{refused + c.form} : std::vector<std::string>{});
            EXPECT_EQ(owners, *c.form ? std::vector<QWidget*>{dialog} : std::vector<QWidget*>{}) << "over the dialog";
            // Read back: the dialog is filled again from the source's settings.
            address->clear();
            ASSERT_TRUE(PumpAsking([&] { return !address->text().isEmpty(); }, [&] {
                if (module) window.Sterownik->SendObdModuleCommand(kModuleSettingsRequest);
                else window.Sterownik->ReadSettingValues();
            }));
            EXPECT_EQ(address->text().toStdString(), c.shown);
            EXPECT_EQ(Stored(module, kEcuAddressSetting, 4), c.settings);
        }
        dialog->close();
    }

    // What the installer typed in the protocol dialog and has not saved stays through the settings refreshes
    // his other edits bring, and his Save writes it: the protocol picked in the same dialog, the MAF source
    // picked among the settings, the other save button. A typo stays to be refused. Each case starts from
    // protocol 1, address 5A and PIDs 11 22 33 44 in the source.
    void KeepTypedTextsUntilSave(TFrmGui& window, bool module) {
        auto* dialog = gui_test::Find<QWidget>(window, "TFrmProtokolOBD");
        dialog->show();
        const auto edit = [&](const char* name) { return gui_test::Find<QLineEdit>(*dialog, name); };
        auto* saveAddress = gui_test::Find<QPushButton>(*dialog, "spdbtnZapiszAdresECU");
        auto* savePids = gui_test::Find<QPushButton>(*dialog, "btnZapisz");
        Vcl::Ixenctrls::TKontrolkaNastaw* protocol = gui_test::SettingControl(*dialog, 192, "grdpnlProtokolObd");
        Vcl::Ixenctrls::TKontrolkaNastaw* maf = nullptr;
        for (auto* c : gui_test::SettingControls(window))
            if (c->SettingId == kMafSourceSetting) maf = c;
        ASSERT_TRUE(protocol && maf);
        const auto pick = [](Vcl::Ixenctrls::TKontrolkaNastaw* control, int value) {
            control->OnScroll(control, Vcl::Ixenctrls::scEndScroll, value);
        };
        using sim::Bytes;
        const Bytes oldEcu{0x5A, 0, 0, 0}, oldPids{0x11, 0x22, 0x33, 0x44}, mafPids{0x11, 0x22, 0x33, 0x04};
        const struct {
            const char* field;
            const char* typed;
            const char* between;
            Bytes ecu, pids;  // settings 200-203 and 208-211 after Save
            bool refused;
        } cases[] = {
            {"edtAdresECU", "7E8", "protocol", {0xE8, 0x07, 0, 0}, oldPids, false},
            {"edtUserPid0", "1F", "MAF source", oldEcu, {0x1F, 0x22, 0x33, 0x04}, false},
            {"edtUserPid0", "1F", "address saved", oldEcu, {0x1F, 0x22, 0x33, 0x44}, false},
            {"edtAdresECU", "42", "PIDs saved", {0x42, 0, 0, 0}, oldPids, false},
            {"edtUserPid1", "zz", "address saved", oldEcu, oldPids, true},
        };
        const std::string refusedPids =
            "The user PIDs have not been saved: each PID field takes one or two hexadecimal digits (00-FF).";
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.field) + " " + c.typed + ", " + c.between);
            // Saved through the dialog, in line behind whatever the case before left on its way.
            if (window.Sterownik->GetSetting(kMafSourceSetting).value != 1) pick(maf, 1);
            ASSERT_NO_FATAL_FAILURE(SetProtocol(window, module, 1));
            ASSERT_TRUE(PumpAsking([&] {
                return Stored(module, kEcuAddressSetting, 4) == oldEcu && Stored(module, kFirstUserPidSetting, 4) == oldPids;
            }, [&] {
                const char* texts[][2] = {{"edtAdresECU", "5A"}, {"edtUserPid0", "11"}, {"edtUserPid1", "22"},
                                          {"edtUserPid2", "33"}, {"edtUserPid3", "44"}};
                for (const auto& [name, text] : texts) {
                    edit(name)->clear();
                    gui_test::TypeText(edit(name), text);
                }
                saveAddress->click();
                savePids->click();
            }));
            PumpUntil([] { return false; }, 1000);  // the read-backs landed
            edit(c.field)->clear();
            gui_test::TypeText(edit(c.field), c.typed);

            const std::string between = c.between;
            if (between == "protocol") {
                pick(protocol, 2);
                ASSERT_NO_FATAL_FAILURE(SetProtocol(window, module, 2));
            } else if (between == "MAF source") {
                pick(maf, 4);
                ASSERT_TRUE(PumpAsking([&] { return Stored(module, kFirstUserPidSetting, 4) == mafPids; },
                                       [&] {
                                           pick(maf, 1);
                                           pick(maf, 4);
                                       }));
            } else {
                (between == "address saved" ? saveAddress : savePids)->click();
                PumpUntil([] { return false; }, 1000);
            }
            // Kept through the refreshes, and nothing between wrote it.
            EXPECT_EQ(edit(c.field)->text().toStdString(), c.typed);
            EXPECT_EQ(Stored(module, kEcuAddressSetting, 4), oldEcu);
            EXPECT_EQ(Stored(module, kFirstUserPidSetting, 4), between == "MAF source" ? mafPids : oldPids);

            boxes.clear();
            QPushButton* save = std::string(c.field) == "edtAdresECU" ? saveAddress : savePids;
            save->click();
            if (c.refused) {
                EXPECT_EQ(boxes, std::vector<std::string>{refusedPids});
                PumpUntil([] { return false; }, 1000);
            } else {
                EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
            }
            // Saved again should a busy machine lose the write: the edits hold the normalised texts.
            EXPECT_TRUE(PumpAsking([&] {
                return Stored(module, kEcuAddressSetting, 4) == c.ecu && Stored(module, kFirstUserPidSetting, 4) == c.pids;
            }, [&] { if (!c.refused) save->click(); }))
                << ::testing::PrintToString(Stored(module, kEcuAddressSetting, 4))
                << ::testing::PrintToString(Stored(module, kFirstUserPidSetting, 4));
        }
        dialog->close();
    }

    // A typed code and a listed code moved to the list reach the source's settings in the order the slots show.
    void EditEraseList(TFrmGui& window, bool module, int slotCount) {
        ASSERT_TRUE(PumpUntil([&] { return int(Panels(window, "sbxKasowanieBledowObd").size()) == slotCount; }));
        TFrmKontrolkaBleduObd* first = Slot(window, 1);
        ASSERT_NE(first, nullptr);
        gui_test::TypeText(first->edtBlad, "P0300");
        ASSERT_TRUE(PumpUntil([&] { return StoredSlots(module, 2) == std::vector<std::uint8_t>{0x00, 0x03}; }));
        EXPECT_EQ(first->Description(), window.Sterownik->TroubleCodeText("P0300"));

        auto* read = gui_test::Find<QPushButton>(window, "btnBledyBiezace");
        ASSERT_TRUE(PumpAsking([&] { return ListsTheCarsCodes(window); }, [&] { read->click(); }));
        TFrmKontrolkaBleduObd* listed = nullptr;
        for (TFrmKontrolkaBleduObd* item : Panels(window, "sboxBledyOBD"))
            if (item->Code() == "P0420") listed = item;
        ASSERT_NE(listed, nullptr);
        boxes.clear();
        listed->spdBtnKopiujBlad->click();
        EXPECT_EQ(boxes, std::vector<std::string>{"Do you want to move this error to automatic OBD errors erasing list ??"});
        EXPECT_EQ(Slot(window, slotCount)->Code(), "P0420") << "the highest free slot";
        ASSERT_TRUE(PumpUntil([&] {
            return StoredSlots(module, 4) == std::vector<std::uint8_t>{0x00, 0x03, 0x20, 0x04};
        }));

        // Deleting a slot asks; the list without it is stored.
        boxes.clear();
        Slot(window, 1)->spdbtnUsunBlad->click();
        EXPECT_EQ(boxes, std::vector<std::string>{"Do you want to remove this OBD error from list ?"});
        ASSERT_TRUE(PumpUntil([&] {
            return StoredSlots(module, 4) == std::vector<std::uint8_t>{0x20, 0x04, 0x00, 0x00};
        }));
    }
};

// The controller's identification lost on the line while the OBD module answers: the window takes the
// link for the module's alone and, without the port chosen again, comes back to the controller once the
// module's own live values say that a controller is connected to it.
TEST_F(MainWindowSession, AControllerTakenForAnObdModuleAloneIsFoundAgainWithoutAChoice) {
    const auto procedures = LoseTheFirstIdentification();
    TFrmGui window(paths, "");
    portName = "COM" + std::to_string(window.AddPortPath(line.string()));
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));  // no stored port yet
    ASSERT_NO_FATAL_FAILURE(ChoosePort(window, portName));
    ASSERT_NO_FATAL_FAILURE(AwaitTheControllerFoundAgain(window));
    EXPECT_GE(server->withBus([procedures](sim::Bus&) { return *procedures; }), 2);
    EXPECT_EQ(window.Sterownik->GetControllerInfo().serial, "SIM-0000-0001");
    server->withBus([](sim::Bus& onBus) { onBus.setObserver(nullptr); });
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowObd, ThroughTheModulePidsCodesAndTheAutoEraseListReachTheCarAndTheModule) {
    SetUpCar(true);
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectWithSources(window, false));
    auto* pages = gui_test::Find<QTabWidget>(window, "PageControlMain");
    ASSERT_TRUE(PumpUntil([&] { return pages->isTabVisible(PageIndex(TPageId::Obd)); })) << "the handling check shows it";
    window.ShowTab(PageIndex(TPageId::Obd), true);
    EXPECT_FALSE(window.findChild<TFrmSposobObslugiObd*>()->isVisible()) << "one source: no question";
    // The simulated controller is of model type 7: no auto-erase sheet (the model types 12 to 19 have it).
    auto* obdSheets = gui_test::Find<QTabWidget>(window, "pgctrlObd");
    EXPECT_FALSE(obdSheets->isTabVisible(obdSheets->indexOf(gui_test::Find<QWidget>(window, SubSheetName(TSubSheetId::ObdErase)))));

    // The module's information on the page.
    auto* serial = gui_test::Find<QLabel>(window, "pnlModulObdNumerSeryjny");
    ASSERT_TRUE(PumpAsking([&] { return serial->text() == "SIM-OBD-0001"; },
                           [&] { window.Sterownik->RequestObdModuleInfo(); }));
    EXPECT_EQ(gui_test::Find<QLabel>(window, "pnlModulObdWersjaOprogramowania")->text().toStdString(),
              window.Sterownik->GetObdModuleInfo().versionText);
    EXPECT_FALSE(gui_test::Find<QWidget>(window, "CheckBox17")->isHidden()) << "the module has the OBD extension";

    ASSERT_NO_FATAL_FAILURE(ChoosePids(window));
    ASSERT_NO_FATAL_FAILURE(EditEraseList(window, true, 16));
    ASSERT_NO_FATAL_FAILURE(SaveAdvancedObd(window, true));
    ASSERT_NO_FATAL_FAILURE(ReadAndEraseCodes(window));
    window.PotwierdzZamkniecie = false;
}

// The module falls silent for 8 s (as it may while the engine cranks) when the installer reads the codes, then
// answers again: the page greys its controls while nothing reaches the module, then, the module's settings read
// again, its controls come back by themselves and the PIDs ticked reach the car through the module.
TEST_F(MainWindowObd, ThroughTheModuleThePageComesBackOnceTheModuleAnswersAgain) {
    SetUpCar(true);
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectWithSources(window, false));
    window.ShowTab(PageIndex(TPageId::Obd), true);
    QTableWidget* grid = Grid(window);
    auto* read = gui_test::Find<QPushButton>(window, "btnBledyBiezace");
    ASSERT_TRUE(PumpUntil([&] { return grid->isEnabled() && read->isEnabled() && Checked(window, 0x0C); }));

    // The link goes on throughout: never set up again (which would read the module anew).
    bool setUpAgain = false;
    const auto live = [&] { return setUpAgain = setUpAgain || window.Sterownik->GetLinkStage() != lsLive; };
    server->withBus([](sim::Bus& onBus) { onBus.faults().obdModuleGone = true; });
    const auto silentUntil = Clock::now() + std::chrono::seconds(8);
    read->click();
    ASSERT_TRUE(PumpUntil([&] { return live(), !grid->isEnabled() && !read->isEnabled(); }))
        << "greyed once the read is lost";
    EXPECT_TRUE(window.Sterownik->IsObdModuleUnanswered());
    PumpUntil([&] { return live(), Clock::now() >= silentUntil; });
    EXPECT_FALSE(grid->isEnabled()) << "nothing reaches a module that does not answer";

    server->withBus([](sim::Bus& onBus) { onBus.faults().obdModuleGone = false; });
    EXPECT_TRUE(PumpUntil([&] { return live(), grid->isEnabled() && read->isEnabled(); })) << "its controls come back";
    EXPECT_FALSE(setUpAgain) << "the controller's link went on";
    ASSERT_NO_FATAL_FAILURE(ChoosePids(window));
    window.PotwierdzZamkniecie = false;
}

// The module falls silent for 8 s as the installer ticks a PID: the tick never reached it, and meanwhile another
// tool changed its selection. Once it answers again the grid shows the selection it holds, not the lost tick.
TEST_F(MainWindowObd, ThroughTheModuleATickTheSilentModuleNeverTookGivesWayToItsSelectionOnceItAnswersAgain) {
    SetUpCar(true);
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectWithSources(window, false));
    window.ShowTab(PageIndex(TPageId::Obd), true);
    QTableWidget* grid = Grid(window);
    // The page's reads of the module's settings and PIDs answered: only the tick goes unanswered.
    static constexpr unsigned kModuleSettingsRead = 139, kSupportedPids = 135, kPidSelection = 133,
                              kPidSelectionWrite = 134;
    const auto pageReadsDone = [&] {
        return !Waiting(
            window,
            {{kModuleContext, kModuleSettingsRead}, {kModuleContext, kSupportedPids}, {kModuleContext, kPidSelection}});
    };
    ASSERT_TRUE(
        PumpUntil([&] { return pageReadsDone() && grid->isEnabled() && Checked(window, 0x0C) && Box(window, 0x05); }));
    ASSERT_FALSE(Checked(window, 0x05));

    bool setUpAgain = false;
    const auto live = [&] { return setUpAgain = setUpAgain || window.Sterownik->GetLinkStage() != lsLive; };
    server->withBus([](sim::Bus& onBus) { onBus.faults().obdModuleGone = true; });
    const auto silentUntil = Clock::now() + std::chrono::seconds(8);
    Box(window, 0x05)->setCheckState(Qt::Checked);
    ASSERT_TRUE(PumpUntil([&] { return live(), !grid->isEnabled(); })) << "greyed once the tick is lost";
    // Silent until the tick goes no more (its retries outlast the module's other reads), and at least 8 s.
    ASSERT_TRUE(PumpUntil([&] { return live(), !Waiting(window, {{kModuleContext, kPidSelectionWrite}}); }));
    Car([](sim::ObdVehicle& car) { car.selected = {0x0D}; });
    PumpUntil([&] { return live(), Clock::now() >= silentUntil; });

    server->withBus([](sim::Bus& onBus) { onBus.faults().obdModuleGone = false; });
    EXPECT_TRUE(PumpUntil([&] { return live(), grid->isEnabled(); })) << "its controls come back";
    EXPECT_TRUE(PumpUntil([&] { return Checked(window, 0x0D) && !Checked(window, 0x05); }, 10000))
        << "the grid keeps the lost tick, not the module's selection";
    EXPECT_EQ(Car([](sim::ObdVehicle& car) { return car.selected; }), std::vector<std::uint8_t>{0x0D});
    EXPECT_FALSE(setUpAgain) << "the controller's link went on";
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowObd, ThroughTheControllersObdChosenInTheChooserPidsCodesAndTheListReachTheCarAndTheController) {
    SetUpCar(false);
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectWithSources(window, true));
    // Both sources answered: the chooser asks, and the controller's OBD is chosen.
    auto* chooser = window.findChild<TFrmSposobObslugiObd*>();
    EXPECT_EQ(window.Sterownik->ObdSource(), osBoth);
    // Neither the close box nor Esc ends it without a choice.
    chooser->close();
    gui_test::KeyPress(chooser, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(window.Sterownik->ObdSource(), osBoth);
    ASSERT_NO_FATAL_FAILURE(ChooseTheControllersObd(window));
    window.ShowTab(PageIndex(TPageId::Obd), true);

    ASSERT_NO_FATAL_FAILURE(ChoosePids(window));
    ASSERT_NO_FATAL_FAILURE(EditEraseList(window, false, 8));
    ASSERT_NO_FATAL_FAILURE(SaveAdvancedObd(window, false));
    ASSERT_NO_FATAL_FAILURE(ReadAndEraseCodes(window));
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowObd, ThroughTheModuleTheShownEcuAddressSavesBackAfterAProtocolChangeOrIsRefused) {
    SetUpCar(true);
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectWithSources(window, false));
    ASSERT_NO_FATAL_FAILURE(SaveTheShownAddressAfterProtocolChanges(window, true));
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowObd, ThroughTheControllersObdTheShownEcuAddressSavesBackAfterAProtocolChangeOrIsRefused) {
    SetUpCar(false);
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectWithSources(window, true));
    ASSERT_NO_FATAL_FAILURE(ChooseTheControllersObd(window));
    ASSERT_NO_FATAL_FAILURE(SaveTheShownAddressAfterProtocolChanges(window, false));
    window.PotwierdzZamkniecie = false;
}

// The basic work mode has no OBD page; back in the advanced mode the page shows again as the source the
// link reads the car through has it.
TEST_F(MainWindowObd, ThroughTheModuleTheObdPageHiddenByTheBasicModeComesBackWithTheAdvancedMode) {
    SetUpCar(true);
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectWithSources(window, false));
    ASSERT_NO_FATAL_FAILURE(BasicThenAdvanced(window));
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowObd, ThroughTheControllersObdTheObdPageHiddenByTheBasicModeComesBackWithTheAdvancedMode) {
    SetUpCar(false);
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectWithSources(window, true));
    ASSERT_NO_FATAL_FAILURE(ChooseTheControllersObd(window));
    ASSERT_NO_FATAL_FAILURE(BasicThenAdvanced(window));
    window.PotwierdzZamkniecie = false;
}

// Both sources answer and the installer chooses the module, then opens its values window through the menu
// at once, the OBD link being up: the live frames that come before the module's PID selection find no row
// to read, and the selection then fills the window with the chosen PIDs and their values.
TEST_F(MainWindowObd, TheValuesWindowOpenedRightAfterTheModuleIsChosenShowsThePidsOnceTheSelectionComes) {
    SetUpCar(false);
    server->withBus([](sim::Bus& onBus) { onBus.obdModule()->settings[kObdProtocolSetting] = 1; });
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectWithSources(window, true));
    window.findChild<TFrmSposobObslugiObd*>()->btnWyborModul->click();
    ASSERT_EQ(window.Sterownik->ObdSource(), osModule);
    auto* open = gui_test::Find<QAction>(window, "menuBiezaceWartosciOBD");
    ASSERT_TRUE(PumpUntil([&] { return open->isEnabled() && window.Sterownik->IsObdLinkUp(); }));
    open->trigger();
    auto* values = window.findChild<TFrmWartosciOBD*>();
    ASSERT_NE(values, nullptr);
    ASSERT_TRUE(values->isVisible());
    // The PIDs the source reads as the window opens (none until its selection came), each a whole row.
    QTableWidget* grid = values->sgridObdPidy;
    std::vector<QString> chosen, shown;
    for (const TPidObd& pid : window.Sterownik->GetPids())
        if (pid.required || pid.selected) chosen.push_back(QString::asprintf("0x%02X", pid.pid));
    for (int row = 0; row < grid->rowCount(); ++row) {
        EXPECT_TRUE(grid->item(row, 0) && grid->item(row, 1) && grid->item(row, 2)) << row;
        shown.push_back(grid->item(row, 0) ? grid->item(row, 0)->text() : QString());
    }
    EXPECT_EQ(shown, chosen);
    ASSERT_TRUE(PumpUntil([&] { return grid->rowCount() == 1 && !grid->item(0, 2)->text().isEmpty(); }))
        << grid->rowCount();
    EXPECT_EQ(grid->item(0, 0)->text(), "0x0C");
    EXPECT_EQ(grid->item(0, 2)->text(), "1,726 RPM");
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowObd, ThroughTheModuleTypedEcuAddressesAndPidsStayUntilSaved) {
    SetUpCar(true);
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectWithSources(window, false));
    ASSERT_NO_FATAL_FAILURE(KeepTypedTextsUntilSave(window, true));
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowObd, ThroughTheControllersObdTypedEcuAddressesAndPidsStayUntilSaved) {
    SetUpCar(false);
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectWithSources(window, true));
    ASSERT_NO_FATAL_FAILURE(ChooseTheControllersObd(window));
    ASSERT_NO_FATAL_FAILURE(KeepTypedTextsUntilSave(window, false));
    window.PotwierdzZamkniecie = false;
}

// The OBD source changed in the administration window, one way and back, and a PID typed and saved as soon as
// the fields are on again (they are off until the new source's own values came): it is written beside the new
// source's own user PIDs, to the new source alone, and nothing before; the protocol dialog shows them.
TEST_F(MainWindowObd, APidSavedAfterTheSourceChangedInTheAdministrationWindowGoesBesideTheNewSourcesOwn) {
    SetUpCar(false);
    const std::vector<std::uint8_t> controllerPids{0x11, 0x22, 0x33, 0x44}, modulePids{0x55, 0x66, 0x77, 0x88};
    server->withBus([&](sim::Bus& onBus) {
        for (std::size_t i = 0; i < 4; ++i) {
            onBus.master().memory().area(8)[kFirstUserPidSetting + i] = controllerPids[i];
            onBus.obdModule()->settings[kFirstUserPidSetting + i] = modulePids[i];
        }
    });
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectWithSources(window, true));
    ASSERT_NO_FATAL_FAILURE(ChooseTheControllersObd(window));
    auto* dialog = gui_test::Find<QWidget>(window, "TFrmProtokolOBD");
    dialog->show();
    const auto shownPids = [&] {
        std::vector<std::uint8_t> pids;
        for (int i = 0; i < 4; ++i) {
            const QByteArray name = QString("edtUserPid%1").arg(i).toLatin1();
            const QString text = gui_test::Find<QLineEdit>(*dialog, name.constData())->text();
            pids.push_back(std::uint8_t(text.toUInt(nullptr, 16)));
        }
        return pids;
    };
    ASSERT_TRUE(PumpUntil([&] { return shownPids() == controllerPids; })) << ::testing::PrintToString(shownPids());
    auto* pid0 = gui_test::Find<QLineEdit>(*dialog, "edtUserPid0");
    auto* save = gui_test::Find<QPushButton>(*dialog, "btnZapisz");
    auto* sources = OpenTheSourceChoice(window);
    const struct {
        const char* item;
        bool module;
        std::vector<std::uint8_t> held;
    } changes[] = {{"Moduł", true, modulePids}, {"Sterownik", false, controllerPids}};
    for (const auto& c : changes) {
        SCOPED_TRACE(c.item);
        ClearLog();
        Q_EMIT sources->activated(sources->findText(QString::fromUtf8(c.item)));
        EXPECT_EQ(window.Sterownik->ObdSource(), c.module ? osModule : osController);
        EXPECT_FALSE(pid0->isEnabled());
        ASSERT_TRUE(PumpUntil([&] { return pid0->isEnabled(); }));
        EXPECT_EQ(shownPids(), c.held);
        pid0->clear();
        gui_test::TypeText(pid0, "1f");
        save->click();
        std::vector<std::uint8_t> saved = c.held;
        saved[0] = 0x1F;
        // Saved again until it stands (a save waits for the source's settings; a busy machine may lose a write).
        const auto stands = [&] { return Stored(c.module, kFirstUserPidSetting, 4) == saved; };
        ASSERT_TRUE(PumpAsking(stands, [&] { save->click(); }))
            << ::testing::PrintToString(Stored(c.module, kFirstUserPidSetting, 4));
        // A save asked again while the first was on its way reaches the source after the first stood.
        ASSERT_TRUE(PumpUntil([&] { return SettingWritesDone(window); }));
        EXPECT_TRUE(WroteOnly(c.module, kFirstUserPidSetting, saved))
            << ::testing::PrintToString(SettingWrites(c.module));
        EXPECT_TRUE(SettingWrites(!c.module).empty()) << ::testing::PrintToString(SettingWrites(!c.module));
        EXPECT_EQ(shownPids(), saved);
    }
    window.PotwierdzZamkniecie = false;
}

// Both sources answer, each with its own OBD settings: the controller with address 5A and PIDs 11 22 33 44, the
// module with 6B and 55 66 77 88, both on protocol 4 with the ECU address given by the installer; the MAF source 1.
struct MainWindowObdSources : MainWindowObd {
    using Bytes = std::vector<std::uint8_t>;
    const Bytes controllerEcu{0x5A, 0, 0, 0}, controllerPids{0x11, 0x22, 0x33, 0x44};
    const Bytes moduleEcu{0x6B, 0, 0, 0}, modulePids{0x55, 0x66, 0x77, 0x88};
    static constexpr std::size_t kObdSettings = 192, kObdSettingsEnd = 240;

    // Also between two connections of a test: each starts from the devices' own values.
    void SetUpSources() {
        server->withBus([&](sim::Bus& onBus) {
            onBus.obdVehicle().required = {0x0C};
            onBus.obdVehicle().values = {{0x0C, {0x1A, 0xF8}}};
            onBus.obdVehicle().pluggedToController = true;
            sim::Bytes& area8 = onBus.master().memory().area(8);
            sim::Bytes& module = onBus.obdModule()->settings;
            const auto own = [](std::uint8_t* settings, const Bytes& ecu, const Bytes& pids) {
                settings[kObdProtocolSetting] = 4;
                settings[kUserEcuSetting] = 1;
                std::copy(ecu.begin(), ecu.end(), settings + kEcuAddressSetting);
                std::copy(pids.begin(), pids.end(), settings + kFirstUserPidSetting);
                std::fill_n(settings + kFirstSlotSetting, 32, 0);
            };
            own(area8.data(), controllerEcu, controllerPids);
            own(module.data(), moduleEcu, modulePids);
            area8[kMafSourceSetting] = 1;
        });
    }
    // Nothing of the source's settings range was written to this device since the log was cleared.
    bool NoObdSettingWritten(bool module) {
        for (const auto& [offset, data] : SettingWrites(module))
            if (offset < kObdSettingsEnd && offset + data.size() > kObdSettings) return false;
        return true;
    }
    static Vcl::Ixenctrls::TKontrolkaNastaw* MafSource(TFrmGui& window) {
        for (auto* c : gui_test::SettingControls(window))
            if (c->SettingId == kMafSourceSetting) return c;
        return nullptr;
    }
    // The window connected again (the first time through the line), the chooser asking.
    void ConnectAgain(TFrmGui& window, bool first) {
        if (first) {
            ASSERT_NO_FATAL_FAILURE(ConnectWithSources(window, true));
            return;
        }
        auto* connect = gui_test::Find<QAction>(window, "menuPolaczRozlacz");
        connect->trigger();
        ASSERT_TRUE(PumpUntil([&] { return !window.PolaczenieGotowe && Panel(window) == "No connection"; }));
        SetUpSources();
        connect->trigger();
        ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
        ASSERT_NO_FATAL_FAILURE(AwaitTheSources(window, osBoth));
    }
};

// What the installer does in the protocol dialog or among the settings right after his choice.
enum class TObdEdit { SaveUntouched, PidTyped, AddressTyped, MafSource };

struct TChooserPath {
    const char* name;
    int source;
    TObdEdit edit;
};

void PrintTo(const TChooserPath& c, std::ostream* out) { *out << c.name; }

struct MainWindowObdChooserPath : MainWindowObdSources, ::testing::WithParamInterface<TChooserPath> {};

// Both sources answer and the installer picks one in the chooser, then edits 0, 100, 300 or 1,000 ms later:
// the model may still hold the other source's OBD settings, and the chosen source's own come a moment later.
// Whenever he edits, his change is written whole to the chosen source beside its own values, or the controls he
// uses (the field he types in, the Save, the MAF source) are off (a visible wait) until they came, when he makes
// it; the other device's OBD settings stay as they were.
TEST_P(MainWindowObdChooserPath, AnEditRightAfterTheChoiceIsWrittenBesideTheChosenSourcesOwnValues) {
    const TChooserPath& c = GetParam();
    const bool module = c.source == osModule;
    SetUpSources();
    TFrmGui window(paths, "");
    auto* dialog = gui_test::Find<QWidget>(window, "TFrmProtokolOBD");
    const auto edit = [&](const char* name) { return gui_test::Find<QLineEdit>(*dialog, name); };
    auto* savePids = gui_test::Find<QPushButton>(*dialog, "btnZapisz");
    auto* saveAddress = gui_test::Find<QPushButton>(*dialog, "spdbtnZapiszAdresECU");
    Vcl::Ixenctrls::TKontrolkaNastaw* maf = MafSource(window);
    ASSERT_NE(maf, nullptr);

    const Bytes& ownEcu = module ? moduleEcu : controllerEcu;
    Bytes ecu = ownEcu, pids = module ? modulePids : controllerPids;
    if (c.edit == TObdEdit::PidTyped) pids[0] = 0x1F;
    if (c.edit == TObdEdit::AddressTyped) ecu = {0xE8, 0x07, 0, 0};  // 7E8 in protocol 4's layout
    if (c.edit == TObdEdit::MafSource) pids[3] = 0x04;               // the MAF read from the car

    bool first = true;
    for (int delayMs : {0, 100, 300, 1000}) {
        SCOPED_TRACE(std::to_string(delayMs) + " ms after the choice");
        ASSERT_NO_FATAL_FAILURE(ConnectAgain(window, first));
        first = false;
        ClearLog();
        auto* chooser = window.findChild<TFrmSposobObslugiObd*>();
        (module ? chooser->btnWyborModul : chooser->btnWyborSterownik)->click();
        ASSERT_EQ(window.Sterownik->ObdSource(), c.source);
        dialog->show();
        if (delayMs > 0) PumpUntil([] { return false; }, delayMs);

        // The edit as the installer makes it: a control that is off he uses once it is on again.
        QWidget* control = c.edit == TObdEdit::MafSource      ? static_cast<QWidget*>(maf->ComboBox())
                           : c.edit == TObdEdit::AddressTyped ? saveAddress
                                                              : savePids;
        QLineEdit* typedIn = c.edit == TObdEdit::PidTyped       ? edit("edtUserPid0")
                             : c.edit == TObdEdit::AddressTyped ? edit("edtAdresECU")
                                                                : nullptr;
        const auto on = [&] {
            return control->isEnabled() && (!typedIn || typedIn->isEnabled()) &&
                   (c.edit != TObdEdit::SaveUntouched || saveAddress->isEnabled());
        };
        SCOPED_TRACE(on() ? "on at once" : "off at first");
        ASSERT_TRUE(PumpUntil(on));
        if (typedIn) {
            typedIn->clear();
            gui_test::TypeText(typedIn, c.edit == TObdEdit::PidTyped ? "1f" : "7e8");
        }
        boxes.clear();
        const auto act = [&] {
            if (c.edit == TObdEdit::MafSource) {
                int position = 4;
                maf->OnScroll(maf, Vcl::Ixenctrls::scEndScroll, position);
                return;
            }
            // Untouched, both Saves write what the dialog shows.
            if (c.edit == TObdEdit::SaveUntouched) saveAddress->click();
            static_cast<QPushButton*>(control)->click();
        };
        act();
        EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);

        // Made again should a busy machine lose the write; every write carried the whole change. Untouched, the
        // device holds the values before any Save: what stands then is its write having come.
        const auto wrote = [&](unsigned setting) {
            for (const auto& write : SettingWrites(module))
                if (write.first == setting) return true;
            return false;
        };
        const bool addressSaved = c.edit == TObdEdit::AddressTyped || c.edit == TObdEdit::SaveUntouched;
        const bool pidsSaved = c.edit != TObdEdit::AddressTyped;
        ASSERT_TRUE(PumpAsking([&] {
            return Stored(module, kEcuAddressSetting, 4) == ecu && Stored(module, kFirstUserPidSetting, 4) == pids &&
                   (!addressSaved || wrote(kEcuAddressSetting)) && (!pidsSaved || wrote(kFirstUserPidSetting));
        }, act)) << ::testing::PrintToString(Stored(module, kEcuAddressSetting, 4)) << " "
                 << ::testing::PrintToString(Stored(module, kFirstUserPidSetting, 4)) << " "
                 << ::testing::PrintToString(SettingWrites(module));
        ASSERT_TRUE(PumpUntil([&] { return SettingWritesDone(window); }));
        if (c.edit == TObdEdit::AddressTyped || c.edit == TObdEdit::SaveUntouched) {
            EXPECT_TRUE(WroteOnly(module, kEcuAddressSetting, ecu)) << ::testing::PrintToString(SettingWrites(module));
        }
        if (c.edit != TObdEdit::AddressTyped) {
            EXPECT_TRUE(WroteOnly(module, kFirstUserPidSetting, pids))
                << ::testing::PrintToString(SettingWrites(module));
        }
        EXPECT_EQ(Stored(module, kEcuAddressSetting, 4), ecu);
        EXPECT_EQ(Stored(module, kFirstUserPidSetting, 4), pids);
        // The other device keeps its own.
        EXPECT_EQ(Stored(!module, kEcuAddressSetting, 4), module ? controllerEcu : moduleEcu);
        EXPECT_EQ(Stored(!module, kFirstUserPidSetting, 4), module ? controllerPids : modulePids);
        EXPECT_TRUE(NoObdSettingWritten(!module)) << ::testing::PrintToString(SettingWrites(!module));
        if (c.edit == TObdEdit::MafSource) {
            EXPECT_EQ(Stored(false, kMafSourceSetting, 1), Bytes{4});
        }
        dialog->close();
    }
    window.PotwierdzZamkniecie = false;
}

const TChooserPath kChooserPaths[] = {
    {"ModuleSaveUntouched", osModule, TObdEdit::SaveUntouched},
    {"ModulePidTyped", osModule, TObdEdit::PidTyped},
    {"ModuleAddressTyped", osModule, TObdEdit::AddressTyped},
    {"ModuleMafSource", osModule, TObdEdit::MafSource},
    {"ControllerSaveUntouched", osController, TObdEdit::SaveUntouched},
    {"ControllerPidTyped", osController, TObdEdit::PidTyped},
    {"ControllerAddressTyped", osController, TObdEdit::AddressTyped},
    {"ControllerMafSource", osController, TObdEdit::MafSource},
};
INSTANTIATE_TEST_SUITE_P(Chosen, MainWindowObdChooserPath, ::testing::ValuesIn(kChooserPaths),
                         [](const ::testing::TestParamInfo<TChooserPath>& param) { return param.param.name; });

// The module the source, the controller reports work state 252 (it changed its settings itself), which asks for
// the controller's settings and then the module's, and the installer picks the controller in the administration
// window while both reads wait: the module's answer, come after the controller's, stays out of the controller's
// OBD settings. The dialog shows the controller's own PIDs, and a PID typed and saved is written beside them.
TEST_F(MainWindowObdSources, AModulesAnswerToAWorkStateReadStaysOutOfTheControllersSettingsChosenMeanwhile) {
    constexpr unsigned kReadContext = 1, kSettingsRead = 0x80;  // a read of area 8 by page
    constexpr std::uint8_t kSettingsChangedByController = 252;
    SetUpSources();
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectWithSources(window, true));
    ASSERT_NO_FATAL_FAILURE(Choose(window, osModule));
    auto* dialog = gui_test::Find<QWidget>(window, "TFrmProtokolOBD");
    dialog->show();
    auto* pid0 = gui_test::Find<QLineEdit>(*dialog, "edtUserPid0");
    auto* save = gui_test::Find<QPushButton>(*dialog, "btnZapisz");
    const auto shownPids = [&] {
        Bytes pids;
        for (int i = 0; i < 4; ++i) {
            const QByteArray name = QString("edtUserPid%1").arg(i).toLatin1();
            const QString text = gui_test::Find<QLineEdit>(*dialog, name.constData())->text();
            pids.push_back(std::uint8_t(text.toUInt(nullptr, 16)));
        }
        return pids;
    };
    ASSERT_TRUE(PumpUntil([&] { return shownPids() == modulePids && save->isEnabled(); }))
        << ::testing::PrintToString(shownPids());
    auto* sources = OpenTheSourceChoice(window);

    ClearLog();
    const auto reportWorkState = [&](std::uint8_t code) {
        server->withBus([code](sim::Bus& onBus) { onBus.master().engine().workStateCode = code; });
    };
    reportWorkState(kSettingsChangedByController);
    ASSERT_TRUE(PumpUntil(
        [&] { return window.Sterownik->GetTransmission().workStateCode == kSettingsChangedByController; }));
    reportWorkState(0);
    ASSERT_TRUE(Waiting(window, {{kModuleContext, kModuleSettingsRequest}})) << "the module's settings asked for";
    Q_EMIT sources->activated(sources->findText(QStringLiteral("Sterownik")));
    ASSERT_EQ(window.Sterownik->ObdSource(), osController);

    // Every read answered: the controller's, and the module's after it.
    ASSERT_TRUE(PumpUntil([&] {
        return !Waiting(window, {{kModuleContext, kModuleSettingsRequest}, {kReadContext, kSettingsRead}}) &&
               save->isEnabled();
    }));
    EXPECT_EQ(shownPids(), controllerPids);
    pid0->clear();
    gui_test::TypeText(pid0, "1f");
    save->click();
    const Bytes saved{0x1F, 0x22, 0x33, 0x44};
    ASSERT_TRUE(PumpAsking([&] { return Stored(false, kFirstUserPidSetting, 4) == saved; }, [&] { save->click(); }))
        << ::testing::PrintToString(Stored(false, kFirstUserPidSetting, 4));
    ASSERT_TRUE(PumpUntil([&] { return SettingWritesDone(window); }));
    EXPECT_TRUE(WroteOnly(false, kFirstUserPidSetting, saved)) << ::testing::PrintToString(SettingWrites(false));
    EXPECT_EQ(Stored(true, kFirstUserPidSetting, 4), modulePids);
    EXPECT_TRUE(NoObdSettingWritten(true)) << ::testing::PrintToString(SettingWrites(true));
    EXPECT_EQ(shownPids(), saved);
    window.PotwierdzZamkniecie = false;
}

// The source changed in the administration window, one way and back: right after the change the auto-erase list
// shown is the source before's, so its slots, its erase-all box, its clearing and the counter's reset are off.
// Once the new source's own list came they are on, a code typed in a slot is stored beside the new source's own
// code, and the erase-all mark (for a source with the OBD extension) goes to it; the other device's list stays.
TEST_F(MainWindowObdSources, RightAfterTheSourceChangedTheAutoEraseListWaitsForTheNewSourcesOwn) {
    const Bytes controllerCode{0x20, 0x04}, moduleCode{0x01, 0x03}, typedCode{0x00, 0x03};  // P0420, P0301, P0300
    SetUpSources();
    server->withBus([&](sim::Bus& onBus) {
        const auto list = [](sim::Bytes& settings) { return settings.begin() + kFirstSlotSetting; };
        std::copy(controllerCode.begin(), controllerCode.end(), list(onBus.master().memory().area(8)));
        std::copy(moduleCode.begin(), moduleCode.end(), list(onBus.obdModule()->settings));
    });
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectWithSources(window, true));
    ASSERT_NO_FATAL_FAILURE(ChooseTheControllersObd(window));
    auto* eraseAll = gui_test::Find<QCheckBox>(window, "CheckBox17");
    auto* clear = gui_test::Find<QPushButton>(window, "btnKasujListeBledow");
    auto* resetCounter = gui_test::Find<QPushButton>(window, "Button1");
    ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->IsObdLinkUp() && clear->isEnabled(); }));
    auto* sources = OpenTheSourceChoice(window);
    const struct {
        const char* item;
        bool module;
        Bytes own;
    } changes[] = {{"Moduł", true, moduleCode}, {"Sterownik", false, controllerCode}};
    for (const auto& c : changes) {
        SCOPED_TRACE(c.item);
        const Bytes otherList = StoredSlots(!c.module, 32);
        ClearLog();
        Q_EMIT sources->activated(sources->findText(QString::fromUtf8(c.item)));
        const auto slotCode = [&](int number) { return Slot(window, number)->edtBlad; };
        EXPECT_FALSE(slotCode(1)->isEnabled());
        EXPECT_FALSE(eraseAll->isEnabled());
        EXPECT_FALSE(clear->isEnabled());
        EXPECT_FALSE(resetCounter->isEnabled());

        const std::string own = c.module ? "P0301" : "P0420";
        ASSERT_TRUE(PumpUntil([&] { return slotCode(2)->isEnabled() && Slot(window, 1)->Code() == own; }))
            << Slot(window, 1)->Code();
        EXPECT_TRUE(eraseAll->isEnabled() && clear->isEnabled() && resetCounter->isEnabled());
        gui_test::TypeText(slotCode(2), "P0300");
        Bytes list = c.own;  // in the order shown: slot 1, then slot 2
        list.insert(list.end(), typedCode.begin(), typedCode.end());
        ASSERT_TRUE(PumpUntil([&] { return StoredSlots(c.module, 4) == list; }))
            << ::testing::PrintToString(StoredSlots(c.module, 4));
        if (c.module) {
            EXPECT_FALSE(eraseAll->isHidden()) << "the module has the OBD extension";
        }
        if (!eraseAll->isHidden()) {
            answer = ui::idYes;
            eraseAll->click();
            ASSERT_TRUE(PumpUntil([&] { return StoredSlots(c.module, 2) == Bytes{0xFF, 0xFF}; }))
                << ::testing::PrintToString(StoredSlots(c.module, 2));
            eraseAll->click();  // off again, the codes stay
            ASSERT_TRUE(PumpUntil([&] { return StoredSlots(c.module, 4) == list; }))
                << ::testing::PrintToString(StoredSlots(c.module, 4));
        }
        ASSERT_TRUE(PumpUntil([&] { return SettingWritesDone(window); }));
        EXPECT_EQ(StoredSlots(!c.module, 32), otherList);
        EXPECT_TRUE(NoObdSettingWritten(!c.module)) << ::testing::PrintToString(SettingWrites(!c.module));
    }
    window.PotwierdzZamkniecie = false;
}

// Both sources answer, the controller's OBD chosen; the installer types a code into an auto-erase slot and, before
// its last character, the list is read again: the administration window picks the module, then the window's OBD
// check reads the module's settings again. Each time his text stays in its slot, nothing said, the source's list
// around it, and completed it is saved beside that list in the order shown. A code being typed when he disconnects
// is told as not written.
TEST_F(MainWindowObdSources, ACodeBeingTypedIntoAnAutoEraseSlotStaysThroughEachReadOfTheList) {
    const Bytes controllerCode{0x20, 0x04}, moduleCode{0x01, 0x03};  // P0420, P0301
    SetUpSources();
    server->withBus([&](sim::Bus& onBus) {
        std::copy(controllerCode.begin(), controllerCode.end(),
                  onBus.master().memory().area(8).begin() + kFirstSlotSetting);
        std::copy(moduleCode.begin(), moduleCode.end(), onBus.obdModule()->settings.begin() + kFirstSlotSetting);
    });
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectWithSources(window, true));
    ASSERT_NO_FATAL_FAILURE(ChooseTheControllersObd(window));
    const auto slotCode = [&](int number) { return Slot(window, number)->edtBlad; };
    const auto showsTheList = [&](const char* own, int typedSlot) {
        return !window.Sterownik->ObdSettingsAwaited() && Slot(window, 1)->Code() == own &&
               slotCode(typedSlot)->isEnabled();
    };
    ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->IsObdLinkUp() && showsTheList("P0420", 2); }));
    const Bytes controllerList = StoredSlots(false, 32);

    gui_test::TypeText(slotCode(2), "P030");
    boxes.clear();
    auto* sources = OpenTheSourceChoice(window);
    Q_EMIT sources->activated(sources->findText(QString::fromUtf8("Moduł")));
    ASSERT_TRUE(PumpUntil([&] { return showsTheList("P0301", 2); })) << Slot(window, 1)->Code();
    EXPECT_EQ(Slot(window, 2)->Code(), "P030") << "kept as the module's list came";
    EXPECT_EQ(boxes, std::vector<std::string>{});
    gui_test::TypeText(slotCode(2), "0");
    ASSERT_TRUE(PumpUntil([&] {
        return StoredSlots(true, 4) == Bytes{0x01, 0x03, 0x00, 0x03};
    })) << ::testing::PrintToString(StoredSlots(true, 4));

    gui_test::TypeText(slotCode(3), "P017");
    ClearLog();
    window.tmrObslugaOBDTimer();
    const auto settingsRead = [&] {
        return server->withBus([](sim::Bus& onBus) {
            for (const sim::LoggedRequest& r : onBus.log())
                if (r.request.context() == kModuleContext && r.request.message == unsigned(kModuleSettingsRequest))
                    return true;
            return false;
        });
    };
    ASSERT_TRUE(PumpUntil([&] {
        return settingsRead() && !Waiting(window, {{kModuleContext, unsigned(kModuleSettingsRequest)}});
    }));
    PumpUntil([] { return false; }, 500);  // the answer shown
    EXPECT_EQ(Slot(window, 3)->Code(), "P017") << "kept as the window's OBD check read the list again";
    EXPECT_EQ(Slot(window, 2)->Code(), "P0300");
    EXPECT_EQ(boxes, std::vector<std::string>{});
    gui_test::TypeText(slotCode(3), "1");
    ASSERT_TRUE(PumpUntil([&] { return StoredSlots(true, 6) == Bytes{0x01, 0x03, 0x00, 0x03, 0x71, 0x01}; }))
        << ::testing::PrintToString(StoredSlots(true, 6));
    EXPECT_EQ(StoredSlots(false, 32), controllerList) << "the controller's list";

    gui_test::TypeText(slotCode(4), "P042");
    ASSERT_TRUE(PumpUntil([&] { return SettingWritesDone(window); }));
    gui_test::Find<QAction>(window, "menuPolaczRozlacz")->trigger();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    EXPECT_EQ(boxes, std::vector<std::string>{gui_test::kNotWritten});
    EXPECT_EQ(Slot(window, 4)->Code(), "");
    window.PotwierdzZamkniecie = false;
}

// The controller's built-in OBD alone, no module on the bus.
struct MainWindowBuiltInObd : MainWindowSession {
    void Configure(sim::BusConfig& config) override { config.obdModule = false; }
};

// The fuel trims the installer shows come from the controller's OBD; when the same controller comes back
// without it, the view keeps its recording and the traces of the source it no longer has are hidden,
// until the controller comes back with its OBD.
TEST_F(MainWindowBuiltInObd, TheFuelTrimTracesHideWhenTheSameControllerComesBackWithoutObd) {
    constexpr int kFirstFuelTrim = 262, kLastFuelTrim = 265;
    constexpr std::uint8_t kBuiltInObd = 2;  // the identification's variant bit
    TFrmGui window(paths, "");
    for (int id = kFirstFuelTrim; id <= kLastFuelTrim; ++id)
        TFrmGuiProbe(window).Opcje().WriteInteger(pages::TraceOptionName(id, pages::TTraceLookItem::Visible), 1);
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* scope = gui_test::Find<TScope>(window, "Scope");
    const auto fuelTrims = [&](bool visible) {
        for (int id = kFirstFuelTrim; id <= kLastFuelTrim; ++id) {
            const wykres* trace = mainwindow_test::Trace(*scope, id);
            if (!trace || trace->visible != visible) return false;
        }
        return true;
    };
    ASSERT_TRUE(PumpUntil([&] { return fuelTrims(true); })) << "the controller's OBD fills them";
    EXPECT_EQ(window.Sterownik->ObdSource(), osController);

    auto* connect = gui_test::Find<QAction>(window, "menuPolaczRozlacz");
    connect->trigger();
    ASSERT_TRUE(PumpUntil([&] { return !window.PolaczenieGotowe && Panel(window) == "No connection"; }));
    server->withBus([&](sim::Bus& onBus) { onBus.master().identity().variant &= std::uint8_t(~kBuiltInObd); });
    connect->trigger();
    ASSERT_TRUE(PumpUntil([&] { return Connected(window); })) << Panel(window);
    ASSERT_TRUE(PumpUntil([&] { return fuelTrims(false); })) << "kept in the recording, hidden";
    EXPECT_EQ(window.Sterownik->ObdSource(), osNone);

    // Its OBD back, they show again as the installer left them.
    connect->trigger();
    ASSERT_TRUE(PumpUntil([&] { return !window.PolaczenieGotowe && Panel(window) == "No connection"; }));
    server->withBus([&](sim::Bus& onBus) { onBus.master().identity().variant |= kBuiltInObd; });
    connect->trigger();
    ASSERT_TRUE(PumpUntil([&] { return Connected(window); })) << Panel(window);
    ASSERT_TRUE(PumpUntil([&] { return fuelTrims(true); }));
    EXPECT_EQ(window.Sterownik->ObdSource(), osController);
    window.PotwierdzZamkniecie = false;
}

// How the car's OBD reaches the program: the controller reads it itself, an OBD module does, or both answer
// and the installer picks one in the chooser.
struct TObdSourceCase {
    const char* name;
    bool builtIn;  // the controller has its own OBD, wired to the car
    bool module;   // an OBD module is on the bus
    int source;    // the one picked when both answer, else the one there is
};

void PrintTo(const TObdSourceCase& c, std::ostream* out) { *out << c.name; }

struct MainWindowObdReconnection : MainWindowObd, ::testing::WithParamInterface<TObdSourceCase> {
    static constexpr int kReconnections = 20;
    // Unpaced: the test's connections are set up in seconds, not minutes.
    void Configure(sim::BusConfig& config) override {
        config.obdModule = GetParam().module;
        config.bytePeriod = 0;
    }
    // Each source reads the car, the protocol automatic; the car's one required PID has a value.
    void SetUpSources() {
        constexpr std::uint8_t kBuiltInObd = 2;  // the identification's variant bit
        const TObdSourceCase& c = GetParam();
        server->withBus([&](sim::Bus& onBus) {
            sim::ObdVehicle& car = onBus.obdVehicle();
            car.required = {0x0C};
            car.values = {{0x0C, {0x1A, 0xF8}}};
            car.pluggedToController = c.builtIn;
            if (!c.builtIn) onBus.master().identity().variant &= std::uint8_t(~kBuiltInObd);
            onBus.master().memory().area(8)[kObdProtocolSetting] = 1;
            if (c.module) onBus.obdModule()->settings[kObdProtocolSetting] = 1;
        });
    }
    // After a connection set-up: the source the case has, picked in the chooser when both answer.
    void SettleTheSource(TFrmGui& window) {
        const TObdSourceCase& c = GetParam();
        const bool both = c.builtIn && c.module;
        ASSERT_NO_FATAL_FAILURE(AwaitTheSources(window, both ? osBoth : c.source));
        if (both) {
            ASSERT_NO_FATAL_FAILURE(Choose(window, c.source));
        }
    }
    // The OBD link up as the installer sees it: the OBD page says so, and the OBD menu, whose item opens the
    // values window, can be opened.
    static bool ObdLinkShownUp(TFrmGui& window) {
        return window.Sterownik->IsObdLinkUp() &&
               gui_test::Find<QLabel>(window, "pnlObdStanPolaczenia")->text() == "Connected" &&
               gui_test::Find<QMenu>(window, "menuObd")->isEnabled();
    }
    // What a link that did not come up shows: the model's state, the OBD protocol it holds (with none, the
    // frames' OBD block is not read) and the last requests on the line with when they came (a running poll ends
    // them with a live frame request every 100 ms).
    std::string ObdLinkSeen(TFrmGui& window) {
        constexpr std::size_t kRequestsShown = 16;
        std::string seen = "OBD link state " + std::to_string(window.Sterownik->GetTransmission().obdLinkState) +
                           ", page " + gui_test::Find<QLabel>(window, "pnlObdStanPolaczenia")->text().toStdString() +
                           ", menu " + (gui_test::Find<QMenu>(window, "menuObd")->isEnabled() ? "on" : "off") +
                           ", source " + std::to_string(window.Sterownik->ObdSource()) + ", link stage " +
                           std::to_string(window.Sterownik->GetLinkStage()) + ", OBD protocol setting " +
                           std::to_string(window.Sterownik->GetSetting(int(kObdProtocolSetting)).value) +
                           "; the line's last requests:";
        server->withBus([&](sim::Bus& onBus) {
            const std::deque<sim::LoggedRequest>& log = onBus.log();
            for (std::size_t i = log.size() - std::min(log.size(), kRequestsShown); i < log.size(); ++i)
                seen += "\n  " + std::to_string(log[i].request.time / 1000) + " ms " + log[i].text +
                        (log[i].answered ? "" : " (not answered)");
        });
        return seen;
    }
};

// The values window opened at each link-up and closed before each Disconnect: after every reconnection the
// OBD link shows up as after the first connection, within a wide margin of the time that took, and the
// values window opened through its menu shows the car's values. Each Disconnect comes at once, while the
// reads that the link's coming up started are still being answered: those answers are not the next
// connection's. (A controller's OBD link to the car lives on while the PC is away: the first OBD frame of
// the new link already says it is up.)
TEST_P(MainWindowObdReconnection, TheObdLinkShowsUpAfterEveryReconnectionAsAfterTheFirst) {
    SetUpSources();
    TFrmGui window(paths, "");
    auto* open = gui_test::Find<QAction>(window, "menuBiezaceWartosciOBD");
    auto* connect = gui_test::Find<QAction>(window, "menuPolaczRozlacz");
    auto* values = window.findChild<TFrmWartosciOBD*>();
    ASSERT_NE(values, nullptr);

    const auto start = Clock::now();
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    ASSERT_NO_FATAL_FAILURE(SettleTheSource(window));
    ASSERT_TRUE(PumpUntil([&] { return ObdLinkShownUp(window); })) << ObdLinkSeen(window);
    const auto first = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    // A busy machine's lost module answer is asked again after 15 s: the margin takes that in.
    const std::chrono::milliseconds bound = std::max(4 * first, first + std::chrono::milliseconds(30000));

    for (int round = 1; round <= kReconnections; ++round) {
        SCOPED_TRACE("reconnection " + std::to_string(round));
        open->trigger();
        ASSERT_TRUE(values->isVisible());
        QTableWidget* grid = values->sgridObdPidy;
        ASSERT_TRUE(PumpUntil([&] { return grid->rowCount() == 1 && !grid->item(0, 2)->text().isEmpty(); }))
            << "the required PID's value";
        values->close();

        connect->trigger();
        ASSERT_TRUE(PumpUntil([&] { return !window.PolaczenieGotowe && Panel(window) == "No connection"; }));
        const auto again = Clock::now();
        connect->trigger();
        ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
        ASSERT_NO_FATAL_FAILURE(SettleTheSource(window));
        ASSERT_TRUE(PumpUntil([&] { return ObdLinkShownUp(window); }, int(bound.count()))) << ObdLinkSeen(window);
        EXPECT_LE(Clock::now() - again, bound) << "the first connection took " << first.count() << " ms";
    }
    window.PotwierdzZamkniecie = false;
}

const TObdSourceCase kObdSourceCases[] = {
    {"ControllersObdChosen", true, true, osController},
    {"ModuleChosen", true, true, osModule},
    {"ControllersObdAlone", true, false, osController},
    {"ModuleAlone", false, true, osModule},
};
INSTANTIATE_TEST_SUITE_P(Sources, MainWindowObdReconnection, ::testing::ValuesIn(kObdSourceCases),
                         [](const ::testing::TestParamInfo<TObdSourceCase>& param) { return param.param.name; });

// Both sources answer and the installer chose one; the line goes silent until the window has lost the link and
// comes back while the window sets it up again by itself.
struct MainWindowObdLostLink : MainWindowObdReconnection {
    static constexpr int kRounds = 5;
    // Where in the connect procedures that follow the loss the line comes back: right behind the procedure's
    // question to the OBD module (which the silent line lost, while the controllers' identification is
    // answered), or behind a whole silent procedure (the next one asks everything on a live line).
    enum Moment { BehindTheModulesQuestion, BehindAWholeProcedure };
    // Kept by the line's thread under the bus's lock.
    struct SilentLine {
        Moment moment = BehindTheModulesQuestion;
        bool moduleAskedSilent = false;
        bool back = false;
        int moduleAskedBack = 0;          // questions to the module since the line came back
        bool controllerAnswered = false;  // the master's identification since the line came back
    };
    // The line silenced now; the bus's observer brings it back at the round's moment.
    std::shared_ptr<SilentLine> Silence(Moment moment) {
        auto quiet = std::make_shared<SilentLine>();
        quiet->moment = moment;
        server->withBus([quiet](sim::Bus& onBus) {
            onBus.faults().silent = true;
            onBus.setObserver([quiet, &onBus](const sim::LoggedRequest& r) {
                const sim::Request& q = r.request;
                const bool moduleQuestion =
                    q.target == sim::Target::ObdModule && q.message == sim::ObdModule::kInformation;
                const bool identification = q.target == sim::Target::Master && q.context() == 0 && q.message == 0;
                if (quiet->back) {
                    quiet->moduleAskedBack += moduleQuestion;
                    quiet->controllerAnswered = quiet->controllerAnswered || identification;
                    return;
                }
                if (moduleQuestion) {
                    quiet->moduleAskedSilent = true;
                    return;
                }
                if (!quiet->moduleAskedSilent) return;
                if (quiet->moment == BehindTheModulesQuestion || identification) {
                    onBus.faults().silent = false;
                    quiet->back = true;
                }
            });
        });
        return quiet;
    }
    template <class F>
    auto OnLine(const std::shared_ptr<SilentLine>& quiet, F f) {
        return server->withBus([&](sim::Bus&) { return f(*quiet); });
    }
};

// Every round ends with the source the installer chose, or with the chooser asking, the module asked on the line
// that came back; never with the other source without a word.
TEST_P(MainWindowObdLostLink, TheChosenSourceOrTheChooserComesBackAfterEveryLostLink) {
    const int chosen = GetParam().source;
    SetUpSources();
    TFrmGui window(paths, "");
    auto* chooser = window.findChild<TFrmSposobObslugiObd*>();
    auto* handlingCheck = window.findChild<QTimer*>(QStringLiteral("tmrObslugaOBD"));
    ASSERT_NE(handlingCheck, nullptr);
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    ASSERT_NO_FATAL_FAILURE(SettleTheSource(window));

    for (int round = 1; round <= kRounds; ++round) {
        const Moment moment = round % 2 ? BehindTheModulesQuestion : BehindAWholeProcedure;
        SCOPED_TRACE("round " + std::to_string(round) +
                     (moment == BehindTheModulesQuestion ? ", back behind the module's question"
                                                         : ", back behind a whole procedure"));
        const std::shared_ptr<SilentLine> quiet = Silence(moment);
        ASSERT_TRUE(PumpUntil([&] { return OnLine(quiet, [](SilentLine& l) { return l.controllerAnswered; }); }))
            << "the link lost and the line back";
        // The link set up again and its OBD handling check done: the chooser asks, or the check ended.
        ASSERT_TRUE(PumpUntil([&] {
            return chooser->isVisible() ||
                   (Connected(window) && window.Sterownik->GetLinkStage() == lsLive && !handlingCheck->isActive());
        })) << Panel(window) << ", " << ObdLinkSeen(window);
        const int moduleAsked = OnLine(quiet, [](SilentLine& l) { return l.moduleAskedBack; });
        EXPECT_GE(moduleAsked, 1) << "the module is asked on the line that came back";
        if (!chooser->isVisible() && !window.Sterownik->Presence(kModulePresence) && moduleAsked > 0) {
            // The simulator answered the module on the line come back, and a loaded machine took the answer for
            // lost: asked again, as after a first connection.
            ASSERT_NO_FATAL_FAILURE(AwaitTheSources(window, osBoth));
        } else {
            EXPECT_TRUE(chooser->isVisible() || window.Sterownik->ObdSource() == chosen)
                << "source " << window.Sterownik->ObdSource() << " without a question";
        }
        if (chooser->isVisible()) {
            ASSERT_NO_FATAL_FAILURE(Choose(window, chosen));
        }
        ASSERT_EQ(window.Sterownik->ObdSource(), chosen);
    }
    server->withBus([](sim::Bus& onBus) { onBus.setObserver(nullptr); });
    window.PotwierdzZamkniecie = false;
}

const TObdSourceCase kChosenSourceCases[] = {kObdSourceCases[0], kObdSourceCases[1]};
INSTANTIATE_TEST_SUITE_P(Sources, MainWindowObdLostLink, ::testing::ValuesIn(kChosenSourceCases),
                         [](const ::testing::TestParamInfo<TObdSourceCase>& param) { return param.param.name; });

// The connection panel after Disconnect, with each source and with none.
struct MainWindowObdDisconnect : MainWindowObdReconnection {
    // A loaded machine can run the handling check, 200 ms after the link came up, before the test sees the link:
    // a round judges only a Disconnect that came while the check still waited, and is tried again otherwise.
    static constexpr int kTries = 5;
    static bool Disconnected(TFrmGui& window) { return !window.PolaczenieGotowe && Panel(window) == "No connection"; }
};

// Disconnect while the handling check of the link that came up still waits: the check finds no link and leaves the
// panel at "No connection" (it showed "OBD", and the chooser asked about a link that was gone). Disconnect with the
// source settled, or with the chooser open (as on a suspend) and answered afterwards: "No connection" stays.
TEST_P(MainWindowObdDisconnect, ThePanelReadsNoConnectionAfterDisconnect) {
    const TObdSourceCase& c = GetParam();
    SetUpSources();
    TFrmGui window(paths, "");
    auto* connect = gui_test::Find<QAction>(window, "menuPolaczRozlacz");
    auto* chooser = window.findChild<TFrmSposobObslugiObd*>();
    auto* handlingCheck = window.findChild<QTimer*>(QStringLiteral("tmrObslugaOBD"));
    ASSERT_NE(handlingCheck, nullptr);
    portName = "COM" + std::to_string(window.AddPortPath(line.string()));
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));  // no stored port yet
    boxes.clear();

    bool checkWaited = false;
    for (int attempt = 1; attempt <= kTries && !checkWaited; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        if (attempt == 1) {
            ASSERT_NO_FATAL_FAILURE(ChoosePort(window, portName));
        } else {
            connect->trigger();
        }
        ASSERT_TRUE(PumpUntil([&] { return window.PolaczenieGotowe; })) << Panel(window);
        checkWaited = handlingCheck->isActive();
        connect->trigger();
        ASSERT_TRUE(PumpUntil([&] { return Disconnected(window); })) << Panel(window);
        ASSERT_TRUE(PumpUntil([&] { return !handlingCheck->isActive(); }));
        if (!checkWaited && chooser->isVisible()) {
            ASSERT_NO_FATAL_FAILURE(Choose(window, c.source));
        }
    }
    ASSERT_TRUE(checkWaited) << "no Disconnect came before the handling check in " << kTries << " tries";
    EXPECT_EQ(Panel(window), "No connection") << "after the handling check's time";
    EXPECT_FALSE(chooser->isVisible()) << "the chooser asks about a link that is gone";
    if (chooser->isVisible()) {
        ASSERT_NO_FATAL_FAILURE(Choose(window, c.source));
    }

    connect->trigger();
    ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
    const bool both = c.builtIn && c.module;
    ASSERT_NO_FATAL_FAILURE(AwaitTheSources(window, both ? osBoth : c.source));
    if (!both) {
        ASSERT_TRUE(PumpUntil([&] { return !handlingCheck->isActive(); }));
    }
    connect->trigger();
    ASSERT_TRUE(PumpUntil([&] { return Disconnected(window); })) << Panel(window);
    if (both) {
        ASSERT_NO_FATAL_FAILURE(Choose(window, c.source));
    }
    EXPECT_EQ(Panel(window), "No connection") << (both ? "the chooser answered after Disconnect" : "");
    window.PotwierdzZamkniecie = false;
}

const TObdSourceCase kDisconnectCases[] = {
    kObdSourceCases[0], kObdSourceCases[1], kObdSourceCases[2], kObdSourceCases[3], {"NoObd", false, false, osNone},
};
INSTANTIATE_TEST_SUITE_P(Sources, MainWindowObdDisconnect, ::testing::ValuesIn(kDisconnectCases),
                         [](const ::testing::TestParamInfo<TObdSourceCase>& param) { return param.param.name; });

// Both sources answer at every connection; unpaced, as the test makes nine of them.
struct MainWindowObdChooserKeys : MainWindowObd {
    void Configure(sim::BusConfig& config) override { config.bytePeriod = 0; }
    // A key the installer presses in the chooser: it goes where the window's keys go, to the focused control.
    static void Press(TFrmSposobObslugiObd& chooser, int key) {
        QWidget* focus = chooser.focusWidget();
        gui_test::KeyPress(focus ? focus : &chooser, key);
    }
};

// The chooser shown again at a new connection starts with the focus where it started the first time, not
// where the installer's Tab left it: the same keys pick the same source at every showing.
TEST_F(MainWindowObdChooserKeys, TheSameKeysPickTheSameSourceAtEveryShowing) {
    SetUpCar(false);
    TFrmGui window(paths, "");
    auto* chooser = window.findChild<TFrmSposobObslugiObd*>();
    auto* connect = gui_test::Find<QAction>(window, "menuPolaczRozlacz");
    // Each case answers three showings in a row, the keys pressed where the focus is, or a mouse click (which
    // leaves the focus on the button clicked).
    const struct {
        const char* answer;
        std::vector<int> keys;
        QPushButton* TFrmSposobObslugiObd::*clicked;
        int source;
    } cases[] = {
        {"Tab, Enter", {Qt::Key_Tab, Qt::Key_Return}, nullptr, osController},
        {"a click on the module", {}, &TFrmSposobObslugiObd::btnWyborModul, osModule},
        {"Enter", {Qt::Key_Return}, nullptr, osController},
        {"Tab, Tab, Enter", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, nullptr, osModule},
    };
    constexpr int kShowings = 3;
    bool connected = false;
    for (const auto& c : cases) {
        for (int showing = 1; showing <= kShowings; ++showing) {
            SCOPED_TRACE(std::string(c.answer) + ", showing " + std::to_string(showing));
            if (!connected) {
                ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
                connected = true;
            } else {
                connect->trigger();
                ASSERT_TRUE(PumpUntil([&] { return !window.PolaczenieGotowe && Panel(window) == "No connection"; }));
                connect->trigger();
                ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
            }
            ASSERT_NO_FATAL_FAILURE(AwaitTheSources(window, osBoth));
            if (c.clicked) {
                QPushButton* button = chooser->*c.clicked;
                gui_test::Click(button, button->rect().center());
            }
            for (int key : c.keys) Press(*chooser, key);
            ASSERT_TRUE(PumpUntil([&] { return !chooser->isVisible(); }));
            EXPECT_EQ(window.Sterownik->ObdSource(), c.source);
        }
    }
    window.PotwierdzZamkniecie = false;
}

}  // namespace
