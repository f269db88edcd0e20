#pragma once
// The monitors of this program's tests (screens.json) and the settling of a
// window on them.
#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace windowfit {

// The monitors, in screens.json's order: an installer's laptop at 1024 x 700, and the smallest
// screen the program serves, 800 x 600.
constexpr int kLaptop = 0, kSmall = 1;

inline QRect Work(int monitor) { return QGuiApplication::screens().at(monitor)->availableGeometry(); }

// A few rounds of events: what the last step posted (layouts, resizes, placements) has run.
inline void Settle() {
    constexpr int kLayoutRounds = 8;
    for (int round = 0; round < kLayoutRounds; ++round) QApplication::processEvents();
}

}  // namespace windowfit
