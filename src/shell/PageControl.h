#pragma once
// The main window's page control: a tab widget whose tabs are drawn by the
// window, so a tab's colour can tell the installer that a page needs a look
// (errors present, the OBD link's state) without opening it.
#include <QTabBar>
#include <QTabWidget>

#include <functional>

class TPageTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;
    // The brush of tab `index`; the button face when unset.
    std::function<QColor(int index)> TabColour;
    // Where the caption's text rectangle starts in `tab`: centred, halves rounded towards zero.
    static QPoint CaptionOrigin(const QRect& tab, QSize text);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TPageControl : public QTabWidget {
public:
    explicit TPageControl(QWidget* parent);
    TPageTabBar* Tabs() const { return tabs_; }

private:
    TPageTabBar* tabs_;
};
