/*
 * Builds one masked edit and hands back what was typed as 8-bit text. Return from the edit's own
 * signal and Return or Enter reaching the dialog's key handler both accept. Every other key, Esc
 * included, goes to the base dialog.
 */
#include "dialogs/FrmAdminPass.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "util/CodePage1250.h"

TFrmAdminPass::TFrmAdminPass(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TFrmAdminPass"));
    setWindowTitle(QStringLiteral("Administracja"));  // not translated
    auto* column = new QVBoxLayout(this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("Edit1"));
    edit_->setEchoMode(QLineEdit::Password);
    column->addWidget(edit_);
    connect(edit_, &QLineEdit::returnPressed, this, &QDialog::accept);
}

// Reading the text also empties the edit, so a second call returns an empty string until something
// new is typed.
std::string TFrmAdminPass::TakeText() {
    std::string text = util::Utf8ToCp1250(edit_->text().toStdString());
    edit_->clear();
    return text;
}

void TFrmAdminPass::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);  // Esc rejects
}
