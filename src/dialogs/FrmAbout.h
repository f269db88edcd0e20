#pragma once
// The About box: the program's name and version, its build date and time,
// the language file's name and version, the distributor's addresses, the
// FTDI driver in use and the one recommended, beside the program's logo. The
// main window fills it before each showing; the addresses open with the
// desktop when clicked.
#include <QDialog>

#include <optional>
#include <string>

class QLabel;

struct TAboutTexts {
    std::string Program;       // the title: name, version and release
    std::string Producer;
    std::string Version;       // the program's file version
    std::string BuildDate, BuildTime;
    std::string Language, LanguageVersion;
    std::string Website, SupportWebsite, SupportMail;
    std::optional<std::string> DriverInUse;  // none: the label keeps what it shows
    std::string DriverRecommended;
    std::string Copyright;
};

class TFrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAbout(QWidget* owner);

    void Fill(const TAboutTexts& texts);
    // The logo shown (the program's picture, else its icon); false when there is none.
    bool HasLogo() const;

    QLabel* lblNazwaProgramu = nullptr;
    QLabel* Label22 = nullptr;  // hidden: the title of kind 1 is empty
    QLabel* lblNazwaProducenta = nullptr;
    QLabel* lblWersjaProgramu = nullptr;
    QLabel* lblDataKompilacji = nullptr;
    QLabel* lblGodzinaKompilacji = nullptr;
    QLabel* lblJezykAplikacji = nullptr;
    QLabel* lblWersjaJezyka = nullptr;
    QLabel* lblwww = nullptr;
    QLabel* Label25 = nullptr;
    QLabel* lblMail = nullptr;
    QLabel* lblSterownikiAktualne = nullptr;
    QLabel* lblSterownikiZalecane = nullptr;
    QLabel* lblCopyRight = nullptr;
    QLabel* Image1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;  // clicks on the addresses

private:
    // Caption "About" ([4]1).
    static constexpr std::int32_t kFormTag = 1;
};
