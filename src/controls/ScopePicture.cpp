// The oscilloscope view's picture export.
#include <QImageWriter>
#include <algorithm>
#include <cctype>

#include "controls/Scope.h"

namespace {
constexpr int kJpegQuality = 90;

// Returns the extension from the name's last dot, lowercased: "Shot.PNG" gives ".png". A dot
// before the last slash belongs to a directory, so "dir.v2/shot" gives an empty extension.
std::string lowerExtension(const std::string& fileName) {
    const auto slash = fileName.find_last_of('/');
    const auto dot = fileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = fileName.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}
}  // namespace

// Picks the writer's format from the name's extension alone. It calls assemblePicture and then
// writes bitmap_. When error is given, any failure's reason goes there, and false is returned.
bool TScope::SavePicture(const std::string& fileName, std::string* error) const {
    const std::string ext = lowerExtension(fileName);
    const char* format = ext == ".bmp" ? "BMP" : ext == ".png" ? "PNG" : (ext == ".jpeg" || ext == ".jpg") ? "JPEG" : nullptr;
    const auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (!format) return fail("Pictures are saved as .bmp, .jpeg, .jpg or .png; \"" + fileName + "\" has none of these.");
    // Checked before assemblePicture runs, so an oscilloscope that has drawn nothing yet is
    // refused rather than assembled.
    if (bitmap_.isNull()) return fail("There is no picture to save yet.");
    assemblePicture();
    QImageWriter writer(QString::fromStdString(fileName), format);
    // Only JPEG takes a quality; BMP and PNG are written as they are.
    if (std::string(format) == "JPEG") writer.setQuality(kJpegQuality);
    if (!writer.write(bitmap_)) return fail(writer.errorString().toStdString());
    return true;
}
