/*
 * Turns widget renderings and reference PNGs into RGB32 images and compares them pixel by pixel,
 * within a per-channel tolerance and a count of pixels allowed to differ. MatchesReference reads
 * the reference from folders.reference and checks the size, then the pixels through
 * DifferingPixels. On a mismatch it writes the actual picture and a red-on-white difference
 * picture to folders.actual. When HALVANE_UPDATE_REFERENCES is set, it writes the actual picture
 * as the new reference instead. DiffersFromReference runs the same comparison with the outcome
 * inverted and writes no files.
 */
#include "gui_common/ReferenceImage.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace gui_test {

namespace {

// Any non-empty value other than "0" turns on update mode. Unset, empty or "0" means compare.
bool UpdateRequested() {
    const char* v = std::getenv("HALVANE_UPDATE_REFERENCES");
    return v && *v && std::strcmp(v, "0") != 0;
}

QString Path(const std::string& folder, const std::string& file) {
    return QString::fromStdString(folder) + QLatin1Char('/') + QString::fromStdString(file);
}

bool Save(const QImage& image, const QString& path) {
    // Creates the target folder first, so the first run in a fresh build folder can write its
    // pictures.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "PNG");
}

// Pixels of the image whose colour differs from the reference's by more
// than the tolerance, marked red in `diff` when one is given.
long DifferingPixels(const QImage& actual, const QImage& reference, int channel, QImage* diff) {
    long differing = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            // Both callers check that the two sizes are equal before calling, so reference.pixel
            // never goes out of range.
            const QRgb a = actual.pixel(x, y), r = reference.pixel(x, y);
            // Only the largest channel difference counts, and alpha is ignored. With a =
            // (100,100,100) and r = (103,96,100), d is 4, which the default tolerance of 4
            // accepts; a difference of 5 would count.
            const int d = std::max({std::abs(qRed(a) - qRed(r)), std::abs(qGreen(a) - qGreen(r)),
                                    std::abs(qBlue(a) - qBlue(r))});
            if (d > channel) {
                ++differing;
                if (diff) diff->setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    }
    return differing;
}

}  // namespace

QImage Render(QWidget* widget) {
    // Converts to RGB32 so renderings and loaded references compare in one pixel format.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

testing::AssertionResult MatchesReference(const QImage& actualIn, const std::string& name,
                                          const ReferenceFolders& folders, ImageTolerance tolerance) {
    const QImage actual = actualIn.convertToFormat(QImage::Format_RGB32);
    const QString referencePath = Path(folders.reference, name + ".png");
    // Update mode skips the comparison entirely and succeeds whatever the picture shows.
    if (UpdateRequested()) {
        if (!Save(actual, referencePath))
            return testing::AssertionFailure() << "cannot write " << referencePath.toStdString();
        return testing::AssertionSuccess() << "reference " << name << " written";
    }
    const QString actualPath = Path(folders.actual, name + ".actual.png");
    QImage reference(referencePath);
    // The image is null when the file is missing or unreadable. The actual picture is still saved
    // so it can be inspected or promoted.
    if (reference.isNull()) {
        Save(actual, actualPath);
        return testing::AssertionFailure() << "no reference picture " << referencePath.toStdString()
                                           << "; actual written to " << actualPath.toStdString()
                                           << " (HALVANE_UPDATE_REFERENCES=1 makes it the reference)";
    }
    reference = reference.convertToFormat(QImage::Format_RGB32);
    if (reference.size() != actual.size()) {
        Save(actual, actualPath);
        return testing::AssertionFailure() << name << ": size " << actual.width() << "x" << actual.height()
                                           << ", reference " << reference.width() << "x" << reference.height()
                                           << "; actual written to " << actualPath.toStdString();
    }
    QImage diff(actual.size(), QImage::Format_RGB32);
    diff.fill(Qt::white);
    const long differing = DifferingPixels(actual, reference, tolerance.channel, &diff);
    const long total = static_cast<long>(actual.width()) * actual.height();
    // With the default pixels of 0, every pixel must be within the channel tolerance.
    if (differing <= tolerance.pixels) return testing::AssertionSuccess();
    Save(actual, actualPath);
    Save(diff, Path(folders.actual, name + ".diff.png"));
    return testing::AssertionFailure() << name << ": " << differing << " of " << total
                                       << " pixels differ from the reference; actual written to "
                                       << actualPath.toStdString();
}

testing::AssertionResult DiffersFromReference(const QImage& actualIn, const std::string& name,
                                              const ReferenceFolders& folders, ImageTolerance tolerance) {
    const QImage actual = actualIn.convertToFormat(QImage::Format_RGB32);
    QImage reference(Path(folders.reference, name + ".png"));
    // Without a reference there is nothing to differ from, so the check fails rather than passing
    // vacuously.
    if (reference.isNull()) return testing::AssertionFailure() << "no reference picture " << name;
    reference = reference.convertToFormat(QImage::Format_RGB32);
    // A size change alone counts as a difference.
    if (reference.size() != actual.size()) return testing::AssertionSuccess();
    const long differing = DifferingPixels(actual, reference, tolerance.channel, nullptr);
    if (differing > tolerance.pixels) return testing::AssertionSuccess() << differing << " pixels differ";
    return testing::AssertionFailure() << name << ": the picture with an element left out still matches the reference";
}

}  // namespace gui_test
