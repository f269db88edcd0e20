// The settings page against a simulated controller declaring 4, 3, 2 or 1 pages of its settings table: each control
// takes the limits of its setting's row (the controller's on the pages it declares, the program's own on the
// others), and every control the page leaves on takes an edit that reaches the controller's memory.
#include <gtest/gtest.h>

#include <string>

#include "SettingsPageFixture.h"
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"

namespace settings_declared_pages {

using settings_page_test::Control;
using settings_page_test::SettingsPage;

constexpr int kRowsPerPage = 64, kTableRows = 256;

struct SettingsPageOfDeclaredPages : SettingsPage, ::testing::WithParamInterface<int> {
    SettingsPageOfDeclaredPages() { bus.master().identity().settingsTablePages = std::uint8_t(GetParam()); }
    const TSterownik program;  // the program's own definitions, before any controller

    // The row of the setting's minimum and maximum: the controller's on its pages, the program's on the others.
    std::pair<int, int> Limits(int id) {
        if (id < GetParam() * kRowsPerPage) {
            const sim::Bytes& table = bus.master().memory().area(6);
            return {table[id * 4 + 2], table[id * 4 + 3]};
        }
        return {program.TableByte(id, 2), program.TableByte(id, 3)};
    }
    static bool On(Control* c) { return !c->isHidden() && (c->Spinner()->isEnabled() || c->ComboBox()->isEnabled()); }
    // Another value the control offers: the next spinner step, or another item of its list.
    static int Other(Control* c) {
        if (c->IsEditable()) return c->Value() < c->Spinner()->Max() ? c->Value() + 1 : c->Value() - 1;
        for (int i = 0; i < c->ComboBox()->count(); ++i)
            if (c->ComboBox()->ItemValue(i) != c->Value()) return c->ComboBox()->ItemValue(i);
        return c->Value();
    }
};

TEST_P(SettingsPageOfDeclaredPages, EachControlTakesItsRowsLimitsAndEveryControlOnWritesTheController) {
    const int declared = GetParam() * kRowsPerPage;
    ASSERT_TRUE(ConnectToLive());
    Run(2000);

    int undeclaredOn = 0;
    for (Control* c : controls.Controls()) {
        const int id = c->SettingId;
        if (id >= kTableRows) continue;  // in the model only: no row, nothing written
        SCOPED_TRACE("setting " + std::to_string(id) +
                     (c->BitNumber >= 0 ? " bit " + std::to_string(c->BitNumber) : ""));
        const auto [minimum, maximum] = c->BitNumber >= 0 ? std::pair{0, 1} : Limits(id);
        EXPECT_EQ(c->Spinner()->Min(), minimum) << (id < declared ? "not the controller's" : "not the program's");
        EXPECT_EQ(c->Spinner()->Max(), maximum) << (id < declared ? "not the controller's" : "not the program's");
        // The algorithm goes by a command of its own, not into the values; kept at PRO, which leaves 184 on.
        if (!On(c) || c->Spinner()->Min() == c->Spinner()->Max() || id == model::setting::kControlAlgorithm) continue;
        undeclaredOn += id >= declared;

        const int other = Other(c);
        ASSERT_NE(other, c->Value());
        if (c->IsEditable())
            EndScroll(c, other);
        else
            Choose(c, other);
        const int wanted = model.GetSetting(id).value;
        EXPECT_EQ(c->Value(), c->BitNumber >= 0 ? (wanted >> c->BitNumber & 1) : wanted) << "the edit not taken";
        EXPECT_TRUE(Arrives(id, wanted)) << "not written: " << int(Stored(id)) << " held, " << wanted << " shown";
    }
    // The settings of the pages this controller does not declare are on the page, not greyed as absent.
    if (declared < kTableRows) {
        EXPECT_GT(undeclaredOn, 0);
    }
}

std::string PagesName(const ::testing::TestParamInfo<int>& pages) { return std::to_string(pages.param); }

INSTANTIATE_TEST_SUITE_P(Pages, SettingsPageOfDeclaredPages, ::testing::Values(4, 3, 2, 1), PagesName);

}  // namespace settings_declared_pages
