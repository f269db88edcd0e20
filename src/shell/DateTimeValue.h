#pragma once
// Date-time values as the class library keeps them: days since 1899-12-30,
// the time of day as the fraction.
#include <QString>

namespace shell {

// The local date and time of the installed time source.
double LocalNowAsDateTime();

// The value as text in the system's formats: the time alone below 1 (a time
// without a date), the date alone for a whole number, else date and time
// (short date, long time).
QString DateTimeText(double value);

}  // namespace shell
