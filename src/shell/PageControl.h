#pragma once
// The main window's page control: a tab widget whose tabs are drawn by the
// window, so a tab's colour can tell the installer that a page needs a look
// (errors present, the OBD link's state) without opening it.
#include <QTabBar>
#include <QTabWidget>

#include <functional>

// Every tab stays in the bar, without scroll arrows: where the tabs do not fit
// the bar's room as the style draws them, they first lose their padding down
// to a narrow margin, then their font shrinks down to the smallest text the
// window writes, and only beyond that are captions shortened (the whole
// caption shows as the tab's tool tip).
class TPageTabBar : public QTabBar {
public:
    explicit TPageTabBar(QWidget* parent = nullptr);
    // The brush of tab `index`; the button face when unset.
    std::function<QColor(int index)> TabColour;
    // Where the caption's text rectangle starts in `tab`: centred, halves rounded towards zero.
    static QPoint CaptionOrigin(const QRect& tab, QSize text);
    // The narrow margin each side of a caption that does not fit the style's tab.
    static constexpr int kTightPadding = 5;
    // The smallest caption font: an 8-pixel em.
    static constexpr int kCaptionMinPixels = 8;
    // Sizes the tabs to the room they share (the page control's width for its own bar).
    void Fit();

protected:
    QSize tabSizeHint(int index) const override;
    void tabLayoutChange() override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int Room() const;
    int padding_ = -1;  // -1: the style's tab; else the caption's width with this margin each side
    int pixels_ = 0;    // the caption font's shrunk em; 0: the parent's font
    bool fitting_ = false;  // the bar is laid out again for a new fit
};

class TPageControl : public QTabWidget {
public:
    explicit TPageControl(QWidget* parent);
    TPageTabBar* Tabs() const { return tabs_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TPageTabBar* tabs_;
};
