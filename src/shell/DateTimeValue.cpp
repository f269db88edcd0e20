/*
 * Builds day-count date-time values from the platform's local clock and writes such values as text
 * in the locale's formats. The long time format has its time-zone part removed before use.
 */
#include "shell/DateTimeValue.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>

#include "model/CalendarDate.h"
#include "platform/Time.h"

namespace shell {
namespace {

constexpr double kMsPerDay = 86400000.0;

// The locale's long time without a time zone: a time of day has none.
QString LongTimeFormat() {
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // The trailing and then the leading runs of 't' (Qt's time-zone pattern) are dropped, together
    // with the spaces around them.
    format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*$")));
    format.remove(QRegularExpression(QStringLiteral("^\\s*t+\\s*")));
    return format;
}

}  // namespace

double LocalNowAsDateTime() {
    const platform::SystemTimeFields now = platform::Time().localTime();
    double days = 0;
    // A date that cannot be encoded gives 0 rather than a partial value.
    if (!model::TryEncodeDate(now.year, now.month, now.day, days)) return 0;
    const double ms = ((now.hour * 60.0 + now.minute) * 60.0 + now.second) * 1000.0 + now.milliseconds;
    return days + ms / kMsPerDay;
}

QString DateTimeText(double value) {
    const double whole = std::floor(value);
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    // The rounded milliseconds are taken modulo one day, so a fraction that rounds up to a full
    // day shows as 00:00:00 instead of an invalid time.
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::lround((value - whole) * kMsPerDay)) %
                                                       static_cast<int>(kMsPerDay));
    const QLocale locale;  // the system's unless the program set another
    if (value < 1) return locale.toString(time, LongTimeFormat());
    const QString dateText = locale.toString(date, QLocale::ShortFormat);
    if (value == whole) return dateText;
    return dateText + QLatin1Char(' ') + locale.toString(time, LongTimeFormat());
}

}  // namespace shell
