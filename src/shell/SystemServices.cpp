/*
 * Answers the main window's questions about the system through Qt and the model: the user's
 * documents folder, a data folder under it, the machine identity, resource pictures and the build
 * date. The folder lookups never accept the filesystem root, so DataFolder falls back from the
 * documents folder to the home folder and returns empty rather than a path at "/". Resource
 * pictures come from platform::FindResource; LoadBitmap keys out one colour, while TLogoPicture
 * keeps an opaque copy for PixelColours.
 */
#include "shell/SystemServices.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <cctype>

#include "model/CalendarDate.h"
#include "model/MachineIdentity.h"
#include "platform/Resources.h"

namespace {

constexpr const char* kDataFolderName = "Halvane System";

// Strips leading and trailing white space; the unsigned char parameter keeps std::isspace defined
// for bytes above 127.
std::string trimmed(std::string text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    return text;
}

// "/", or a path that names no folder but the root.
bool isRoot(const QString& path) { return QDir::cleanPath(path) == QStringLiteral("/"); }

// Only a non-empty run of digits counts, so signs and inner blanks yield nothing: "07" gives 7,
// while " 7" and "-7" give nothing.
std::optional<int> decimal(const std::string& text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    return std::stoi(text);
}

}  // namespace

std::string TFolderySpecjalne::MyDocuments() const {
    const QString folder = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (folder.isEmpty() || isRoot(folder)) return {};
    // Without a home folder the system makes "Documents" up at the root.
    if (isRoot(QDir::homePath()) && isRoot(QFileInfo(folder).path())) return {};
    return folder.toStdString();
}

std::string TFolderySpecjalne::DataFolder() const { return DataFolder(MyDocuments()); }

std::string TFolderySpecjalne::DataFolder(const std::string& documents) const {
    QString base = QDir::cleanPath(QString::fromStdString(documents));
    // An empty documents path falls back to the home folder, so "/home/u" gives "/home/u/"
    // followed by the data folder name; a home folder of "/" gives empty.
    if (base.isEmpty() || isRoot(base)) base = QDir::cleanPath(QDir::homePath());
    if (base.isEmpty() || isRoot(base)) return {};
    return base.toStdString() + "/" + kDataFolderName;
}

std::string TMachineGUID::Get() const { return model::ProgramMachineIdentity(); }

QImage WithTransparentBackground(const QImage& picture) {
    if (picture.isNull()) return picture;
    // ARGB32 gives every pixel an alpha channel and the 32-bit QRgb layout that the scan-line cast
    // below relies on.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    // The key is compared exactly, alpha included, so only pixels of the very same colour become
    // fully transparent, with all bits zero.
    const QRgb key = out.pixel(0, out.height() - 1);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (line[x] == key) line[x] = qRgba(0, 0, 0, 0);
    }
    return out;
}

void TObslugaZasobow::LoadBitmap(long resourceId, QImage& out) const {
    // Cleared first, so a missing resource or undecodable data leaves an empty image.
    out = QImage();
    const auto bytes = platform::FindResource(resourceId);
    if (!bytes) return;
    QImage picture;
    if (picture.loadFromData(bytes->data(), int(bytes->size()))) out = WithTransparentBackground(picture);
}

TLogoPicture::TLogoPicture(long resourceId) {
    const auto bytes = platform::FindResource(resourceId);
    QImage picture;
    // Drawn into a bitmap: no alpha channel, whatever the file holds.
    if (bytes && picture.loadFromData(bytes->data(), int(bytes->size())))
        image_ = picture.convertToFormat(QImage::Format_RGB32);
}

std::vector<std::uint32_t> TLogoPicture::PixelColours() const {
    std::vector<std::uint32_t> colours;
    // The capacity is computed in size_t rather than int.
    colours.reserve(std::size_t(image_.width()) * std::size_t(image_.height()));
    for (int y = 0; y < image_.height(); ++y)
        for (int x = 0; x < image_.width(); ++x) {
            const QRgb p = image_.pixel(x, y);
            // Pixels come in row order from the top; pure red (255,0,0) gives 0x0000FF and pure
            // blue gives 0xFF0000. A null image gives an empty list.
            colours.push_back(std::uint32_t(qRed(p)) | std::uint32_t(qGreen(p)) << 8 | std::uint32_t(qBlue(p)) << 16);
        }
    return colours;
}

std::optional<double> ParseBuildDate(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    static constexpr std::array<const char*, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                            "jul", "aug", "sep", "oct", "nov", "dec"};
    // These are the fixed columns of the compiler's format: month at 0-2, day at 4-5, year from 7.
    // "Mar  7 2019" gives "mar", " 7" trimmed to 7, and 2019; the month index 2 plus 1 gives 3.
    const std::string month = trimmed(lower.substr(0, 3));
    const auto found = std::find(kMonths.begin(), kMonths.end(), month);
    const auto day = decimal(trimmed(lower.size() > 4 ? lower.substr(4, 2) : std::string()));
    const auto year = decimal(trimmed(lower.size() > 7 ? lower.substr(7, 5) : std::string()));
    double date = 0;
    if (found == kMonths.end() || !day || !year ||
        !model::TryEncodeDate(*year, int(found - kMonths.begin()) + 1, *day, date))
        return std::nullopt;
    return date;
}
