#include "ui/StillGeometry.h"

#include <QProxyStyle>
#include <QWidget>

namespace ui {

namespace {

// The application's style (no base of its own), but without widget animations.
class NoAnimationStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_Widget_Animation_Duration) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void SetGeometryWithoutAnimation(QWidget& widget) {
    auto* style = new NoAnimationStyle;
    style->setParent(&widget);  // a widget does not own the style it is given
    widget.setStyle(style);
}

}  // namespace ui
