// Wait reasons from the work-state code and its data byte.
#include <gtest/gtest.h>

#include "model/Sterownik.h"

namespace {

using Reasons = std::vector<TZdarzenia>;

// The data bits map onto consecutive reasons per code: code 1 gives 1 for bit 0 and 3 for bit 2
// (0x05), code 10 gives 9 for bit 5 (0x20), and code 20 gives 10 and 16 for bits 0 and 6 (0x41).
TEST(WaitReasons, ByCodeAndDataBits) {
    struct Case {
        int code, data;
        Reasons expected;
    };
    const Case cases[] = {
        {1, 0x05, {1, 3}},
        {1, 0x00, {}},
        {1, 0xF8, {}},  // only bits 0-2 count
        {10, 0xFF, {4, 5, 6, 7, 8, 9}},
        {10, 0x20, {9}},
        {20, 0xFF, {10, 11, 12, 13, 14, 15, 16}},
        {20, 0x41, {10, 16}},
        {21, 0, {17}},
        {30, 0xFF, {18}},
        {32, 0, {54}},
        {59, 3, {59}},
        {131, 0x01, {19}},
        {141, 0x40, {25}},
        {157, 0xFF, {19, 20, 21, 22, 23, 24, 25}},
        {133, 0xFF, {}},
        {0, 0xFF, {}},
        {250, 1, {}},
        {251, 1, {}},
        {252, 1, {}},
        {255, 0xFF, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TSterownik::WorkStateReasons(c.code, c.data), c.expected) << "code " << c.code << " data " << c.data;
}

// For code 253 the data byte is one value, not bits: the listed cases give 29 for 1, 35 for 7 and
// 51 for 23; 0, 28 and 255 give no reason.
TEST(WaitReasons, SwitchBackToPetrolCauses) {
    struct Case {
        int data;
        Reasons expected;
    };
    const Case cases[] = {
        {0, {}}, {1, {29}}, {7, {35}}, {23, {51}}, {24, {55}}, {27, {58}}, {28, {}}, {255, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(TSterownik::WorkStateReasons(253, c.data), c.expected) << "data " << c.data;
}

}  // namespace
