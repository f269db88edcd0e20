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

void TAdminLogView::AddLine(const std::string& text, std::uint32_t colour) {
    if (text.empty()) return;
    QScrollBar* bar = verticalScrollBar();
    const int kept = bar->value();
    QTextCharFormat format;
    format.setForeground(ui::ToQColor(colour));
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // The first line takes the empty block a new document starts with.
    if (!document()->isEmpty()) cursor.insertBlock();
    cursor.insertText(QString::fromUtf8(text.data(), qsizetype(text.size())), format);
    bar->setValue(autoScroll_ ? bar->maximum() : kept);
}

void TAdminLogView::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    if (OnEnter) OnEnter();
}
