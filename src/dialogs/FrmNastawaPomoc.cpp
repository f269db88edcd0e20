#include "dialogs/FrmNastawaPomoc.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Room for a few lines of a hint at the program's font; the installer may size it.
constexpr int kInitialWidth = 360, kInitialHeight = 160;

}  // namespace

TFrmNastawaPomoc::TFrmNastawaPomoc(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TFrmNastawaPomoc"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    memoHelp_ = new QPlainTextEdit(this);
    memoHelp_->setObjectName(QStringLiteral("memoHelp"));
    memoHelp_->setReadOnly(true);
    // The double click lands on the text area, not on the editor frame.
    memoHelp_->viewport()->installEventFilter(this);
    column->addWidget(memoHelp_);
    resize(kInitialWidth, kInitialHeight);
}

void TFrmNastawaPomoc::Fill(const QString& caption, const QString& text) {
    setWindowTitle(caption);
    memoHelp_->setPlainText(text);
}

void TFrmNastawaPomoc::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TFrmNastawaPomoc::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memoHelp_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
