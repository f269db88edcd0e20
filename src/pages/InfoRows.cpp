#include "pages/InfoRows.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

#include "shell/LayoutScaling.h"

namespace pages {

namespace {

void SetFontSize(QWidget* widget, int size) {
    QFont font = widget->font();
    if (font.pointSize() == size) return;
    font.setPointSize(size);
    widget->setFont(font);
}

}  // namespace

QLabel* MakeInfoRow(QWidget* parent, const char* name, QWidget* value) {
    auto* row = new QLabel(parent);
    row->setObjectName(name);
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->setFrameShape(QFrame::StyledPanel);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(value);
    return row;
}

QLabel* MakeStatePanel(QWidget* parent, const char* name) {
    auto* panel = new QLabel(parent);
    panel->setObjectName(name);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMargin(2);
    panel->setMinimumWidth(120);
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return panel;
}

QLabel* MakeStateRow(QWidget* parent, const char* name, QLabel* state) {
    // The state panel stands in its row as the values do in theirs (the layout step sizes them alike).
    state->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    QLabel* row = MakeInfoRow(parent, name, state);
    row->layout()->setAlignment(state, Qt::AlignLeft);
    return row;
}

void ScaleInfoRows(std::span<QLabel* const> rows, std::span<QWidget* const> values) {
    if (rows.empty()) return;
    QLabel* first = rows.front();
    // The caption's text height at the new size, as the font measures any text of it.
    const auto textHeight = [first](int size) {
        QFont font = first->font();
        font.setPointSize(size);
        return QFontMetrics(font).height();
    };
    const shell::layout::TInfoPanelScale scale =
        shell::layout::InfoPanelScale(first->parentWidget()->height(), first->width(), textHeight);
    // Every value takes the same height, never less than the tallest text
    // needs; a row lower than that gives its value all it has. A row's
    // minimum holds its caption and its value and nothing more.
    int valueMinimum = 0;
    for (QWidget* value : values) {
        SetFontSize(value, scale.fontSize);
        valueMinimum = std::max(valueMinimum, value->minimumSizeHint().height());
    }
    for (QWidget* value : values) value->setMaximumHeight(std::max(valueMinimum, scale.valueHeight));
    // A caption's own hint would not do: a label's hint grows to its minimum.
    const int rowMinimum = std::max(valueMinimum, scale.textHeight) + 2 * first->frameWidth();
    for (QLabel* row : rows) {
        SetFontSize(row, scale.fontSize);
        row->layout()->setContentsMargins(scale.valueLeft, 0, 0, 0);
        row->setMinimumHeight(rowMinimum);
    }
}

}  // namespace pages
