#pragma once
// The setting help window: a sizeable tool window that stays on top, with one
// read-only memo. Its caller gives it a caption (the setting's name) and the
// text (the setting's hint). A double click on the text or Esc closes it.
#include <QWidget>

class QPlainTextEdit;

class TFrmNastawaPomoc : public QWidget {
public:
    explicit TFrmNastawaPomoc(QWidget* owner);

    void Fill(const QString& caption, const QString& text);
    QPlainTextEdit* Memo() const { return memoHelp_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* memoHelp_ = nullptr;
};
