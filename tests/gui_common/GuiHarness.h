#pragma once
// What a widget test may rely on about the harness it runs in.
#include <QFont>

namespace gui_test {

// The application font of every widget test: DejaVu Sans, 8 points.
inline QFont HarnessFont() {
    QFont font(QStringLiteral("DejaVu Sans"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace gui_test
