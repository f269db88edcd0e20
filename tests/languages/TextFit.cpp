#include "TextFit.h"
#include "ShownTexts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QStringList>
#include <QTableView>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>

#include "controls/KontrolkaNastaw.h"
#include "controls/Scope.h"
#include "controls/Wykres3D.h"
#include "gui_common/DrawnTexts.h"
#include "ui/ComponentTag.h"
#include "ui/ElidedLabel.h"
#include "ui/FixedRowsView.h"
#include "ui/GridCells.h"
#include "ui/LimitedScrollArea.h"

namespace gui_test {

namespace {

// A button's frame and padding: its text needs this much on each side.
constexpr int kButtonPadding = 4;
// A group box's title sits between the frame's corners.
constexpr int kGroupTitlePadding = 16;
// Room enough for any number of lines a wrapped caption takes.
constexpr int kUnboundedHeight = 10000;
// Two texts touching by a pixel or two (a frame's edge, a rounded position) do not hide each other.
constexpr int kOverlapSlack = 2;
// A line edit draws its text this far inside its contents on the left and right (the toolkit's own
// margin, which it does not publish).
constexpr int kLineEditTextMargin = 2;

QString Plain(QString text) { return text.remove(QLatin1Char('&')); }

struct Finder {
    std::vector<CutText>& found;

    // A text shown whole, in a font tall enough to read.
    void Check(const QWidget* on, const QString& text, QSize needs, QSize has) {
        Readable(on, text);
        Fits(on, text, needs, has);
    }
    void Readable(const QWidget* on, const QString& text) {
        const int line = QFontMetrics(on->font()).height();
        if (text.trimmed().isEmpty() || line >= kReadableLineHeight) return;
        found.push_back({PathOf(on), text,
                         QStringLiteral("drawn %1 px high, below the readable %2 px").arg(line).arg(kReadableLineHeight)});
    }
    void Fits(const QWidget* on, const QString& text, QSize needs, QSize has) {
        if (text.trimmed().isEmpty() || (needs.width() <= has.width() && needs.height() <= has.height())) return;
        found.push_back({PathOf(on), text,
                         QStringLiteral("needs %1 x %2, has %3 x %4")
                             .arg(needs.width()).arg(needs.height()).arg(has.width()).arg(has.height())});
    }
    // The room a text takes in a widget's font: its widest line, and its lines one under another.
    static QSize TextSize(const QWidget* on, const QString& text) {
        const QFontMetrics metrics(on->font());
        const QStringList lines = Plain(text).split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
        return {widest, metrics.height() + int(lines.size() - 1) * metrics.lineSpacing()};
    }

