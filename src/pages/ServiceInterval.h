#pragma once
// The service-inspection interval of the vehicle page: settings 120 (on),
// 121 and 122 (the gas working hours at which the inspection is due, low and
// high byte), chosen as a distance at an average speed. Widget-free.
#include <array>

// The distance list: item 0 is "Switched off", then these distances in km.
inline constexpr std::array<int, 6> kServiceDistancesKm{1000, 2000, 5000, 10000, 15000, 20000};
inline constexpr int kServiceDistanceItems = 1 + static_cast<int>(kServiceDistancesKm.size());
// The distance of a list item (0 for "Switched off" and items out of the list).
int ServiceDistanceOfItem(int item);

// The due hours live in two setting bytes: a due time past them is kept at
// their largest value rather than wrapped round to a near one.
inline constexpr int kMaxDueHours = 0xFFFF;

// Hours left to the inspection: due - gas hours, plus 1 while the current
// hour has not started (gas minutes 0 or less).
int RemainingInspectionHours(int dueHours, int gasHours, int gasMinutes);

// The list item that shows an interval: the first distance not below
// averageSpeed x remaining hours; -1 when every distance is below it.
int ServiceDistanceItemFor(int averageSpeed, int remainingHours);

// What choosing an item at an average speed stores: the inspection on with
// due = gas hours + distance / speed (clamped to the settings), or off with 0.
struct TInspectionSetting {
    bool on = false;
    int due = 0;
    bool operator==(const TInspectionSetting&) const = default;
};
TInspectionSetting InspectionForItem(int item, int averageSpeed, int gasHours);
