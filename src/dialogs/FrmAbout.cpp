#include "dialogs/FrmAbout.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "platform/Resources.h"
#include "shell/SystemServices.h"
#include "ui/ComponentTag.h"
#include "ui/DesktopOpen.h"
#include "ui/QtString.h"
#include "ui/VclColor.h"

namespace {

// The box's colour: red 229, green 242, blue 234.
constexpr ui::TColor kFormColour = 15397605;
static_assert(kFormColour == ui::Rgb(229, 242, 234));
// The icon's size when the program has no logo.
constexpr int kIconSize = 256;
constexpr const char* kNoDriverVersion = "0.00.00";

using ui::Named;
using ui::Q;

}  // namespace

TFrmAbout::TFrmAbout(QWidget* owner) : QDialog(owner) {
    ui::SetTag(this, kFormTag);
    setObjectName(QStringLiteral("TFrmAbout"));
    setWindowTitle(QStringLiteral("About"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ui::ToQColor(kFormColour));
    setPalette(colours);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);  // the box takes the size of its contents
    auto* panel1 = Named(new QWidget(this), "Panel1");
    auto* top = new QHBoxLayout(panel1);
    Image1 = Named(new QLabel(panel1), "Image1");
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // The logo label stays hidden unless a picture is found, and HasLogo reads exactly that hidden
    // state.
    Image1->hide();
    QPixmap logo;
    if (const auto bytes = platform::FindResource(kLogoResource))
        logo.loadFromData(bytes->data(), static_cast<uint>(bytes->size()), "PNG");
    // The fallback order is the embedded PNG resource first, then the application's window icon at
    // 256 x 256; if both are empty, the label stays hidden.
    if (logo.isNull()) logo = QApplication::windowIcon().pixmap(kIconSize, kIconSize);
    if (!logo.isNull()) {
        Image1->setPixmap(logo);
        Image1->show();
    }
    top->addWidget(Image1);

    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    lblNazwaProgramu = Named(new QLabel(panel1), "lblNazwaProgramu");
    QFont bold = lblNazwaProgramu->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lblNazwaProgramu->setFont(bold);
    right->addWidget(lblNazwaProgramu);
    Label22 = Named(new QLabel(panel1), "Label22");
    Label22->hide();
    right->addWidget(Label22);
    auto* grid = new QGridLayout;
    right->addLayout(grid);
    int row = 0;
    // Adds one grid row: a named, tagged caption in column 0 and an empty value label in column 1,
    // whose pointer is stored through value; row then moves on to the next line.
    const auto line = [&](QLabel*& value, const char* name, const char* captionName, std::int32_t tag,
                          const char* caption) {
        grid->addWidget(Named(new QLabel(QString::fromLatin1(caption), panel1), captionName, tag), row, 0);
        value = Named(new QLabel(panel1), name);
        grid->addWidget(value, row++, 1);
    };
    line(lblNazwaProducenta, "lblNazwaProducenta", "lblOpisProducenta", 8, "Producer name");
    line(lblWersjaProgramu, "lblWersjaProgramu", "lblOpisWersji", 2, "Compilation version");
    line(lblDataKompilacji, "lblDataKompilacji", "lblOpisDaty", 3, "Compilation date");
    line(lblGodzinaKompilacji, "lblGodzinaKompilacji", "lblOpisGodziny", 4, "Compilation hour");
    line(lblJezykAplikacji, "lblJezykAplikacji", "lblOpisJezyka", 5, "Application language ");
    line(lblWersjaJezyka, "lblWersjaJezyka", "lblOpisWersjiJezyka", 6, "Language file version");
    line(lblwww, "lblwww", "lblOpisWww", 9, "Producer website");
    line(Label25, "Label25", "lblOpisPomocy", 10, "Technical support");
    line(lblMail, "lblMail", "lblOpisMail", 41, "Support e-mail");
    line(lblSterownikiAktualne, "lblSterownikiAktualne", "lblOpisSterownikow", 229, "Installed FTDI drivers");
    line(lblSterownikiZalecane, "lblSterownikiZalecane", "lblOpisZalecanych", 230, "Recommended FTDI drivers");
    // Shown until Fill supplies the versions; the installed one keeps this text when no driver
    // version is known.
    lblSterownikiAktualne->setText(QString::fromLatin1(kNoDriverVersion));
    lblSterownikiZalecane->setText(QString::fromLatin1(kNoDriverVersion));
    // These three labels are the clickable ones; eventFilter recognises them by pointer, so this
    // list and the filter must name the same labels.
    for (QLabel* address : {lblwww, Label25, lblMail}) {
        address->setCursor(Qt::PointingHandCursor);
        QPalette link = address->palette();
        link.setColor(QPalette::WindowText, Qt::blue);
        address->setPalette(link);
        address->installEventFilter(this);
    }
    right->addStretch(1);
    column->addWidget(panel1);

    auto* panel2 = Named(new QWidget(this), "Panel2");
    auto* bottom = new QHBoxLayout(panel2);
    lblCopyRight = Named(new QLabel(panel2), "lblCopyRight");
    bottom->addWidget(lblCopyRight, 1, Qt::AlignCenter);
    column->addWidget(panel2);
}

// True only when a resource logo or the window icon was loaded in the constructor.
bool TFrmAbout::HasLogo() const { return !Image1->isHidden(); }

void TFrmAbout::Fill(const TAboutTexts& t) {
    lblNazwaProgramu->setText(Q(t.Program));
    lblNazwaProducenta->setText(Q(t.Producer));
    lblWersjaProgramu->setText(Q(t.Version));
    lblDataKompilacji->setText(Q(t.BuildDate));
    lblGodzinaKompilacji->setText(Q(t.BuildTime));
    lblJezykAplikacji->setText(Q(t.Language));
    lblWersjaJezyka->setText(Q(t.LanguageVersion));
    lblwww->setText(Q(t.Website));
    Label25->setText(Q(t.SupportWebsite));
    lblMail->setText(Q(t.SupportMail));
    // If no installed-driver version is given, the label keeps its earlier text, which starts as
    // the 0.00.00 placeholder.
    if (t.DriverInUse) lblSterownikiAktualne->setText(Q(*t.DriverInUse));
    lblSterownikiZalecane->setText(Q(t.DriverRecommended));
    lblCopyRight->setText(Q(t.Copyright));
}

bool TFrmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The mail label's text is opened with a mailto: prefix, while the two web labels' texts
        // are opened as they are.
        if (watched == lblMail) ui::OpenWithDesktop("mailto:" + lblMail->text().toStdString());
        else if (watched == lblwww || watched == Label25)
            ui::OpenWithDesktop(static_cast<QLabel*>(watched)->text().toStdString());
    }
    // The event is never consumed here: the base filter still sees every event, clicks included.
    return QDialog::eventFilter(watched, event);
}