    void Label(const QLabel* label) {
        // An elided label cuts by design and shows the whole text as its tool tip.
        if (dynamic_cast<const ui::ElidedLabel*>(label) || label->text().isEmpty()) return;
        if (label->wordWrap()) {
            Check(label, label->text(), {0, label->heightForWidth(label->width())}, {0, label->height()});
            return;
        }
        // A label held at its place (minimum = maximum, a readings value) gives that place, possibly an
        // earlier one, as its size hint: what it needs is its text's room.
        if (label->minimumSize() == label->maximumSize()) {
            const QMargins m = label->contentsMargins();
            Check(label, label->text(), TextSize(label, label->text()) + QSize(m.left() + m.right(), m.top() + m.bottom()),
                  label->size());
            return;
        }
        Check(label, label->text(), label->sizeHint(), label->size());
    }
    void Button(const QAbstractButton* button) {
        if (button->text().isEmpty()) return;
        if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
            Check(button, button->text(), button->sizeHint(), button->size());
            return;
        }
        if (auto* tool = qobject_cast<const QToolButton*>(button);
            tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return;
        QSize needs = TextSize(button, button->text());
        if (!button->icon().isNull()) needs.rwidth() += button->iconSize().width() + kButtonPadding;
        Check(button, button->text(), needs + QSize(2 * kButtonPadding, 0), button->size());
    }
    void Group(const QGroupBox* group) {
        Check(group, group->title(), TextSize(group, group->title()) + QSize(kGroupTitlePadding, 0), group->size());
    }
    // A tab squeezed narrower than its text, or out of the bar (behind its scroll buttons).
    void Tabs(const QTabBar* tabs) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i))
                Check(tabs, tabs->tabText(i), TextSize(tabs, tabs->tabText(i)) + QSize(2 * kButtonPadding, 0),
                      tabs->tabRect(i).intersected(tabs->rect()).size());
    }
    // An item the bar has no room for goes into its overflow menu behind the extension button, which
    // the bar shows from where the first such item would stand: out of sight, not cut.
    void MenuBar(const QMenuBar* bar) {
        const auto* extension = bar->findChild<const QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        const int folded = extension && extension->isVisible() ? extension->x() : bar->width();
        for (QAction* item : bar->actions()) {
            if (!item->isVisible() || item->isSeparator()) continue;
            const QRect at = bar->actionGeometry(item);
            if (at.right() >= folded) continue;
            Check(bar, item->text(), at.isEmpty() ? QSize(1, 1) : at.size(), at.intersected(bar->rect()).size());
        }
    }
    void Combo(const QComboBox* combo) {
        if (combo->currentText().isEmpty()) return;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        Check(combo, combo->currentText(), TextSize(combo, combo->currentText()), field.size());
    }
    // A value the program shows in a read-only edit, whole in the edit's text
    // room (an edit the installer types in scrolls to what he types).
    void Edit(const QLineEdit* edit) {
        if (!edit->isReadOnly() || edit->text().isEmpty()) return;
        // A folder the installer chose has no length an edit could be made for: the edit scrolls it.
        if (QDir::isAbsolutePath(edit->text())) return;
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QRect room = edit->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins())
                               .adjusted(kLineEditTextMargin, 0, -kLineEditTextMargin, 0);
        const QFontMetrics metrics(edit->font());
        Check(edit, edit->text(), {metrics.horizontalAdvance(edit->text()), metrics.height()}, room.size());
    }
    // Notes: at least their first line shows, whether they hold one yet or not.
    void Notes(const QAbstractScrollArea* notes, const QTextDocument& document) {
        const int line = QFontMetrics(notes->font()).height() + 2 * int(document.documentMargin());
        if (notes->viewport()->height() >= line) return;
        found.push_back({PathOf(notes), QStringLiteral("(its lines)"),
                         QStringLiteral("shows %1 px of its lines, one line needs %2").arg(notes->viewport()->height()).arg(line)});
    }
    // A page (a scrolled column) as wide as the room it stands in: scrolled sideways, what stands at
    // its right is out of sight. A window's contents held to its monitor's work area scroll both ways
    // on a small monitor by design; the window-fit table checks that all of them can be reached.
    void Sideways(const QScrollArea* area) {
        if (dynamic_cast<const ui::LimitedScrollArea*>(area)) return;
        const QScrollBar* bar = area->horizontalScrollBar();
        if (!bar->isVisible() || bar->maximum() <= 0) return;
        found.push_back({PathOf(area), QStringLiteral("(its right side)"),
                         QStringLiteral("scrolls %1 px sideways").arg(bar->maximum())});
    }
    // A control shown with no room at all: nothing of it is seen.
    bool Collapsed(const QWidget* w) {
        // A view sizes its headers to their sections: an empty list's row header has none.
        if ((w->width() > 0 && w->height() > 0) || qobject_cast<const QHeaderView*>(w)) return false;
        // The parts of a collapsed control collapse with it: the control is the finding.
        if (const QWidget* parent = w->parentWidget(); parent && (parent->width() <= 0 || parent->height() <= 0))
            return true;
        const QSize wants = w->minimumSizeHint().expandedTo(w->minimumSize());
        if (wants.width() <= 0 && wants.height() <= 0) return false;
        found.push_back({PathOf(w), QStringLiteral("(the control)"),
                         QStringLiteral("collapsed to %1 x %2").arg(w->width()).arg(w->height())});
        return true;
    }

    // A settings control: its caption ends before its editor starts and stands
    // in the row's height; the editor stands in it too.
    void Setting(const Vcl::Ixenctrls::TKontrolkaNastaw* setting) {
        using Vcl::Ixenctrls::TKontrolkaNastaw;
        const QWidget* editor = setting->Spinner()->isHidden() ? static_cast<const QWidget*>(setting->ComboBox())
                                                               : setting->Spinner();
        const QSize caption = TextSize(setting, setting->Caption());
        Check(setting, setting->Caption(), {TKontrolkaNastaw::kCaptionLeftMargin + caption.width(), caption.height()},
              {editor->x(), setting->height()});
        Fits(setting, setting->Caption() + QStringLiteral(" (its editor)"), {0, editor->geometry().bottom() + 1},
             {0, setting->height()});
    }

    // A grid's column captions: each in its section's label room, on one line
    // or, where the header wraps captions, in as many lines as the header is
    // high. Measured in bold, as a section with a selected cell draws it. A
    // section scrolled out of sight is seen when scrolled to.
    void Header(const QHeaderView* header) {
        if (header->orientation() != Qt::Horizontal || !header->model()) return;
        QFont bold = header->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const bool wraps = header->defaultAlignment() & Qt::TextWordWrap;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i) || header->sectionViewportPosition(i) >= header->viewport()->width()) continue;
            const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
            QStyleOptionHeader option;
            option.initFrom(header);
            option.rect = QRect(0, 0, header->sectionSize(i), header->height());
            const QRect room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
            const QSize needs = wraps ? metrics
                                            .boundingRect(QRect(0, 0, room.width(), kUnboundedHeight),
                                                          int(Qt::AlignCenter | Qt::TextWordWrap), text)
                                            .size()
                                      : QSize(metrics.horizontalAdvance(text), metrics.height());
            Check(header, text, needs, room.size());
        }
    }

    // A list: several rows under its column captions, not one.
    void List(const QAbstractItemView* list) {
        if (!qobject_cast<const QTableView*>(list) && !qobject_cast<const ui::FixedRowsView*>(list)) return;
        const int row = ui::ListRowHeight(*list);
        if (row <= 0 || list->viewport()->height() >= ui::kListRowsShown * row) return;
        found.push_back({PathOf(list), QStringLiteral("(its rows)"),
                         QStringLiteral("shows %1 px of rows, %2 rows need %3")
                             .arg(list->viewport()->height()).arg(ui::kListRowsShown).arg(ui::kListRowsShown * row)});
    }
    // Texts standing on one another: two shown captions of one parent whose controls overlap.
    static QString ShownText(const QWidget* w) {
        if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
        return {};
    }
    void Overlaps(const QWidget* parent) {
        std::vector<const QWidget*> captions;
        for (const QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && !ShownText(w).trimmed().isEmpty()) captions.push_back(w);
        for (std::size_t i = 0; i < captions.size(); ++i)
            for (std::size_t j = i + 1; j < captions.size(); ++j) {
                const QRect common = captions[i]->geometry().intersected(captions[j]->geometry());
                if (common.width() > kOverlapSlack && common.height() > kOverlapSlack)
                    found.push_back({PathOf(captions[i]), ShownText(captions[i]),
                                     QStringLiteral("overlaps \"%1\" by %2 x %3")
                                         .arg(ShownText(captions[j])).arg(common.width()).arg(common.height())});
            }
    }
    // A control of this program's own that paints texts itself (a chart's
    // captions and scales): each text it shows inside the control, readable,
    // none drawn over another.
    void Drawn(QWidget* w, const std::vector<DrawnText>& texts) {
        std::vector<const DrawnText*> shown;
        for (const DrawnText& drawn : texts)
            if (!drawn.text.trimmed().isEmpty() && drawn.room.intersects(drawn.at)) shown.push_back(&drawn);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i]->at.height() < kReadableLineHeight)
                found.push_back({PathOf(w), shown[i]->text,
                                 QStringLiteral("drawn %1 px high, below the readable %2 px")
                                     .arg(shown[i]->at.height()).arg(kReadableLineHeight)});
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const QRectF common = shown[i]->at.intersected(shown[j]->at);
                if (common.width() > kOverlapSlack && common.height() > kOverlapSlack)
                    found.push_back({PathOf(w), shown[i]->text,
                                     QStringLiteral("drawn over \"%1\"").arg(shown[j]->text)});
            }
        }
        for (const DrawnText& drawn : PastTheEdge(*w, texts)) {
            const QRect at = drawn.at.toAlignedRect();
            found.push_back({PathOf(w), drawn.text,
                             QStringLiteral("drawn at %1, %2 (%3 x %4), past the %5 x %6 control")
                                 .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height()).arg(w->width()).arg(w->height())});
        }
    }
    static bool OwnControl(const QWidget* w) { return !QByteArray(w->metaObject()->className()).startsWith('Q'); }

    void Widget(QWidget* w) {
        if (Collapsed(w)) return;
        if (auto* label = qobject_cast<QLabel*>(w)) Label(label);
        else if (auto* button = qobject_cast<QAbstractButton*>(w)) Button(button);
        else if (auto* group = qobject_cast<QGroupBox*>(w)) Group(group);
        else if (auto* tabs = qobject_cast<QTabBar*>(w)) Tabs(tabs);
        else if (auto* bar = qobject_cast<QMenuBar*>(w)) MenuBar(bar);
        else if (auto* combo = qobject_cast<QComboBox*>(w)) Combo(combo);
        else if (auto* setting = qobject_cast<Vcl::Ixenctrls::TKontrolkaNastaw*>(w)) Setting(setting);
        else if (auto* header = qobject_cast<QHeaderView*>(w)) Header(header);
        else if (auto* chart = dynamic_cast<TWykres3D*>(w))
            Drawn(w, DrawnTexts(*w, [chart](QPaintDevice& device) { chart->DrawFrameOn(device); }));
        else if (auto* scope = dynamic_cast<TScope*>(w))
            Drawn(w, DrawnTexts(*w, [scope](QPaintDevice& device) { scope->DrawPictureOn(device); }));
        else if (auto* list = qobject_cast<QAbstractItemView*>(w)) List(list);
        else if (auto* edit = qobject_cast<QLineEdit*>(w)) Edit(edit);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) Notes(plain, *plain->document());
        else if (auto* rich = qobject_cast<QTextEdit*>(w)) Notes(rich, *rich->document());
        else if (auto* area = qobject_cast<QScrollArea*>(w)) Sideways(area);
        else if (OwnControl(w)) Drawn(w, DrawnTexts(*w));
        Overlaps(w);
    }
};

