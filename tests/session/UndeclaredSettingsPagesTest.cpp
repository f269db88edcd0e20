// A controller declares how many pages of the settings table (area 6, 64 settings a page) it has. On the pages it
// declares every setting's row is this controller's; on the others the program's own definitions, as a fresh
// model holds them: never an earlier controller's rows, never zeros. The settings the program defines there stay
// present in its ranges, and an installer's change of one is taken and written.
// In process on virtual time, against the simulated controller with its own OBD (the OBD settings go to area 8).
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "model/Sterownik.h"
#include "session/InProcessFixture.h"
#include "sim/SettingsTable.h"

// Named: the unity build joins this file's unnamed namespace with its neighbours'.
namespace undeclared_settings_pages {

constexpr int kRowsPerPage = 64, kRowBytes = 4;
constexpr std::uint8_t kPresent = 0x03, kReadOnly = 0x04;  // flag bits of a row

enum class Before { FreshProgram, FourPageController };
constexpr const char* kBeforeNames[] = {"FreshProgram", "AfterFourPageController"};
using Case = std::tuple<int, Before>;  // the pages this controller declares, and what came before it

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    const auto [pages, before] = info.param;
    return std::to_string(pages) + "Pages_" + kBeforeNames[int(before)];
}

struct Row {
    std::uint8_t def, flags, min, max;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << "{" << int(r.def) << ", " << int(r.flags) << ", " << int(r.min) << ", " << int(r.max) << "}";
}

struct UndeclaredSettingsPages : InProcessSession, ::testing::WithParamInterface<Case> {
    UndeclaredSettingsPages() : InProcessSession(Config()) {}
    static sim::BusConfig Config() {
        sim::BusConfig config = InProcessSession::Config();
        config.obdModule = false;
        return config;
    }

    const TSterownik program;  // the program's own definitions, before any controller

    sim::Bytes& Table() { return bus.master().memory().area(6); }
    sim::Bytes& Values() { return bus.master().memory().area(8); }
    Row ControllerRow(int id) {
        const std::uint8_t* b = Table().data() + id * kRowBytes;
        return {b[0], b[1], b[2], b[3]};
    }
    static Row TableRow(const TSterownik& m, int id) {
        return {m.TableByte(id, 0), m.TableByte(id, 1), m.TableByte(id, 2), m.TableByte(id, 3)};
    }
    void SetRow(int id, const Row& r) {
        std::uint8_t* b = Table().data() + id * kRowBytes;
        b[0] = r.def, b[1] = r.flags, b[2] = r.min, b[3] = r.max;
    }
    bool LiveWith(const std::string& serial) {
        return RunUntil([&] { return model.GetLinkStage() == lsLive && model.GetControllerInfo().serial == serial; },
                        40000);
    }

    // The earlier controller: four pages, its rows 128-255 its own (present, at ranges the program never defines).
    void GiveEarlierController() {
        bus.master().identity().serial = "SIM-EARLIER-0004";
        bus.master().identity().settingsTablePages = 4;
        for (int id = 2 * kRowsPerPage; id < 4 * kRowsPerPage; ++id)
            SetRow(id, {7, 1, 3, 9});
    }
    // This controller: its factory table, each present row on the pages it declares a step narrower than the
    // program's, so that its rows and the program's tell apart on every page.
    void GiveThisController(int pages) {
        bus.master().identity().serial = "SIM-THIS-0001";
        bus.master().identity().settingsTablePages = std::uint8_t(pages);
        sim::loadFactorySettings(bus.master().memory(), bus.master().identity().channels);
        for (int id = 0; id < pages * kRowsPerPage; ++id) {
            Row r = ControllerRow(id);
            if ((r.flags & kPresent) != 0 && r.max > r.min + 1) --r.max;
            SetRow(id, r);
        }
    }
};

TEST_P(UndeclaredSettingsPages, HoldTheProgramsOwnRowsAndItsSettingsThereAreWritten) {
    const auto [pages, before] = GetParam();
    const int declared = pages * kRowsPerPage;

    if (before == Before::FourPageController) {
        GiveEarlierController();
        model.Connect();
        ASSERT_TRUE(LiveWith("SIM-EARLIER-0004"));
        Run(3000);
        ASSERT_EQ(TableRow(model, 200), (Row{7, 1, 3, 9})) << "the earlier controller's rows were taken";
        model.Disconnect();
        Run(500);
    }
    GiveThisController(pages);
    model.Connect();
    ASSERT_TRUE(LiveWith("SIM-THIS-0001"));
    Run(3000);

    for (int id = 0; id < 4 * kRowsPerPage; ++id) {
        SCOPED_TRACE("setting " + std::to_string(id));
        const Row expected = id < declared ? ControllerRow(id) : TableRow(program, id);
        EXPECT_EQ(TableRow(model, id), expected) << (id < declared ? "not this controller's" : "not the program's");
        const TNastawa& s = model.GetSetting(id);
        EXPECT_EQ((Row{std::uint8_t(s.defaultValue), s.flags, std::uint8_t(s.minimum), std::uint8_t(s.maximum)}),
                  expected);
    }

    // Every setting the program defines on the pages this controller does not declare, and an installer may
    // change, set to another value in its range: taken, and written into the controller.
    struct Change {
        int id, value;
    };
    std::vector<Change> changes;
    for (int id = declared; id < 4 * kRowsPerPage; ++id) {
        const Row r = TableRow(program, id);
        if ((r.flags & kPresent) == 0 || (r.flags & kReadOnly) != 0 || r.min == r.max) continue;
        const int held = model.GetSetting(id).value;
        changes.push_back({id, held < r.max ? held + 1 : r.min});
    }
    ASSERT_EQ(changes.empty(), pages == 4);
    for (const Change& c : changes)
        EXPECT_TRUE(model.SetSettingValue(c.id, c.value)) << "refused: setting " << c.id << " at " << c.value;
    Run(5000);
    for (const Change& c : changes) {
        EXPECT_EQ(model.GetSetting(c.id).value, c.value) << "setting " << c.id;
        EXPECT_EQ(Values()[c.id], c.value) << "not written: setting " << c.id;
    }
}

INSTANTIATE_TEST_SUITE_P(DeclaredPages, UndeclaredSettingsPages,
                         ::testing::Combine(::testing::Values(4, 3, 2, 1),
                                            ::testing::Values(Before::FreshProgram, Before::FourPageController)),
                         CaseName);

}  // namespace undeclared_settings_pages
