#pragma once
// The controller's identity as the pages show it: its software version with
// the production date (in a colour of its own), its petrol and gas working
// times with the share of the two each fuel took, and its emergency starts.
#include <string>

class QWidget;
struct TInformacjeSterownik;

// The controller's count of emergency starts, shown on the vehicle page and in its dialog.
inline constexpr int kEmergencyStartsSetting = 126;

// "1.4.83.2  (2026-01-15)": the version text and the production date.
std::string ControllerVersionText(const TInformacjeSterownik& info);
// Gives the field that shows the software version its colour, which stands out from the other values.
void ShowAsControllerVersion(QWidget& field);

struct TWorkingTime {
    int hours = 0, minutes = 0, seconds = 0;
};

// "0012-05-09      26 %": four-digit hours, two-digit minutes and seconds,
// six blanks and the rounded share of the two times this one took (minutes
// count, seconds do not); both shares are 0 when neither fuel ran.
std::string WorkingTimeText(const TWorkingTime& own, const TWorkingTime& other);
