#include "dialogs/AdminLogView.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "ui/VclColor.h"

TAdminLogView::TAdminLogView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setMaximumBlockCount(kLogLineLimit);
}

void TAdminLogView::AddLine(const std::string& text, std::uint32_t colour) { AddLines({&text, 1}, colour); }

void TAdminLogView::AddLines(std::span<const std::string> lines, std::uint32_t colour) {
    // Only the newest kLogLineLimit lines can stay; the older ones are not inserted at all.
    std::size_t first = lines.size();
    int kept = 0;
    while (first > 0 && kept < kLogLineLimit)
        if (!lines[--first].empty()) ++kept;
    if (kept == 0) return;
    QScrollBar* bar = verticalScrollBar();
    const int shown = bar->value();
    QTextCharFormat format;
    format.setForeground(ui::ToQColor(colour));
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    for (const std::string& text : lines.subspan(first)) {
        if (text.empty()) continue;
        // The first line takes the empty block a new document starts with.
        if (!document()->isEmpty()) cursor.insertBlock();
        cursor.insertText(QString::fromUtf8(text.data(), qsizetype(text.size())), format);
    }
    cursor.endEditBlock();
    bar->setValue(autoScroll_ ? bar->maximum() : shown);
}

void TAdminLogView::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    if (OnEnter) OnEnter();
}
