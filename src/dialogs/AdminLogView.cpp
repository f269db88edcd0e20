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
    // The oldest lines the new ones push past the limit go first, in one edit. Left to the document's own
    // limit they would go after the new lines, and every line laid out after them would be laid out again:
    // a dump into a full log held the window for seconds.
    const int held = document()->isEmpty() ? 0 : document()->blockCount();
    if (const int drop = held + kept - kLogLineLimit; drop > 0) {
        QTextCursor oldest(document());
        if (drop >= held)
            oldest.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        else
            oldest.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, drop);
        oldest.removeSelectedText();
    }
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
