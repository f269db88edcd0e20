// Layout requests: whatever changes what the window shows asks for a layout
// pass; the requests made before the event loop is idle again make one pass.
#include <QResizeEvent>
#include <QTimer>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

#include "shell/FrmGui.h"
#include "shell/LayoutScaling.h"
#include "shell/MenuPictures.h"
#include "shell/PageRegistry.h"
#include "ui/WindowUpdateFreeze.h"

void TFrmGui::RequestLayout() {
    UkladDoPrzeliczenia = true;
    if (layoutPassQueued_) return;
    layoutPassQueued_ = true;
    QTimer::singleShot(0, this, [this] { applicationIdle(); });
}

void TFrmGui::applicationIdle() {
    layoutPassQueued_ = false;
    if (UkladDoPrzeliczenia) ScaleLayout();
}

void TFrmGui::ScaleLayout() {
    if (layoutPassRunning_) return;  // a resize inside the pass asks again: the pass under way covers it
    // A box shown during start-up (a second copy's refusal) runs the event loop before the
    // pages exist: the request stays pending for the first pass once they do.
    if (!pages_) return;
    layoutPassRunning_ = true;
    ++LayoutPasses;
    {
        ui::WindowUpdateFreeze freeze(this);
        sizeSidePanel();
        FitSettingControls();
        forEachPage([](TPage& page) { page.ScaleLayout(); });
        UkladDoPrzeliczenia = false;
        // Every tab button re-fits, whether or not its own size changed.
        for (QWidget* buttons : {grdTabButtons, grdTabFull})
            if (buttons->isVisible() && buttons->parentWidget())
                for (auto* button : buttons->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
                    ButtonResize(button);
    }
    layoutPassRunning_ = false;
}

void TFrmGui::ButtonResize(QWidget* control) {
    auto* button = qobject_cast<QAbstractButton*>(control);
    // A start-view button stands for a page; a button for none (hidden) is left alone.
    if (!button || button->isHidden()) return;
    using namespace shell::layout;
    const bool inStartView = button->parentWidget() == grdTabButtons;
    // A caption wider than its button would be cut off: the font shrinks until it fits (never below
    // the smallest height the rule gives), and a start-view caption that fits no line at all takes two.
    // Its one line break stands for a space, so the page's caption is the text with the break read back.
    const QString caption = QString(button->text()).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QStringList words = caption.split(QLatin1Char(' '));
    const auto lines = [&words](int lineBreak) {
        if (lineBreak == kOneLine) return QStringList{words.join(QLatin1Char(' '))};
        return QStringList{words.mid(0, lineBreak + 1).join(QLatin1Char(' ')),
                           words.mid(lineBreak + 1).join(QLatin1Char(' '))};
    };
    QFont font = button->font();
    const auto widestLine = [&](int pixels, int lineBreak) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString& line : lines(lineBreak)) widest = std::max(widest, metrics.horizontalAdvance(line));
        return widest;
    };
    if (inStartView && !button->icon().isNull()) {
        // The largest picture that fits beside the caption, at most the picture's own size, smaller
        // where a long word would not fit beside it even at the smallest height.
        std::vector<TImageList> lists;
        for (const int size : kTabIconSizes)
            if (size <= kPageIconSize) lists.push_back({size, kPageCount});
        const std::optional<int> list = TabButtonIconList(true, button->width(), button->height(), 0, lists);
        const int side = StartViewIconSize(list ? lists[std::size_t(*list)].size : 0, button->width(),
                                           int(words.size()) - 1, widestLine);
        if (button->iconSize() != QSize(side, side)) button->setIconSize(QSize(side, side));
    }
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width();
    const int height = button->height() - kButtonFrame;
    const int width = button->width() - kButtonFrame - icon;
    const TCaptionFit fit = FitTabButtonCaption(TabButtonFontHeight(height, width, inStartView),
                                                TabButtonCaptionRoom(button->width(), icon),
                                                inStartView ? int(words.size()) - 1 : 0, widestLine);
    if (const QString shown = lines(fit.lineBreak).join(QLatin1Char('\n')); button->text() != shown)
        button->setText(shown);
    if (button->font().pixelSize() == fit.pixels) return;
    font.setPixelSize(fit.pixels);
    button->setFont(font);
}

void TFrmGui::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    RequestLayout();
}
