/*
 * Checks a year, month and day and turns a valid date into the day count the change history keeps,
 * counting from 1970 and then shifting to 1899-12-30.
 */
#include "model/CalendarDate.h"

namespace model {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
long DaysFromCivil(long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Example, 1970-01-01: era 4 and doe 135080 give 4*146097+135080 = 719468, so the result is 0.
    return era * 146097 + static_cast<long>(doe) - 719468;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

bool TryEncodeDate(int year, int month, int day, double& date) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    const int last = kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
    if (day > last) return false;
    // 1899-12-30 lies 25569 days before 1970-01-01.
    date = double(DaysFromCivil(year, unsigned(month), unsigned(day)) + 25569);
    return true;
}

}  // namespace model
