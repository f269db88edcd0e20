// The switch panel's information reply as the panel lays it out: target word
// (0-3), version (4), software version (5-7), program state (8), serial number
// (9-40), production date (41-43); the texts the pages show of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "model/SwitchPanelInfo.h"

namespace {

using Info = std::array<std::uint8_t, model::switchinfo::kSize>;

// A reply of a running panel with this serial field (32 bytes, padded with `fill`) and date.
Info Reply(const std::string& serial, char fill, std::uint8_t year, std::uint8_t month, std::uint8_t day) {
    Info info{};
    info[4] = 2;
    info[5] = 3;
    info[6] = 1;
    info[8] = 1;  // the program runs
    std::fill(info.begin() + 9, info.begin() + 41, std::uint8_t(fill));
    std::copy(serial.begin(), serial.end(), info.begin() + 9);
    info[41] = year;
    info[42] = month;
    info[43] = day;
    info[53] = 1;
    return info;
}

TEST(SwitchPanelInfo, SerialAndDateFromTheirFields) {
    struct Case {
        const char* what;
        std::string field;
        char fill;
        std::uint8_t year, month, day;
        const char* serial;
        const char* date;
    };
    const Case cases[] = {
        {"a serial that fills its field", "HSP-RGB-2024-0517-000000000042AZ", ' ', 24, 5, 17,
         "HSP-RGB-2024-0517-000000000042AZ", "2024-05-17"},
        {"padded with blanks", "SIM-PANEL-0042", ' ', 24, 5, 17, "SIM-PANEL-0042", "2024-05-17"},
        {"padded with zero bytes", "SIM-PANEL-0042", '\0', 3, 11, 2, "SIM-PANEL-0042", "2003-11-02"},
        {"blanks ahead of it too", "  P-7", ' ', 0, 1, 1, "P-7", "2000-01-01"},
        {"a code-page character", "ZA\xA3\xD3\xAF", ' ', 25, 12, 31, "ZAŁÓŻ", "2025-12-31"},
        {"an empty field", "", ' ', 0, 0, 0, "", "2000-00-00"},
    };
    for (const Case& c : cases) {
        const Info info = Reply(c.field, c.fill, c.year, c.month, c.day);
        EXPECT_EQ(model::switchinfo::SerialText(info.data()), c.serial) << c.what;
        EXPECT_EQ(model::switchinfo::DateText(info.data()), c.date) << c.what;
    }
}

}  // namespace
