#include "windowfit/WindowFitCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizePolicy>
#include <QTabBar>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

namespace windowfit {

namespace {

std::string Describe(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

std::string Describe(const QSize& s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

// The control's object names from the window down (its class where it has no name).
std::string PathOf(const QWidget& control, const QWidget& window) {
    std::string path;
    for (const QWidget* w = &control; w && w != &window; w = w->parentWidget()) {
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                       : w->objectName();
        path = name.toStdString() + (path.empty() ? "" : "/" + path);
    }
    return path;
}

// The scroll area whose viewport this is, or null.
const QScrollArea* ScrollAreaOfViewport(const QWidget* viewport) {
    if (!viewport) return nullptr;
    const auto* area = qobject_cast<const QScrollArea*>(viewport->parentWidget());
    return area && area->viewport() == viewport ? area : nullptr;
}

// Whether a scroll bar can bring `extent` pixels of contents into `room` pixels of view.
bool Reaches(const QScrollBar& bar, Qt::ScrollBarPolicy policy, int extent, int room) {
    if (extent <= room) return true;
    return policy != Qt::ScrollBarAlwaysOff && bar.maximum() - bar.minimum() >= extent - room;
}

bool ContentsReachable(const QScrollArea& area) {
    const QWidget* contents = area.widget();
    const QWidget* view = area.viewport();
    return Reaches(*area.horizontalScrollBar(), area.horizontalScrollBarPolicy(), contents->width(), view->width()) &&
           Reaches(*area.verticalScrollBar(), area.verticalScrollBarPolicy(), contents->height(), view->height());
}

// Where the control is cut off: the part it stands in that clips it, or an empty text when the whole
// of it is in view or within a scroll area's reach.
std::string WhereCut(const QWidget& control, const QWidget& window) {
    QRect r = control.rect();
    for (const QWidget* c = &control;; c = c->parentWidget()) {
        if (!c->rect().contains(r))
            return "stands at " + Describe(r) + " in " + (c == &window ? std::string("the window") : PathOf(*c, window)) +
                   " of " + Describe(c->size());
        if (c == &window) return {};
        if (const QScrollArea* area = ScrollAreaOfViewport(c->parentWidget())) {
            if (ContentsReachable(*area)) return {};
            return "lies in the contents (" + Describe(c->size()) + ") of " + PathOf(*area, window) +
                   ", whose scroll bars do not reach them in its view of " + Describe(area->viewport()->size());
        }
        r.translate(c->pos());
    }
}

// The room a caption's text needs in its control: a label's whole text (its lines at its width, when it
// wraps), a check box's or radio button's box and text, a button's text in one line of its font. None
// for a control without a caption, or one that ignores its size hint by design (a fitted or elided
// caption).
std::optional<QSize> TextNeeds(const QWidget& control) {
    const QSizePolicy policy = control.sizePolicy();
    if (policy.horizontalPolicy() == QSizePolicy::Ignored || policy.verticalPolicy() == QSizePolicy::Ignored)
        return std::nullopt;
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        if (label->text().isEmpty()) return std::nullopt;
        if (label->wordWrap()) return QSize(0, label->heightForWidth(label->width()));
        return label->minimumSizeHint();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        if (button->text().isEmpty()) return std::nullopt;
        if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button))
            return button->minimumSizeHint();
        const QFontMetrics metrics(button->font());
        return QSize(metrics.horizontalAdvance(QString(button->text()).remove(QLatin1Char('&'))), metrics.height());
    }
    return std::nullopt;
}

// A container holding nothing shown (a row of settings a controller does not have): no control.
bool EmptyContainer(const QWidget& control) {
    if (control.metaObject() != &QWidget::staticMetaObject) return false;
    for (const QWidget* child : control.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && child->isVisible()) return false;
    return true;
}

// The parts of a control that the toolkit makes and lays out itself.
bool ComposedByTheToolkit(const QWidget& control) {
    return qobject_cast<const QAbstractScrollArea*>(&control) || qobject_cast<const QComboBox*>(&control) ||
           qobject_cast<const QAbstractSpinBox*>(&control) || qobject_cast<const QTabBar*>(&control);
}

void CheckControls(const QWidget& parent, const QWidget& window, std::vector<std::string>& findings) {
    for (const QWidget* control : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isWindow() || !control->isVisible()) continue;
        const std::string path = PathOf(*control, window);
        const std::optional<QSize> needs = TextNeeds(*control);
        if ((control->width() <= 0 || control->height() <= 0) && !EmptyContainer(*control))
            findings.push_back(path + " is collapsed to " + Describe(control->size()));
        else if (needs && (control->width() < needs->width() || control->height() < needs->height()))
            findings.push_back(path + " has " + Describe(control->size()) + ", less than its text needs, " +
                               Describe(*needs));
        if (const std::string cut = WhereCut(*control, window); !cut.empty()) findings.push_back(path + " " + cut);
        if (const auto* area = qobject_cast<const QScrollArea*>(control)) {
            if (area->widget()) CheckControls(*area->viewport(), window, findings);
        } else if (!ComposedByTheToolkit(*control)) {
            CheckControls(*control, window, findings);
        }
    }
}

}  // namespace

testing::AssertionResult FitsWorkArea(const QWidget& window, const QRect& work) {
    std::vector<std::string> findings;
    const QRect frame = window.frameGeometry();
    if (!work.contains(frame))
        findings.push_back("the frame " + Describe(frame) + " is not inside the work area " + Describe(work));
    CheckControls(window, window, findings);
    if (findings.empty()) return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << window.objectName().toStdString() << " does not fit:";
    for (const std::string& finding : findings) failure << "\n  " << finding;
    return failure;
}

}  // namespace windowfit
