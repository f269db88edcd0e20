#pragma once
// The information rows of the firmware and switch panel pages: a framed
// caption on the left of each row, the value standing in the row's own
// layout from where the layout step starts it, all at the font and height
// the page's height gives them. GUI thread only.
#include <span>

class QLabel;
class QWidget;

namespace pages {

// A row captioned on its left, the value in it.
QLabel* MakeInfoRow(QWidget* parent, const char* name, QWidget* value);
// A program-state panel: one line, as wide as its longest state text needs.
QLabel* MakeStatePanel(QWidget* parent, const char* name);
// A row whose value is a state panel, standing at the start of the value's place as tall as the values.
QLabel* MakeStateRow(QWidget* parent, const char* name, QLabel* state);

// The rows and their values at the layout step's scale: the rows' page gives the height, the first
// row the width and the caption's text height. Values and rows in the same order.
void ScaleInfoRows(std::span<QLabel* const> rows, std::span<QWidget* const> values);

}  // namespace pages
