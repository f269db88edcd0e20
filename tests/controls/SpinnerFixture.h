#pragma once
// A spinner on virtual time with every OnScroll call recorded, and its parts.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <optional>
#include <vector>

#include "controls/Spinner.h"
#include "platform/VirtualTime.h"
#include "ui/Beep.h"

namespace controls_test {

using namespace Vcl::Ixenctrls;

struct ScrollCall {
    TScrollCode code;
    int position;
    bool final, cancelled, repeat;
    int gestureStart;
};

inline bool operator==(const ScrollCall& a, const ScrollCall& b) {
    return a.code == b.code && a.position == b.position;
}

inline std::ostream& operator<<(std::ostream& os, const ScrollCall& c) {
    return os << "(" << static_cast<int>(c.code) << ", " << c.position << ")";
}

inline ScrollCall Call(TScrollCode code, int position) { return {code, position, false, false, false, 0}; }

// Installs a virtual clock for the test's life (timers of the controls run on it).
struct VirtualClock {
    VirtualClock() { platform::SetTimeSource(&time); }
    ~VirtualClock() { platform::SetTimeSource(nullptr); }
    platform::VirtualTime time;
};

class SpinnerTest : public testing::Test {
protected:
    SpinnerTest() {
        previousBeep = ui::SetBeepHook([this] { ++beeps; });
        spinner.resize(90, 22);
        spinner.move(300, 300);  // away from the screen edges, where a drag wraps the pointer
        spinner.show();          // offscreen: lays the parts out
        spinner.OnScroll = [this](TSpinner* s, TScrollCode code, int& p) {
            recorded.push_back({code, p, s->IsFinal(), s->IsCancelled(), s->IsRepeat(), s->GestureStartPosition()});
            if (replaceOnEnd && code == scEndScroll) p = *replaceOnEnd;
        };
    }
    ~SpinnerTest() override { ui::SetBeepHook(std::move(previousBeep)); }

    QLineEdit* edit() { return spinner.findChild<QLineEdit*>(QStringLiteral("edit")); }
    QWidget* button() { return spinner.findChild<QWidget*>(QStringLiteral("button")); }
    std::vector<ScrollCall> take() { return std::exchange(recorded, {}); }

    VirtualClock clock;  // first: outlives the spinner's timers
    TSpinner spinner;
    std::vector<ScrollCall> recorded;
    std::optional<int> replaceOnEnd;
    int beeps = 0;
    std::function<void()> previousBeep;
};

}  // namespace controls_test