// Captions in the wrong language or missing.
struct ForeignFinder {
    std::vector<CutText>& found;
    const std::set<QString>& own;
    const std::set<QString>& others;
    std::set<QChar> letters;  // every letter the chosen language writes

    void Caption(const QWidget* on, const QString& shown) {
        const QString text = Plain(shown).trimmed();
        if (text.isEmpty()) {
            const auto* push = qobject_cast<const QPushButton*>(on);
            if ((ui::Tag(on) != 0 && !ui::IsOwnedElsewhere(on)) || (push && push->icon().isNull()))
                found.push_back({PathOf(on), shown, QStringLiteral("an empty caption")});
            return;
        }
        // Numbers and signs read the same in every language.
        if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); })) return;
        if (own.count(text) || own.count(shown)) return;
        if (others.count(text) || others.count(shown)) {
            found.push_back({PathOf(on), shown, QStringLiteral("a text of another language")});
            return;
        }
        for (const QChar c : text)
            if (c.isLetter() && !letters.count(c)) {
                found.push_back({PathOf(on), shown, QStringLiteral("the letter %1, which the language never writes").arg(c)});
                return;
            }
    }
    void Widget(const QWidget* w) {
        if (auto* label = qobject_cast<const QLabel*>(w)) {
            if (!label->pixmap().isNull() || label->text().startsWith(QLatin1Char('<'))) return;  // a picture, rich text
            if (!label->text().isEmpty() || ui::Tag(w) != 0) Caption(w, label->text());
        } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
            if (!qobject_cast<const QToolButton*>(w) || !button->text().isEmpty()) Caption(w, button->text());
        } else if (auto* group = qobject_cast<const QGroupBox*>(w)) {
            if (!group->title().isEmpty() || ui::Tag(w) != 0) Caption(w, group->title());
        } else if (auto* tabs = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i)) Caption(w, tabs->tabText(i));
        }
    }
};

}  // namespace

std::vector<CutText> ForeignCaptions(const std::vector<QWidget*>& windows, const std::set<QString>& own,
                                     const std::set<QString>& others) {
    std::vector<CutText> found;
    ForeignFinder finder{found, own, others, {}};
    for (const QString& text : own)
        for (const QChar c : text)
            if (c.isLetter()) finder.letters.insert(c);
    for (QWidget* window : windows) {
        finder.Widget(window);
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->isVisibleTo(window)) finder.Widget(w);
    }
    return found;
}

QSize SmallScreenWindow(const QWidget& shown) {
    return shown.screen()->availableGeometry().size() - (shown.frameGeometry().size() - shown.size());
}

std::vector<CutText> CutTexts(const std::vector<QWidget*>& windows) {
    std::vector<CutText> found;
    Finder finder{found};
    for (QWidget* window : windows) {
        finder.Widget(window);
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->isVisibleTo(window)) finder.Widget(w);
    }
    return found;
}

}  // namespace gui_test
