#pragma once
// The freeze frames window: one column per frame under the parameter names,
// and above them the description of the error code of the column chosen.
// GUI thread only.
#include <QSize>
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QTableWidget;

class TFrmRamkiZamrozone : public QDialog {
    Q_OBJECT
public:
    explicit TFrmRamkiZamrozone(QWidget* owner);

    // Rows of texts, column 0 the captions; the first frame's column is chosen.
    void Fill(const std::vector<std::vector<std::string>>& table);
    void SetCaption(const std::string& text);
    // Another column chosen: its error code (0 when it is not a number).
    std::function<void(int code)> OnFrameChosen;

    QTableWidget* Grid() const { return asgridRamkiZamrozone; }
    QLabel* Caption() const { return Panel1; }

private:
    void columnChanged(int column);
    QLabel* Panel1;
    QTableWidget* asgridRamkiZamrozone;
    std::vector<std::vector<std::string>> table_;

private:
    // The form's caption: [4]17 "Freeze frames".
    static constexpr int kCaptionTag = 17;
    static constexpr QSize kDesignedSize{720, 640};
};
