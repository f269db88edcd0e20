/*
 * Converts between the vehicle page's distance list and the inspection due hours, in both
 * directions.
 */
#include "pages/ServiceInterval.h"

#include <algorithm>

int ServiceDistanceOfItem(int item) {
    if (item < 1 || item >= kServiceDistanceItems) return 0;
    return kServiceDistancesKm[static_cast<std::size_t>(item - 1)];
}

int RemainingInspectionHours(int dueHours, int gasHours, int gasMinutes) {
    // For example, due 120 with 100 gas hours and 0 minutes leaves 21 hours.
    return dueHours - gasHours + (gasMinutes <= 0 ? 1 : 0);
}

int ServiceDistanceItemFor(int averageSpeed, int remainingHours) {
    const long long distance = static_cast<long long>(averageSpeed) * remainingHours;
    // Example: speed 60 over 50 hours needs 3000 km, so item 3 (5000 km) is chosen.
    for (int item = 1; item < kServiceDistanceItems; ++item)
        if (ServiceDistanceOfItem(item) >= distance) return item;
    return -1;
}

TInspectionSetting InspectionForItem(int item, int averageSpeed, int gasHours) {
    const int distance = ServiceDistanceOfItem(item);
    if (distance <= 0 || averageSpeed <= 0) return {};
    // Integer division: 5000 km at 60 adds 83 hours.
    const long long due = static_cast<long long>(gasHours) + distance / averageSpeed;
    return {true, static_cast<int>(std::clamp<long long>(due, 0, kMaxDueHours))};
}
