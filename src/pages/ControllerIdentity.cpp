/*
 * Formats the controller's version text and working-time text, and colours the version field
 * through its palette's Text role.
 */
#include "pages/ControllerIdentity.h"

#include <QPalette>
#include <QWidget>
#include <cmath>
#include <cstdio>

#include "model/ControllerState.h"
#include "ui/VclColor.h"

namespace {

constexpr ui::TColor kControllerVersionColour = 0x59002D;
constexpr int kMinutesPerHour = 60;

long Minutes(const TWorkingTime& t) { return long(t.hours) * kMinutesPerHour + t.minutes; }

}  // namespace

std::string ControllerVersionText(const TInformacjeSterownik& info) {
    return info.versionText + "  (" + info.productionDate + ")";
}

void ShowAsControllerVersion(QWidget& field) {
    QPalette palette = field.palette();
    palette.setColor(QPalette::Text, ui::ToQColor(kControllerVersionColour));
    field.setPalette(palette);
}

std::string WorkingTimeText(const TWorkingTime& own, const TWorkingTime& other) {
    const long sum = Minutes(own) + Minutes(other);
    // Example: own 12:05 is 725 min and other 34:30 is 2070 min, so 72500 / 2795 = 25.9, which
    // rounds to 26. A zero sum gives 0 instead of dividing by zero.
    const long share = sum == 0 ? 0 : std::lround(double(Minutes(own)) * 100.0 / double(sum));
    char text[64];
    // %04d pads the hours to four digits. snprintf cuts the text at 63 characters.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d      %ld %%", own.hours, own.minutes, own.seconds, share);
    return text;
}
