// What the controller waits for, or why it went back to petrol, from the
// work-state code and data byte of a live frame.
#include "model/Sterownik.h"

namespace {

// Adds first + n for every set bit n of data below bits, in bit order.
void AddBits(std::vector<TZdarzenia>& reasons, int data, int bits, TZdarzenia first) {
    for (int n = 0; n < bits; ++n)
        if (data >> n & 1) reasons.push_back(first + n);
}

}  // namespace

std::vector<TZdarzenia> TSterownik::WorkStateReasons(int code, int data) {
    std::vector<TZdarzenia> reasons;
    AppendWorkStateReasons(reasons, code, data);
    return reasons;
}

void TSterownik::AppendWorkStateReasons(std::vector<TZdarzenia>& reasons, int code, int data) {
    data &= 0xFF;
    switch (code) {
    case 1: AddBits(reasons, data, 3, 1); break;
    case 10: AddBits(reasons, data, 6, 4); break;
    case 20: AddBits(reasons, data, 7, 10); break;
    case 21: reasons.push_back(17); break;
    case 30: reasons.push_back(18); break;
    case 32: reasons.push_back(54); break;
    case 59: reasons.push_back(59); break;
    // The calibration's own states.
    case 131:
    case 141:
    case 143:
    case 151:
    case 153:
    case 155:
    case 157: AddBits(reasons, data, 7, 19); break;
    // Switched back to petrol: the data byte names the cause.
    case 253:
        if (data >= 1 && data <= 23) reasons.push_back(data + 28);
        else if (data >= 24 && data <= 27) reasons.push_back(data + 31);
        break;
    default: break;
    }
}
