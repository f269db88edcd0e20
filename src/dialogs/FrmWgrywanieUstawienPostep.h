#pragma once
// The settings upload's progress: one bar, its maximum the writes the upload
// queued. Shown by the main window while the upload runs. GUI thread only.
#include <QSize>
#include <QDialog>

class QProgressBar;

class TFrmWgrywanieUstawienPostep : public QDialog {
    Q_OBJECT
public:
    explicit TFrmWgrywanieUstawienPostep(QWidget* owner);
    QProgressBar* Bar() const { return pbarWgrywanie; }

private:
    QProgressBar* pbarWgrywanie;

private:
    // The form's caption: [4]20 "Settings upload - progress".
    static constexpr int kCaptionTag = 20;
    static constexpr QSize kDesignedSize{420, 60};
};
